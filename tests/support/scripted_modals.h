#pragma once

#include <deque>
#include <functional>
#include <string>

#include "platform/seam.h"
#include "ui/dialog.h"
#include "ui/modal_hook.h"

// Runs modal dialogs and popup menus from a script. Each DoModal must be the next expected
// dialog (by template id); its script sets controls and clicks buttons, which runs the real
// handlers, and must end the dialog. Anything unexpected fails the test.
class ScriptedModals final : public ui::IModalHook {
public:
    using Script = std::function<void(ui::CDialog&)>;
    using MenuScript = std::function<int(const ui::MenuTemplate&)>;

    ScriptedModals() = default;
    ~ScriptedModals() override;
    ScriptedModals(const ScriptedModals&) = delete;
    ScriptedModals& operator=(const ScriptedModals&) = delete;

    ScriptedModals& Expect(int templateId, Script script);
    // The typed form: the script gets the dialog as its own class.
    template <class D>
    ScriptedModals& Expect(std::function<void(D&)> script) {
        return Expect(D::kIdd, [script](ui::CDialog& dialog) {
            auto* typed = dynamic_cast<D*>(&dialog);
            if (typed) script(*typed);
        });
    }
    ScriptedModals& ExpectPopup(MenuScript script);
    void Verify();
    bool Done() const { return m_expected.empty(); }

    int RunModal(ui::CDialog& dialog) override;
    int RunPopupMenu(const ui::MenuTemplate& menu) override;

private:
    struct Expectation {
        bool popup = false;
        int templateId = 0;
        Script script;
        MenuScript menuScript;
    };
    std::deque<Expectation> m_expected;
    ScopedSeam<ui::IModalHook> m_seam{this};
};

// Saves a picture of the widget as gallery/<name>.png under the build folder, and fails the test
// when a screen reader would find a control without a name or with the wrong role in it.
void SaveGalleryPicture(QWidget& widget, const std::string& name);

// Runs the dialog, lets prepare fill it, and saves it as gallery/<resource id>-<name>.png.
template <class D>
void RenderToGallery(D& dialog, const std::string& name, std::function<void(D&)> prepare = {}) {
    ScriptedModals modals;
    modals.Expect<D>([&](D& d) {
        if (prepare) prepare(d);
        SaveGalleryPicture(d, std::to_string(D::kIdd) + "-" + name);
        d.EndDialog(kIdCancel);
    });
    dialog.DoModal();
}

/*
 * Scripted modal loop: Expect and ExpectPopup queue dialogs and popup menus in the order the code
 * under test must show them. RunModal and RunPopupMenu each take the front one, and the
 * destructor's Verify fails the test for any never reached.
 */
#include "scripted_modals.h"

#include "accessibility_sweep.h"

#include <QDir>
#include <QPixmap>

#include <gtest/gtest.h>

ScriptedModals::~ScriptedModals() { Verify(); }

ScriptedModals& ScriptedModals::Expect(int templateId, Script script) {
    m_expected.push_back({false, templateId, std::move(script), {}});
    return *this;
}

ScriptedModals& ScriptedModals::ExpectPopup(MenuScript script) {
    m_expected.push_back({true, 0, {}, std::move(script)});
    return *this;
}

void ScriptedModals::Verify() {
    for (const Expectation& e : m_expected) {
        if (e.popup) ADD_FAILURE() << "popup menu never shown";
        else ADD_FAILURE() << "dialog " << e.templateId << " never run";
    }
    m_expected.clear();
}

int ScriptedModals::RunModal(ui::CDialog& dialog) {
    // A mismatch leaves the queue as it is, so Verify later also reports the dialog that was
    // expected.
    if (m_expected.empty() || m_expected.front().popup ||
        m_expected.front().templateId != dialog.TemplateId()) {
        ADD_FAILURE() << "unexpected dialog " << dialog.TemplateId() << " \""
                      << dialog.GetWindowText() << "\"";
        return kIdCancel;
    }
    // Copied and popped before the script runs, so a script that opens a nested dialog meets the
    // next expectation rather than this one.
    const Expectation e = m_expected.front();
    m_expected.pop_front();
    e.script(dialog);
    if (!dialog.IsEnded()) {
        ADD_FAILURE() << "the script left dialog " << dialog.TemplateId() << " open";
        return kIdCancel;
    }
    return kIdCancel;
}

int ScriptedModals::RunPopupMenu(const ui::MenuTemplate& menu) {
    if (m_expected.empty() || !m_expected.front().popup) {
        ADD_FAILURE() << "unexpected popup menu " << menu.id;
        return 0;
    }
    const Expectation e = m_expected.front();
    m_expected.pop_front();
    return e.menuScript(menu);
}

void SaveGalleryPicture(QWidget& widget, const std::string& name) {
    const QString dir = QStringLiteral(VANTOR_GALLERY_DIR);
    QDir().mkpath(dir);
    // Sized to its layout before the accessibility check and the grab, so the picture shows the
    // whole dialog.
    widget.adjustSize();
    // Every dialog drawn for the gallery is also read as a screen reader reads it.
    ExpectAccessible(widget, name);
    const QPixmap picture = widget.grab();
    EXPECT_FALSE(picture.isNull()) << name;
    EXPECT_TRUE(picture.save(dir + '/' + QString::fromStdString(name) + ".png")) << name;
}

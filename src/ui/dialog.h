#pragma once

#include <QDialog>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ui/dialog_template.h"

class QAction;
class QButtonGroup;
class QMenuBar;

namespace ui {

// What a control reports to its dialog.
enum class Notify {
    Clicked,    // a button, check box, radio button or menu command
    Change,     // the text of an edit box changed (also when set by the program)
    SelChange,  // the user changed the selection of a list or combo box
    DblClk,     // the user double-clicked an entry of a list box
};

template <class D>
struct CommandEntry {
    int id;
    Notify code;
    void (D::*handler)();
};

// A dialog's routing of control ids and notifications to its On... handlers.
template <class D>
using CommandTable = std::vector<CommandEntry<D>>;

// A dialog built from a template: controls found by id, commands routed by id through the
// dialog's command table, modal runs that tests can script.
class CDialog : public QDialog {
    Q_OBJECT

public:
    explicit CDialog(const DialogTemplate& dialogTemplate, QWidget* parent = nullptr);
    ~CDialog() override;

    const DialogTemplate& Template() const { return m_template; }
    int TemplateId() const { return m_template.id; }

    // Builds the widgets (once), runs OnInitDialog and the modal loop (or the installed modal
    // hook); returns the result given to EndDialog. Only the UI thread may run a dialog.
    int DoModal();
    void EndDialog(int result);
    bool IsEnded() const { return m_ended; }
    // Builds the widgets without running the dialog (done by DoModal when needed).
    void Create();

    // Routes a command as a control or menu would send it: the command table first, then
    // command 1 to OnOK and command 2 to OnCancel. Returns whether anything handled it.
    bool OnCommand(int id, Notify code = Notify::Clicked);
    // A system-menu command (on this platform the dialog's context menu holds those entries).
    virtual void OnSysCommand(int id);
    void AppendSystemMenuItem(int id, const std::string& text);

    // Controls by id.
    QWidget* GetDlgItem(int id) const;
    template <class W>
    W* Item(int id) const {
        return qobject_cast<W*>(GetDlgItem(id));
    }
    std::string GetDlgItemText(int id) const;
    void SetDlgItemText(int id, std::string_view text);
    void CheckDlgButton(int id, bool checked);
    bool IsDlgButtonChecked(int id) const;
    void EnableDlgItem(int id, bool enable);
    bool IsDlgItemEnabled(int id) const;
    void ShowDlgItem(int id, bool show);
    void SetFocusTo(int id);

    // List boxes and combo boxes; entries carry an integer of the caller's (item data).
    int ListAddString(int id, std::string_view text);
    int ListInsertString(int id, int position, std::string_view text);  // -1: at the end
    // Appends entries with their item data, as ListInsertString and ListSetItemData would one
    // by one; a combo box takes them in one insertion.
    struct ListEntry {
        std::string_view text;
        int data;
    };
    void ListAppendEntries(int id, std::span<const ListEntry> entries);
    void ListDeleteString(int id, int position);
    void ListSetString(int id, int position, std::string_view text);
    void ListResetContent(int id);
    int ListGetCount(int id) const;
    int ListGetCurSel(int id) const;
    void ListSetCurSel(int id, int position);  // -1: no selection; sends no notification
    std::string ListGetText(int id, int position) const;
    void ListSetItemData(int id, int position, int data);
    int ListGetItemData(int id, int position) const;
    // Scrolls a list box so that the entry is in view.
    void ListEnsureVisible(int id, int position);

    // The caption.
    void SetWindowText(std::string_view text);
    std::string GetWindowText() const;

    // The menu bar's entries.
    void CheckMenuItem(int id, bool checked);
    void EnableMenuItem(int id, bool enable);
    QAction* MenuAction(int id) const;
    QMenuBar* MenuBar() const { return m_menuBar; }

    // What a user does, for keyboard handling and tests: press a button (nothing happens when it
    // is disabled or hidden), pick an entry of a list or combo box (sends SelChange),
    // double-click a list entry, choose a menu command (nothing when it is disabled).
    void ClickDlgItem(int id);
    void SelectAsUser(int id, int position);
    void DoubleClickAsUser(int id, int position);
    void ChooseMenuCommand(int id);
    // The Enter key in the control with this id (0: in no control).
    void PressEnter(int fromId = 0);
    // The Escape key: command 2.
    void PressEscape();
    // The F1 key: the window's help page.
    void PressHelpKey();

    // Timer id of this dialog: OnTimer(id) every milliseconds until KillTimer(id) or the end of
    // the dialog. Setting a running timer again restarts it with the new period. The timers go
    // through the installed ITimers, so a test fires them without waiting.
    void SetTimer(int id, int milliseconds);
    void KillTimer(int id);

    // Dialog units to pixels, with this dialog's font.
    int ToPixelsX(int dialogUnits) const;
    int ToPixelsY(int dialogUnits) const;

protected:
    virtual bool OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void OnTimer(int id);
    // Opens the help page of this window, as its Help button or menu command does; F1 anywhere in
    // the window calls it. A window without a help page keeps this one, which does nothing.
    virtual void OnHelp();

    template <class D>
    void UseCommandTable(D* self, const CommandTable<D>& table) {
        m_dispatch = [self, &table](int id, Notify code) {
            for (const CommandEntry<D>& entry : table) {
                if (entry.id == id && entry.code == code) {
                    (self->*entry.handler)();
                    return true;
                }
            }
            return false;
        };
    }

    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QWidget* CreateControl(const ControlTemplate& control, QWidget* previousLabel);
    void Connect(const ControlTemplate& control, QWidget* widget);
    // Gives every control a name for assistive tools: from its template, a label or a group box.
    void NameControls(const std::vector<QWidget*>& widgets);
    static void SetControlName(QWidget* widget, const QString& name);
    void Send(int id, Notify code);
    int DefaultButtonId() const;
    bool HandleKey(QObject* target, int key);

    DialogTemplate m_template;
    std::function<bool(int, Notify)> m_dispatch;
    std::unordered_map<int, QWidget*> m_controls;
    std::unordered_map<int, unsigned> m_styles;
    std::vector<std::pair<int, std::string>> m_systemMenu;
    std::vector<std::pair<QWidget*, QWidget*>> m_namedByGroup;  // group box, control it names
    std::set<int> m_timers;  // running timer ids
    QWidget* m_client = nullptr;
    QMenuBar* m_menuBar = nullptr;
    QButtonGroup* m_radioGroup = nullptr;
    double m_baseX = 6.0;
    double m_baseY = 13.0;
    int m_silent = 0;  // selection changes made by the program send no notification
    bool m_created = false;
    bool m_ended = false;
    bool m_inLoop = false;
    int m_result = -1;
};

}  // namespace ui

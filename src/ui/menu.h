#pragma once

#include <QPoint>
#include <string>
#include <vector>

class QMenu;
class QObject;
class QMenuBar;
class QWidget;

namespace ui {

// One entry of a menu: a command, a separator, a popup with entries of its own, or a spacer (a
// blank gap in a menu bar that does nothing and that assistive tools pass over as a separator).
struct MenuItem {
    enum Kind { Command, Separator, Popup, Spacer };
    Kind kind = Command;
    int id = 0;
    std::string text;  // with its & mnemonic
    std::vector<MenuItem> items;
    bool checked = false;
    bool disabled = false;
};

inline MenuItem Item(int id, std::string text) {
    return MenuItem{MenuItem::Command, id, std::move(text), {}, false, false};
}
inline MenuItem Spacer(int id, std::string blanks) {
    return MenuItem{MenuItem::Spacer, id, std::move(blanks), {}, false, true};
}
inline MenuItem Separator() { return MenuItem{MenuItem::Separator, 0, {}, {}, false, false}; }
inline MenuItem Popup(std::string text, std::vector<MenuItem> items) {
    return MenuItem{MenuItem::Popup, 0, std::move(text), std::move(items), false, false};
}

struct MenuTemplate {
    int id = 0;
    std::vector<MenuItem> items;

    // The entry with this command id, searched through the popups; nullptr when there is none.
    MenuItem* Find(int commandId);
    const MenuItem* Find(int commandId) const;
};

// Builds a menu bar or a popup menu from a template. Each command's action carries its id
// (property "commandId").
void FillMenu(QMenu* menu, const std::vector<MenuItem>& items);
QMenuBar* BuildMenuBar(const MenuTemplate& menu, QWidget* parent);
int CommandIdOf(const QObject* action);

// Shows a popup menu at a screen position and returns the command chosen, 0 when none. Goes
// through the installed modal hook when there is one. Only the UI thread may ask.
int TrackPopupMenu(const MenuTemplate& menu, QWidget* owner, QPoint globalPos);

}  // namespace ui

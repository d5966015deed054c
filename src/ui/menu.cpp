/*
 * Turns a MenuTemplate, a tree of commands, separators, spacers and popups, into Qt menus and menu
 * bars, and maps a chosen action back to its command. Each command or spacer becomes a QAction
 * that carries its id in the "commandId" property, and CommandIdOf reads that id back. Popups are
 * built by FillMenu calling itself for each level. TrackPopupMenu runs a popup on the UI thread,
 * or passes the template to an installed modal hook instead.
 */
#include "ui/menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "platform/text_encoding.h"
#include "platform/ui_thread.h"
#include "ui/menu_spacer_accessible.h"
#include "ui/modal_hook.h"

namespace ui {

namespace {

constexpr const char* kCommandProperty = "commandId";

// The search is depth-first in template order, so with duplicate ids the first entry met wins.
// Separators and popups never match, even when the id asked for is 0.
MenuItem* FindIn(std::vector<MenuItem>& items, int commandId) {
    for (MenuItem& item : items) {
        if ((item.kind == MenuItem::Command || item.kind == MenuItem::Spacer) &&
            item.id == commandId)
            return &item;
        if (item.kind == MenuItem::Popup)
            if (MenuItem* found = FindIn(item.items, commandId)) return found;
    }
    return nullptr;
}

// The action's Qt parent is menu, which owns it. Spacer() sets disabled, so spacers come out
// greyed, and MarkAsSpacer makes accessibility report them as separators.
QAction* AddCommand(QWidget* menu, const MenuItem& item) {
    auto* action = new QAction(ToDisplayText(item.text), menu);
    action->setProperty(kCommandProperty, item.id);
    if (item.checked) {
        action->setCheckable(true);
        action->setChecked(true);
    }
    action->setEnabled(!item.disabled);
    if (item.kind == MenuItem::Spacer) MarkAsSpacer(action);
    menu->addAction(action);
    return action;
}

}  // namespace

MenuItem* MenuTemplate::Find(int commandId) { return FindIn(items, commandId); }

const MenuItem* MenuTemplate::Find(int commandId) const {
    // The const_cast only lets both overloads share FindIn; the entry found is handed back as
    // const.
    return FindIn(const_cast<std::vector<MenuItem>&>(items), commandId);
}

void FillMenu(QMenu* menu, const std::vector<MenuItem>& items) {
    for (const MenuItem& item : items) {
        switch (item.kind) {
            case MenuItem::Command:
            case MenuItem::Spacer:
                AddCommand(menu, item);
                break;
            case MenuItem::Separator: menu->addSeparator(); break;
            // addMenu creates a submenu owned by menu, so popups nest to any depth.
            case MenuItem::Popup: FillMenu(menu->addMenu(ToDisplayText(item.text)), item.items); break;
        }
    }
}

QMenuBar* BuildMenuBar(const MenuTemplate& menu, QWidget* parent) {
    auto* bar = new QMenuBar(parent);
    // A separator at the top level of a bar is skipped; only popups, commands and spacers appear.
    for (const MenuItem& item : menu.items) {
        if (item.kind == MenuItem::Popup) {
            QMenu* popup = bar->addMenu(ToDisplayText(item.text));
            FillMenu(popup, item.items);
        } else if (item.kind == MenuItem::Command || item.kind == MenuItem::Spacer) {
            AddCommand(bar, item);
        }
    }
    return bar;
}

int CommandIdOf(const QObject* action) {
    const QVariant id = action ? action->property(kCommandProperty) : QVariant();
    // An action without the property, or a null one, gives 0, the same value as "nothing chosen".
    return id.isValid() ? id.toInt() : 0;
}

int TrackPopupMenu(const MenuTemplate& menu, QWidget* owner, QPoint globalPos) {
    RequireUiThread("a popup menu asked for");
    // With a hook installed, no menu is built or shown, and the hook's answer is returned as it
    // is.
    if (IModalHook* hook = GetModalHook()) return hook->RunPopupMenu(menu);
    QMenu popup(owner);
    FillMenu(&popup, menu.items);
    // exec returns null when the menu is dismissed, so the result is 0.
    return CommandIdOf(popup.exec(globalPos));
}

}  // namespace ui

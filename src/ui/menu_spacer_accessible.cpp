/*
 * Gives menu-bar spacers an accessibility interface of their own, so that assistive tools report
 * them as disabled, empty separators. On its first call, MarkAsSpacer installs a factory with
 * QAccessible and tags the action with a property. The factory answers only for tagged actions and
 * leaves every other object to the interfaces Qt already has. The interface finds its parent and
 * its screen rectangle through the first widget the action belongs to.
 */
#include "ui/menu_spacer_accessible.h"

#include <QAction>
#include <QMenuBar>

namespace ui {

namespace {

constexpr const char* kSpacerProperty = "menuSpacer";

// Returning nullptr lets Qt fall back to its other factories and built-in interfaces for each
// object that is not a spacer.
QAccessibleInterface* SpacerFactory(const QString& className, QObject* object) {
    auto* action = qobject_cast<QAction*>(object);
    if (className != QLatin1String("QAction") || !action || !IsSpacer(action)) return nullptr;
    return new CMenuSpacerAccessible(action);
}

// The first associated widget is the one used. An action not yet added anywhere has none.
QWidget* MenuOf(const QAction* action) {
    const QList<QObject*> owners = action->associatedObjects();
    for (QObject* owner : owners)
        if (auto* widget = qobject_cast<QWidget*>(owner)) return widget;
    return nullptr;
}

}  // namespace

CMenuSpacerAccessible::CMenuSpacerAccessible(QAction* action) : QAccessibleObject(action) {}

QAction* CMenuSpacerAccessible::Action() const {
    return qobject_cast<QAction*>(object());
}

QAccessibleInterface* CMenuSpacerAccessible::parent() const {
    // A spacer that is not in a widget yet has no parent.
    QWidget* menu = Action() ? MenuOf(Action()) : nullptr;
    return menu ? QAccessible::queryAccessibleInterface(menu) : nullptr;
}

QAccessibleInterface* CMenuSpacerAccessible::child(int) const {
    return nullptr;
}
int CMenuSpacerAccessible::childCount() const {
    return 0;
}
int CMenuSpacerAccessible::indexOfChild(const QAccessibleInterface*) const {
    return -1;
}
QString CMenuSpacerAccessible::text(QAccessible::Text) const {
    return {};
}

// Only a spacer in a QMenuBar has a rectangle; anywhere else it is empty. actionGeometry is in bar
// coordinates, so the top-left corner is mapped to the screen and the size is kept.
QRect CMenuSpacerAccessible::rect() const {
    QAction* action = Action();
    auto* bar = action ? qobject_cast<QMenuBar*>(MenuOf(action)) : nullptr;
    if (!bar) return {};
    const QRect local = bar->actionGeometry(action);
    return QRect(bar->mapToGlobal(local.topLeft()), local.size());
}

QAccessible::Role CMenuSpacerAccessible::role() const {
    return QAccessible::Separator;
}

// Disabled is the only state set, so tools do not offer the spacer as something to choose.
QAccessible::State CMenuSpacerAccessible::state() const {
    QAccessible::State state;
    state.disabled = true;
    return state;
}

void MarkAsSpacer(QAction* action) {
    // The function-local static runs the installer once per process, however many spacers are
    // marked, and only once the first spacer exists.
    static const bool installed = [] {
        QAccessible::installFactory(SpacerFactory);
        return true;
    }();
    (void)installed;
    action->setProperty(kSpacerProperty, true);
}

bool IsSpacer(const QAction* action) {
    return action->property(kSpacerProperty).toBool();
}

}  // namespace ui

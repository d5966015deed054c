/*
 * Checks a window through Qt's accessibility interface and its mnemonics. Walk recurses from the
 * window's interface, skipping hidden or disabled subtrees, and tests each reachable node below
 * the root for name, drop-down list name, menu-item and role rules. It does not descend into the
 * entries of lists, trees, combo boxes and tables. FindAccessKeyClashes gathers mnemonic keys from
 * visible buttons, buddied labels and top-level menu bar actions. ExpectAccessible turns each
 * fault into a non-fatal test failure.
 */
#include "accessibility_sweep.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QWidget>
#include <algorithm>
#include <map>

namespace {

// The role each kind of control must show, most specific class first; nullptr when none of these.
struct ExpectedRole {
    const char* className;
    QAccessible::Role role;
};
// RoleFor takes the first entry whose class the object inherits, so order decides between an entry
// and one of its base classes.
const ExpectedRole kRoles[] = {
    {"QRadioButton", QAccessible::RadioButton},
    {"QCheckBox", QAccessible::CheckBox},
    {"QPushButton", QAccessible::Button},
    {"QLineEdit", QAccessible::EditableText},
    {"QPlainTextEdit", QAccessible::EditableText},
    {"QTextEdit", QAccessible::EditableText},
    {"QComboBox", QAccessible::ComboBox},
    {"QTreeView", QAccessible::Tree},
    {"QListView", QAccessible::List},
    {"QMenuBar", QAccessible::MenuBar},
};

const ExpectedRole* RoleFor(const QObject* object) {
    for (const ExpectedRole& expected : kRoles)
        if (object->inherits(expected.className)) return &expected;
    return nullptr;
}

// The entries of lists, trees and drop-downs are their data, not controls.
bool HoldsEntries(QAccessible::Role role) {
    // Table is listed although no entry of kRoles expects it, so any table stops the descent.
    return role == QAccessible::List || role == QAccessible::Tree ||
           role == QAccessible::ComboBox || role == QAccessible::Table;
}

// Class name, then object name when set, then the quoted text of an action, e.g. QPushButton
// okButton.
QString Describe(QAccessibleInterface* iface) {
    QObject* object = iface->object();
    if (!object) return QStringLiteral("(no object)");
    QString name = QString::fromLatin1(object->metaObject()->className());
    if (!object->objectName().isEmpty()) name += ' ' + object->objectName();
    if (auto* action = qobject_cast<QAction*>(object)) name += " \"" + action->text() + '"';
    return name;
}

void Walk(QAccessibleInterface* iface, std::vector<std::string>& faults, int depth) {
    // Null or invalid children are skipped, and depth 30 bounds the recursion.
    if (!iface || !iface->isValid() || depth > 30) return;
    const QAccessible::State state = iface->state();
    // Returning here also skips every child, so nothing inside a hidden or disabled node is
    // checked.
    if (state.invisible || state.disabled) return;
    const QAccessible::Role role = iface->role();
    QObject* object = iface->object();
    // Menu items count as reachable even when not focusable.
    const bool reachable = state.focusable || role == QAccessible::MenuItem;
    // Depth 0 is the window itself, whose name and role are never checked.
    if (depth > 0 && reachable) {
        const QString name = iface->text(QAccessible::Name);
        // Only the first broken name rule is reported: a name of "…" reports symbols only, while
        // "&Save" passes because it holds letters.
        if (name.trimmed().isEmpty())
            faults.push_back(Describe(iface).toStdString() + ": no name");
        else if (name.contains('\n') || name.contains('\r'))
            faults.push_back(Describe(iface).toStdString() + ": a line break in its name");
        else if (std::none_of(name.begin(), name.end(),
                              [](QChar c) { return c.isLetterOrNumber(); }))
            faults.push_back(Describe(iface).toStdString() + ": a name of symbols only");
        // The list of a drop-down is read when it drops down, outside the window's tree.
        if (auto* combo = qobject_cast<QComboBox*>(object)) {
            QAccessibleInterface* list = QAccessible::queryAccessibleInterface(combo->view());
            if (!list || list->text(QAccessible::Name).trimmed().isEmpty())
                faults.push_back(Describe(iface).toStdString() + ": its list has no name");
        }
        if (auto* action = qobject_cast<QAction*>(object)) {
            if (role != QAccessible::MenuItem)
                faults.push_back(Describe(iface).toStdString() + ": not a menu item");
            if (action->text().trimmed().isEmpty())
                faults.push_back(Describe(iface).toStdString() + ": a blank menu item");
        } else if (object) {
            const ExpectedRole* expected = RoleFor(object);
            // With an expected role, a mismatch is a fault, except a push button reporting
            // ButtonMenu. Without one, only generic roles (NoRole, Client, Pane, Grouping) are
            // faults.
            const bool wrong =
                expected ? role != expected->role && !(expected->role == QAccessible::Button &&
                                                       role == QAccessible::ButtonMenu)
                         : (role == QAccessible::NoRole || role == QAccessible::Client ||
                            role == QAccessible::Pane || role == QAccessible::Grouping);
            if (wrong)
                faults.push_back(Describe(iface).toStdString() + ": role " +
                                 std::to_string(static_cast<int>(role)));
        }
    }
    // The root is still walked even when it is itself a list.
    if (depth > 0 && HoldsEntries(role)) return;
    for (int i = 0; i < iface->childCount(); ++i) Walk(iface->child(i), faults, depth + 1);
}

}  // namespace

std::vector<std::string> FindAccessibilityFaults(QWidget& window) {
    std::vector<std::string> faults;
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(&window);
    if (!root) {
        faults.push_back("no accessibility interface");
        return faults;
    }
    Walk(root, faults, 0);
    return faults;
}

std::vector<std::string> FindAccessKeyClashes(QWidget& window) {
    std::map<QString, std::vector<QString>> claims;  // key, who claims it
    const auto claim = [&](const QString& text, const QString& what) {
        // QKeySequence::mnemonic reads the letter after '&', e.g. "&Save" gives Alt+S; text
        // without a mnemonic gives an empty key and claims nothing.
        const QKeySequence key = QKeySequence::mnemonic(text);
        if (!key.isEmpty()) claims[key.toString()].push_back(text + ' ' + what);
    };
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
        if (!button->isHidden()) claim(button->text(), QStringLiteral("button"));
    for (QLabel* label : window.findChildren<QLabel*>())
        if (!label->isHidden() && label->buddy()) claim(label->text(), QStringLiteral("label"));
    for (QMenuBar* bar : window.findChildren<QMenuBar*>())
        for (QAction* action : bar->actions())
            if (action->isVisible()) claim(action->text(), QStringLiteral("menu"));
    std::vector<std::string> clashes;
    // The map keeps keys sorted, so the lines come out in a stable order.
    for (const auto& [key, who] : claims) {
        if (who.size() < 2) continue;
        QString line = key + ':';
        for (const QString& one : who) line += ' ' + one + ',';
        // Drops the comma after the last claimant.
        line.chop(1);
        clashes.push_back(line.toStdString());
    }
    return clashes;
}

void ExpectAccessible(QWidget& window, const std::string& what) {
    for (const std::string& fault : FindAccessibilityFaults(window))
        ADD_FAILURE() << what << ": " << fault;
}

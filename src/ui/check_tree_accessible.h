#pragma once

#include <QAccessibleWidget>

namespace ui {

class CCheckTree;

// What assistive tools see of a CCheckTree: a tree whose children are numbered as Qt numbers a
// tree's cells (a row of header cells, then each shown row's cells), so that the focus and
// selection events the view sends name the right cell, and whose choices are check boxes.
class CCheckTreeAccessible final : public QAccessibleWidget {
public:
    explicit CCheckTreeAccessible(CCheckTree* tree);

    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    // Makes CCheckTree widgets use this interface; once per program.
    static void InstallFactory();

private:
    CCheckTree* Tree() const;
};

}  // namespace ui

#pragma once

#include <vector>

#include "ui/dialog_template.h"

namespace ui {

// True for a control that shows no caption of its own (an edit box, a list, a combo box, a tree,
// a control of our own, a button with a picture only), so that assistive tools need another
// text to name it.
bool NeedsNameFromOutside(const ControlTemplate& control);

// For each control of a template, the index of the label or group box whose text names it, or
// -1. A label names the control after it in the table when that one has no caption (the rule
// of mnemonics), else the nearest captionless control beside it on its line or just below it;
// labels with an id of their own show values, not captions, and name nothing. A control that no
// label names takes the caption of the smallest group box around it.
std::vector<int> FindNamingControls(const std::vector<ControlTemplate>& controls);

}  // namespace ui

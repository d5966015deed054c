#include "ui/control_labels.h"

#include <algorithm>
#include <climits>
#include <tuple>

namespace ui {

namespace {

// How far (dialog units) a control may stand from the label that describes it: a few characters
// to its right, or about a line below it.
constexpr int kMaxGapBeside = 12;
constexpr int kMaxGapBelow = 8;

bool IsCaptionLabel(const ControlTemplate& c) {
    return c.kind == Ctl::Label && c.id == kIdStatic && !c.text.empty();
}

bool Overlap(int start1, int length1, int start2, int length2) {
    return start1 < start2 + length2 && start2 < start1 + length1;
}

// The gap between a label and a control beside it or below it; INT_MAX when it stands elsewhere.
int Distance(const ControlTemplate& label, const ControlTemplate& c) {
    int best = INT_MAX;
    const int besideGap = c.x - (label.x + label.cx);
    if (besideGap >= -2 && besideGap <= kMaxGapBeside && Overlap(label.y, label.cy, c.y, c.cy))
        best = besideGap;
    const int belowGap = c.y - (label.y + label.cy);
    if (belowGap >= -2 && belowGap <= kMaxGapBelow && Overlap(label.x, label.cx, c.x, c.cx))
        best = std::min(best, belowGap);
    return best;
}

bool Inside(const ControlTemplate& group, const ControlTemplate& c) {
    return c.x >= group.x && c.y >= group.y && c.x + c.cx <= group.x + group.cx &&
           c.y + c.cy <= group.y + group.cy;
}

}  // namespace

bool NeedsNameFromOutside(const ControlTemplate& c) {
    switch (c.kind) {
        case Ctl::Edit:
        case Ctl::ComboDropList:
        case Ctl::ComboDropDown:
        case Ctl::ListBox:
        case Ctl::TreeView:
        case Ctl::RichEdit:
        case Ctl::Custom:
            return true;
        case Ctl::PushButton:
        case Ctl::DefPushButton:
            return c.text.empty();
        default:
            return false;
    }
}

std::vector<int> FindNamingControls(const std::vector<ControlTemplate>& controls) {
    const int count = static_cast<int>(controls.size());
    std::vector<int> namedBy(controls.size(), -1);
    std::vector<bool> labelUsed(controls.size(), false);
    for (int l = 0; l + 1 < count; ++l) {
        if (IsCaptionLabel(controls[l]) && NeedsNameFromOutside(controls[l + 1])) {
            namedBy[l + 1] = l;
            labelUsed[l] = true;
        }
    }
    // The other labels take the controls they stand nearest to, the closest pairs first, so that
    // a paragraph above a row of fields leaves each field to the label on its own line.
    std::vector<std::tuple<int, int, int>> pairs;  // distance, label, control
    for (int l = 0; l < count; ++l) {
        if (!IsCaptionLabel(controls[l]) || labelUsed[l]) continue;
        for (int c = 0; c < count; ++c) {
            if (!NeedsNameFromOutside(controls[c]) || namedBy[c] >= 0) continue;
            const int distance = Distance(controls[l], controls[c]);
            if (distance != INT_MAX) pairs.emplace_back(distance, l, c);
        }
    }
    std::sort(pairs.begin(), pairs.end());
    for (const auto& [distance, l, c] : pairs) {
        if (labelUsed[l] || namedBy[c] >= 0) continue;
        namedBy[c] = l;
        labelUsed[l] = true;
    }
    for (int c = 0; c < count; ++c) {
        if (namedBy[c] >= 0 || !NeedsNameFromOutside(controls[c])) continue;
        long smallest = LONG_MAX;
        for (int g = 0; g < count; ++g) {
            const ControlTemplate& group = controls[g];
            if (group.kind != Ctl::GroupBox || group.text.empty() || !Inside(group, controls[c]))
                continue;
            const long area = static_cast<long>(group.cx) * group.cy;
            if (area < smallest) smallest = area, namedBy[c] = g;
        }
    }
    return namedBy;
}

}  // namespace ui

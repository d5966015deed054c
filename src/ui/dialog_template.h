#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/prompter.h"
#include "ui/menu.h"

class QWidget;

namespace ui {

// Command ids 1 (OK) and 2 (Cancel) are kIdOk and kIdCancel, the answers of message boxes.
// Controls that are never addressed (labels, frames) have this id.
inline constexpr int kIdStatic = -1;

enum class Ctl {
    Label,          // static text; wraps
    GroupBox,       // frame with a caption, drawn behind the controls it surrounds
    PushButton,
    DefPushButton,  // the button that Enter presses
    CheckBox,       // automatic check box
    RadioButton,    // automatic radio button; kGroup starts a new group
    Edit,           // one line, or several with kMultiline
    ComboDropList,  // drop-down list, not editable
    ComboDropDown,  // drop-down with an editable box
    ListBox,
    TreeView,
    RichEdit,       // formatted, read-only text
    Icon,           // the picture of icon imageId
    Custom,         // a control of our own, made by the template's create function
};

// Control styles.
enum Style : unsigned {
    kNone = 0,
    kMultiline = 1u << 0,
    kReadOnly = 1u << 1,
    kAutoHScroll = 1u << 2,
    kVScroll = 1u << 3,
    kHScroll = 1u << 4,
    kWantReturn = 1u << 5,      // a multi-line edit that takes Enter as a line break
    kPassword = 1u << 6,
    kDisabled = 1u << 7,
    kHidden = 1u << 8,
    kGroup = 1u << 9,           // starts a new group of radio buttons
    kSorted = 1u << 10,         // list kept in alphabetical order
    kBorder = 1u << 11,
    kSunken = 1u << 12,
    kCenter = 1u << 13,
    kRight = 1u << 14,
    kMultiLineText = 1u << 15,  // a button whose caption may take several lines
    kBitmap = 1u << 16,         // a button that shows the picture imageId
    kNoIntegralHeight = 1u << 17,
    kShowSelAlways = 1u << 18,
    kNotify = 1u << 19,
    kTransparent = 1u << 20,
    kFlat = 1u << 21,
};

struct ControlTemplate {
    int id = kIdStatic;
    Ctl kind = Ctl::Label;
    std::string text;
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    unsigned style = kNone;
    int imageId = 0;  // icon or bitmap of Icon controls and kBitmap buttons
    // Custom controls: makes the widget as a child of parent. A widget derived from a standard
    // one (a list box, a button, ...) reports to its dialog as that one does.
    std::function<QWidget*(QWidget* parent)> create = nullptr;
    // What assistive tools call a control that no label or group box names; a button with a
    // picture only shows it as its tool tip too.
    std::string accessibleName = {};
};

// Dialog styles.
enum DialogStyle : unsigned {
    kDlgNone = 0,
    kDlgMinimizeBox = 1u << 0,
    kDlgCentered = 1u << 1,
    kDlgAppWindow = 1u << 2,  // a program's main window: its own entry in the task bar
    kDlgNoCloseBox = 1u << 3,
};

struct DialogTemplate {
    int id = 0;  // the resource number, also the name of its gallery picture
    std::string caption;
    int cx = 0, cy = 0;  // client area in dialog units
    unsigned style = kDlgNone;
    std::vector<ControlTemplate> controls;
    const MenuTemplate* menu = nullptr;
    int iconId = 0;
};

}  // namespace ui

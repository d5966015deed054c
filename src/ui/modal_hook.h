#pragma once

#include "ui/menu.h"

namespace ui {

class CDialog;

// Takes over modal runs: CDialog::DoModal hands the initialised dialog to the hook instead of
// running its own event loop, and popup menus ask it for the command chosen. Tests install one
// that runs scripts; the program installs none.
class IModalHook {
public:
    virtual ~IModalHook() = default;
    // Runs a dialog that is initialised and shown; returns what DoModal should return when the
    // dialog was not ended by EndDialog.
    virtual int RunModal(CDialog& dialog) = 0;
    // Returns the command chosen from the popup menu, 0 for none.
    virtual int RunPopupMenu(const MenuTemplate& menu) = 0;
};

// The installed hook, nullptr when none is; the same as Seam<IModalHook>.
IModalHook* GetModalHook();
IModalHook* InstallModalHook(IModalHook* hook);

}  // namespace ui

/*
 * Forwards getting and installing the modal hook to Seam<IModalHook>, which holds it.
 */
#include "ui/modal_hook.h"

#include "platform/seam.h"

namespace ui {

IModalHook* GetModalHook() {
    return Seam<IModalHook>::Get();
}

IModalHook* InstallModalHook(IModalHook* hook) {
    return Seam<IModalHook>::Install(hook);
}

}  // namespace ui

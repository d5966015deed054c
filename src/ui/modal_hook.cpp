#include "ui/modal_hook.h"

namespace ui {

namespace {
IModalHook* g_hook = nullptr;
}

IModalHook* GetModalHook() { return g_hook; }

IModalHook* InstallModalHook(IModalHook* hook) {
    IModalHook* previous = g_hook;
    g_hook = hook;
    return previous;
}

}  // namespace ui

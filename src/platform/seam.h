#pragma once

#include <atomic>

#include "platform/ui_thread.h"

// Where a host service (message boxes, the shell, the clipboard, file dialogs, modal runs,
// timers) can be replaced: the program leaves it empty or installs the real one at start-up, a
// test installs a scripted or recording one for its own lifetime. Installing happens on the UI
// thread; reading is safe from any thread.
template <class Interface>
class Seam final {
public:
    Seam() = delete;

    // The installed one, nullptr when none is.
    static Interface* Get() { return s_installed.load(std::memory_order_acquire); }
    // Installs impl (nullptr: none) and returns the one it replaces.
    static Interface* Install(Interface* impl) {
        RequireUiThread("installing a host service");
        return s_installed.exchange(impl, std::memory_order_acq_rel);
    }

private:
    static inline std::atomic<Interface*> s_installed = nullptr;
};

// Installs an implementation for the scope's lifetime and then puts back the one it replaced.
template <class Interface>
class ScopedSeam final {
public:
    explicit ScopedSeam(Interface* impl) : m_previous(Seam<Interface>::Install(impl)) {}
    ~ScopedSeam() { Seam<Interface>::Install(m_previous); }
    ScopedSeam(const ScopedSeam&) = delete;
    ScopedSeam& operator=(const ScopedSeam&) = delete;

    Interface* Previous() const { return m_previous; }

private:
    Interface* m_previous;
};

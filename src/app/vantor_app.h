#pragma once

#include "app/app_state.h"

// vantor's application object: the start-up in its fixed order; the state it works out is the
// state the whole program shares.
class CVantorApp final : public CAppState {
public:
    using CAppState::CAppState;

    // The whole run: the first-time dialog until the user's name is known, the shared state,
    // then the main window. Returns false, as the program ends when it returns.
    bool InitInstance();
};

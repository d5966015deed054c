#pragma once

#include "platform/prompter.h"

namespace ui {

// Shows each message in a real message box with its icon, buttons and default button.
class QtPrompter final : public IPrompter {
public:
    int Ask(const MessageRequest& request) override;
};

}  // namespace ui

#pragma once

#include <string>

// The clipboard, plain text only.
class IClipboard {
public:
    virtual ~IClipboard() = default;
    // Puts the text on the clipboard; false when the clipboard cannot be taken.
    virtual bool SetText(const std::string& text) = 0;
};

// The desktop's clipboard.
class DesktopClipboard final : public IClipboard {
public:
    bool SetText(const std::string& text) override;
};

// The clipboard in use; the desktop's unless a test installed another (Seam<IClipboard>).
// Installing returns the one it replaces (nullptr restores the desktop's).
IClipboard& GetClipboard();
IClipboard* InstallClipboard(IClipboard* clipboard);

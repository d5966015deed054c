#pragma once

#include <optional>
#include <string>
#include <string_view>

// Keeps remembered FTP passwords out of plain sight in the saved sites list: a password is
// sealed (libsodium secretbox) under a per-user key kept in the settings folder, readable by the
// user only. Fields of older lists, which hold the password reversed, are still read.
class CPasswordSeal final {
public:
    // The text in front of a sealed field: no reversed password of an older list looks like it
    // unless the password ends in its mirror image.
    static constexpr std::string_view kPrefix = "{sb1}";

    // settingsFolder is where the key file lives (and is created, mode 0600, on first use).
    explicit CPasswordSeal(std::string settingsFolder);

    // The sealed form (text without 0xFF, 0xFE or line breaks); empty when no key can be read or
    // made, so the password is not remembered rather than kept in clear.
    std::string Seal(std::string_view password) const;
    // The password in a field: opened when sealed, reversed back when in the old form; nothing
    // when a sealed field cannot be opened (another user's key, a damaged field).
    std::optional<std::string> Open(std::string_view field) const;

    static bool IsSealed(std::string_view field) { return field.starts_with(kPrefix); }
    const std::string& KeyPath() const { return m_strKeyPath; }

private:
    // The key, made and stored when create is set and there is none yet.
    std::optional<std::string> Key(bool create) const;

    std::string m_strKeyPath;
};

/*
 * Seals and opens remembered passwords with libsodium secretbox under one random key, stored as
 * hex in the settings folder. Seal asks Key to make the key when none can be read, then writes the
 * nonce, MAC and ciphertext as Base64 after kPrefix. Open undoes these steps but only reads the
 * key, so opening never creates one. sodium_init runs once, on the first Seal or Open that needs
 * it.
 */
#include "remote/password_seal.h"

#include <sodium.h>

#include <filesystem>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/strings.h"

namespace {

bool SodiumReady() {
    // The static runs sodium_init once and keeps its result for every later call.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

}  // namespace

CPasswordSeal::CPasswordSeal(std::string settingsFolder) {
    if (!settingsFolder.empty() && settingsFolder.back() != '/') settingsFolder += '/';
    m_strKeyPath = settingsFolder + "ftp-sites.key";
}

std::optional<std::string> CPasswordSeal::Key(bool create) const {
    std::string text;
    if (ReadWholeFile(m_strKeyPath, text)) {
        std::string key(crypto_secretbox_KEYBYTES, '\0');
        size_t length = 0;
        // Trims the newline written after the key, and any other surrounding whitespace, before
        // decoding.
        const std::string_view hex = TrimView(text);
        // Only hex of exactly KEYBYTES is accepted; anything shorter, longer or not hex counts as
        // no key.
        if (sodium_hex2bin(reinterpret_cast<unsigned char*>(key.data()), key.size(), hex.data(),
                           hex.size(), nullptr, &length, nullptr) == 0 &&
            length == key.size())
            return key;
    }
    if (!create) return std::nullopt;
    // A damaged key opens nothing any more; a new one at least protects what is saved next.
    std::string key(crypto_secretbox_KEYBYTES, '\0');
    crypto_secretbox_keygen(reinterpret_cast<unsigned char*>(key.data()));
    // The extra byte holds the NUL that sodium_bin2hex writes; pop_back drops it again.
    std::string hex(key.size() * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), reinterpret_cast<const unsigned char*>(key.data()),
                   key.size());
    hex.pop_back();
    std::error_code error;
    // Makes the folder if it is missing; a failure here shows up as the write failing.
    std::filesystem::create_directories(std::filesystem::path(m_strKeyPath).parent_path(), error);
    if (!WriteFileReplacing(m_strKeyPath, hex + "\n", 0600)) return std::nullopt;
    // A key file left by someone else with wider rights is narrowed.
    std::filesystem::permissions(
        m_strKeyPath, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
        error);
    // If the rights cannot be narrowed, the key is not returned, and Seal then gives an empty
    // result.
    if (error) return std::nullopt;
    return key;
}

std::string CPasswordSeal::Seal(std::string_view password) const {
    if (!SodiumReady()) return {};
    const std::optional<std::string> key = Key(true);
    if (!key) return {};
    std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES +
                                   password.size());
    // A fresh random nonce leads each box, so sealing the same password twice gives different
    // text. Open reads the nonce back from the first NONCEBYTES.
    randombytes_buf(box.data(), crypto_secretbox_NONCEBYTES);
    // Writes the MAC and then the ciphertext right after the nonce, which fills the box exactly.
    crypto_secretbox_easy(box.data() + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(password.data()), password.size(),
                          box.data(), reinterpret_cast<const unsigned char*>(key->data()));
    const int variant = sodium_base64_VARIANT_ORIGINAL;
    // ENCODED_LEN counts a terminating NUL, so the string is cut back to its real length
    // afterwards.
    std::string text(sodium_base64_ENCODED_LEN(box.size(), variant), '\0');
    sodium_bin2base64(text.data(), text.size(), box.data(), box.size(), variant);
    text.resize(std::char_traits<char>::length(text.c_str()));
    return std::string(kPrefix) + text;
}

std::optional<std::string> CPasswordSeal::Open(std::string_view field) const {
    // A field without the prefix is the older reversed form; for example, "terces" opens as
    // "secret".
    if (!IsSealed(field)) return std::string(field.rbegin(), field.rend());
    if (!SodiumReady()) return std::nullopt;
    const std::string_view text = TrimView(field.substr(kPrefix.size()));
    // A prefix with nothing after it is a damaged field.
    if (text.empty()) return std::nullopt;
    // Base64 decodes to fewer bytes than its text has characters, so text.size() is always enough
    // room.
    std::vector<unsigned char> box(text.size());
    size_t length = 0;
    if (sodium_base642bin(box.data(), box.size(), text.data(), text.size(), nullptr, &length,
                          nullptr, sodium_base64_VARIANT_ORIGINAL) != 0)
        return std::nullopt;
    // A box shorter than the nonce plus the MAC cannot hold even an empty password.
    if (length < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) return std::nullopt;
    // Reads the key without creating one, so opening never writes a key file; with no key, a
    // sealed field opens to nothing.
    const std::optional<std::string> key = Key(false);
    if (!key) return std::nullopt;
    std::string password(length - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
    // A wrong key or an altered field fails the MAC check and gives nothing rather than garbage.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(password.data()),
                                   box.data() + crypto_secretbox_NONCEBYTES,
                                   length - crypto_secretbox_NONCEBYTES, box.data(),
                                   reinterpret_cast<const unsigned char*>(key->data())) != 0)
        return std::nullopt;
    return password;
}

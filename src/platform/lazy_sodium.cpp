// libsodium, for the sealed passwords of saved sites: loaded when a password is first sealed or
// opened.
// Its header marks every function exported, as a program that links the library sees it; the
// forwarders here are seen by the program alone.
#define SODIUM_STATIC
#include <sodium.h>

#include "platform/lazy_library.h"

namespace {

// The soname and package name version 23 of the library ABI. The purpose finishes the message
// sentence "needed for the saved sites' passwords", which is shown if libsodium cannot be loaded
// when a password is first sealed or opened.
constexpr LazyLibrary kSodium{"libsodium.so.23", "libsodium23", "the saved sites' passwords"};

}  // namespace

// The signatures must match sodium.h exactly, down to the const qualifiers on parameters. The
// array parameter of crypto_secretbox_keygen decays to a pointer, as it does in the header.
// sodium_init returns 0 the first time, 1 when already initialised, and -1 on failure.
// crypto_secretbox_easy writes its length plus crypto_secretbox_MACBYTES (16) bytes, so a 10-byte
// password seals to 26 bytes.
VANTOR_FORWARD(kSodium, int, sodium_init, (), ())
VANTOR_FORWARD(kSodium, void, randombytes_buf, (void* const buffer, const size_t size),
               (buffer, size))
VANTOR_FORWARD(kSodium, void, crypto_secretbox_keygen, (unsigned char key[crypto_secretbox_KEYBYTES]),
               (key))
VANTOR_FORWARD(kSodium, int, crypto_secretbox_easy,
               (unsigned char* sealed, const unsigned char* message, unsigned long long length,
                const unsigned char* nonce, const unsigned char* key),
               (sealed, message, length, nonce, key))
VANTOR_FORWARD(kSodium, int, crypto_secretbox_open_easy,
               (unsigned char* message, const unsigned char* sealed, unsigned long long length,
                const unsigned char* nonce, const unsigned char* key),
               (message, sealed, length, nonce, key))
VANTOR_FORWARD(kSodium, char*, sodium_bin2hex,
               (char* const hex, const size_t hexSize, const unsigned char* const bytes,
                const size_t length),
               (hex, hexSize, bytes, length))
VANTOR_FORWARD(kSodium, int, sodium_hex2bin,
               (unsigned char* const bytes, const size_t size, const char* const hex,
                const size_t hexLength, const char* const ignore, size_t* const length,
                const char** const end),
               (bytes, size, hex, hexLength, ignore, length, end))
VANTOR_FORWARD(kSodium, char*, sodium_bin2base64,
               (char* const base64, const size_t base64Size, const unsigned char* const bytes,
                const size_t length, const int variant),
               (base64, base64Size, bytes, length, variant))
VANTOR_FORWARD(kSodium, int, sodium_base642bin,
               (unsigned char* const bytes, const size_t size, const char* const base64,
                const size_t base64Length, const char* const ignore, size_t* const length,
                const char** const end, const int variant),
               (bytes, size, base64, base64Length, ignore, length, end, variant))

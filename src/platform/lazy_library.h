#pragma once

#include <string>

// Libraries that the program loads on their first use instead of at start: libcurl (with the TLS
// and SSH libraries it brings), OpenSSL, libsodium and GIO. The program does not link them; a
// lazy_<library>.cpp file defines each C function of theirs that the program calls, with the
// signature of the library's header, as a forwarder that loads the library by its SONAME on the
// first call of any of its functions and calls the real function. A function not yet forwarded
// shows as an undefined reference when the program is linked: adding it is one line.
//
// A library that cannot be loaded (or lacks a function) ends the program with a message that
// names the library, the package it comes with and what needs it (on standard error, and in a
// message box on the UI thread), with the status the system's loader gives a program whose
// library is missing.
inline constexpr int kMissingLibraryStatus = 127;

struct LazyLibrary {
    const char* soname;   // "libcurl.so.4"
    const char* package;  // the Debian package that installs it
    const char* purpose;  // what the program needs it for, in the user's words
};

// The address of name in library, loading the library on the first call. Never returns null.
void* LazySymbol(const LazyLibrary& library, const char* name);

// The text shown when library cannot be used: detail is the loader's own explanation.
std::string LazyLibraryMessage(const LazyLibrary& library, const std::string& detail);

// The real function of the same name and type as the forwarder it is used in; resolved once.
template <typename Function>
Function LazyFunction(const LazyLibrary& library, const char* name) {
    return reinterpret_cast<Function>(LazySymbol(library, name));
}

// Defines the forwarder of a C function of a lazily loaded library:
//   VANTOR_FORWARD(kCurl, CURL*, curl_easy_init, (), ())
//   VANTOR_FORWARD(kCurl, void, curl_easy_cleanup, (CURL* curl), (curl))
// The header's own declaration of the function must be in scope: a signature that differs from
// it does not compile. A forwarder is seen by the code linked with it alone: a library loaded into
// the process (Qt Core calls GLib) keeps calling its real neighbours.
#define VANTOR_FORWARDER extern "C" __attribute__((visibility("hidden")))
#define VANTOR_FORWARD(library, result, name, parameters, arguments)                   \
    VANTOR_FORWARDER result name parameters {                                           \
        static const auto real = LazyFunction<decltype(&name)>(library, #name);         \
        return real arguments;                                                           \
    }

// libcurl, loaded at the first transfer (a logon, the live check). It brings OpenSSL for FTPS and
// HTTPS and libssh2 for SFTP.
// The header's type checks turn curl_easy_setopt and its kin into macros; the functions here are
// the functions themselves.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <cstdarg>

#include "platform/lazy_library.h"

namespace {

constexpr LazyLibrary kCurl{"libcurl.so.4", "libcurl4", "FTP, FTPS, SFTP and the live check"};

// The option functions take one value after the option, whose type the option's number tells, in
// ranges as curl.h defines them: a long, an object or string pointer, a function pointer, a
// curl_off_t, or a pointer to a struct curl_blob. The multi handle's options use the same ranges.
// The value is read with its type and passed on with it.
template <typename Handle, typename Option, typename Result>
Result ForwardOption(Result (*real)(Handle, Option, ...), Handle handle, Option option,
                     va_list values) {
    using AnyFunction = void (*)();
    const long number = option;
    if (number < CURLOPTTYPE_OBJECTPOINT) return real(handle, option, va_arg(values, long));
    if (number < CURLOPTTYPE_FUNCTIONPOINT) return real(handle, option, va_arg(values, void*));
    if (number < CURLOPTTYPE_OFF_T) return real(handle, option, va_arg(values, AnyFunction));
    if (number < CURLOPTTYPE_BLOB) return real(handle, option, va_arg(values, curl_off_t));
    return real(handle, option, va_arg(values, void*));
}

}  // namespace

VANTOR_FORWARD(kCurl, CURLcode, curl_global_init, (long flags), (flags))
VANTOR_FORWARD(kCurl, CURL*, curl_easy_init, (), ())
VANTOR_FORWARD(kCurl, void, curl_easy_cleanup, (CURL* curl), (curl))
VANTOR_FORWARD(kCurl, void, curl_easy_reset, (CURL* curl), (curl))
VANTOR_FORWARD(kCurl, CURLcode, curl_easy_perform, (CURL* curl), (curl))
VANTOR_FORWARD(kCurl, const char*, curl_easy_strerror, (CURLcode code), (code))
VANTOR_FORWARD(kCurl, CURLM*, curl_multi_init, (), ())
VANTOR_FORWARD(kCurl, CURLMcode, curl_multi_cleanup, (CURLM* multi), (multi))
VANTOR_FORWARD(kCurl, CURLMcode, curl_multi_add_handle, (CURLM* multi, CURL* curl), (multi, curl))
VANTOR_FORWARD(kCurl, CURLMcode, curl_multi_remove_handle, (CURLM* multi, CURL* curl),
               (multi, curl))
VANTOR_FORWARD(kCurl, CURLMcode, curl_multi_perform, (CURLM* multi, int* running), (multi, running))
VANTOR_FORWARD(kCurl, CURLMcode, curl_multi_poll,
               (CURLM* multi, struct curl_waitfd extra[], unsigned int count, int timeoutMs,
                int* ready),
               (multi, extra, count, timeoutMs, ready))
VANTOR_FORWARD(kCurl, CURLMsg*, curl_multi_info_read, (CURLM* multi, int* queued), (multi, queued))
VANTOR_FORWARD(kCurl, curl_slist*, curl_slist_append, (curl_slist* list, const char* text),
               (list, text))
VANTOR_FORWARD(kCurl, void, curl_slist_free_all, (curl_slist* list), (list))

VANTOR_FORWARDER CURLcode curl_easy_setopt(CURL* curl, CURLoption option, ...) {
    static const auto real = LazyFunction<decltype(&curl_easy_setopt)>(kCurl, "curl_easy_setopt");
    va_list values;
    va_start(values, option);
    const CURLcode result = ForwardOption(real, curl, option, values);
    va_end(values);
    return result;
}

VANTOR_FORWARDER CURLMcode curl_multi_setopt(CURLM* multi, CURLMoption option, ...) {
    static const auto real = LazyFunction<decltype(&curl_multi_setopt)>(kCurl, "curl_multi_setopt");
    va_list values;
    va_start(values, option);
    const CURLMcode result = ForwardOption(real, multi, option, values);
    va_end(values);
    return result;
}

// Every piece of information is written through the one pointer that follows it.
VANTOR_FORWARDER CURLcode curl_easy_getinfo(CURL* curl, CURLINFO info, ...) {
    static const auto real = LazyFunction<decltype(&curl_easy_getinfo)>(kCurl, "curl_easy_getinfo");
    va_list values;
    va_start(values, info);
    void* const where = va_arg(values, void*);
    va_end(values);
    return real(curl, info, where);
}

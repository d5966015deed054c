#include "platform/lazy_library.h"

#include <gtest/gtest.h>
#include <curl/curl.h>
#include <gio/gio.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <sodium.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>

#include "sandbox.h"
#include "scripted_prompter.h"

namespace {

// Whether a file of the library is mapped: its name is the SONAME or the SONAME with more of the
// version after it (libcurl.so.4.8.0).
bool Loaded(const std::string& soname) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        const std::string name = line.substr(line.rfind('/') + 1);
        if (name == soname || name.starts_with(soname + ".")) return true;
    }
    return false;
}

// Each library is loaded by the first call of one of its functions, not at start. Each case runs
// in a fresh copy of the test program, where no other test has loaded anything yet.
TEST(LazyLibraryDeathTest, EachLibraryIsLoadedByItsFirstCall) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    struct Case {
        const char* soname;
        std::function<void()> call;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"libcurl.so.4", [] { curl_easy_cleanup(curl_easy_init()); }},
             {"libcrypto.so.3", [] { EVP_sha256(); }},
             {"libssl.so.3", [] { [[maybe_unused]] const int i = SSL_get_ex_data_X509_STORE_CTX_idx(); }},
             {"libsodium.so.23", [] { [[maybe_unused]] const int ready = sodium_init(); }},
             {"libgio-2.0.so.0", [] { g_content_type_is_unknown("text/plain"); }},
         }) {
        EXPECT_EXIT(
            {
                const bool before = Loaded(c.soname);
                c.call();
                std::fprintf(stderr, "before %d after %d\n", before, Loaded(c.soname));
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(0), "before 0 after 1")
            << c.soname;
    }
}

// A library that cannot be loaded, or lacks the function, ends the program: the user is told
// which library and which package, on standard error and in a message box.
TEST(LazyLibraryDeathTest, AMissingLibraryOrFunctionIsNamedAndEndsTheProgram) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    struct Case {
        LazyLibrary library;
        const char* function;
        const char* says;
    };
    for (const Case& c : std::initializer_list<Case>{
             {{"libvantor-absent.so.7", "vantor-absent", "the test's transfers"},
              "absent_init",
              "the library libvantor-absent.so.7, needed for the test's transfers, cannot be used "
              "\\(libvantor-absent.so.7: cannot open shared object file"},
             {{"libcurl.so.4", "libcurl4", "FTP"},
              "curl_vantor_absent",
              "the library libcurl.so.4, needed for FTP, cannot be used \\(it has no function "
              "curl_vantor_absent\\)"},
         }) {
        EXPECT_EXIT(
            {
                ScriptedPrompter prompter;
                ScopedSeam<IPrompter> seam(&prompter);
                prompter.ExpectWhere(
                    [](const MessageRequest& request) {
                        std::fprintf(stderr, "message box: %s\n", request.text.c_str());
                        return request.icon == MbIcon::Error;
                    },
                    kIdOk, "the library's message");
                LazySymbol(c.library, c.function);
            },
            ::testing::ExitedWithCode(kMissingLibraryStatus),
            std::string(c.says) + ".*Install the package " + c.library.package +
                " and start the program again.\nmessage box: " + c.says)
            << c.function;
    }
}

size_t Collect(char* bytes, size_t size, size_t count, void* body) {
    static_cast<std::string*>(body)->append(bytes, size * count);
    return size * count;
}

// The option functions read the value after the option by the option's type: a long, a pointer, a
// function, a 64-bit size, a blob; the information function writes through the pointer it is
// given. A real transfer of a local file shows each arrived as it was given.
TEST(LazyCurl, OptionsOfEveryTypeAndInformationReachLibcurl) {
    Sandbox sandbox;
    sandbox.WriteFile("file.txt", "0123456789abcdef");
    const std::string url = "file://" + sandbox.Path("file.txt");

    struct Case {
        long noBody;
        curl_off_t resumeFrom;
        std::string body;
    };
    for (const Case& c : {Case{0, 0, "0123456789abcdef"}, Case{0, 10, "abcdef"}, Case{1, 0, ""}}) {
        CURL* curl = curl_easy_init();
        ASSERT_NE(curl, nullptr);
        std::string body;
        EXPECT_EQ(curl_easy_setopt(curl, CURLOPT_URL, url.c_str()), CURLE_OK);
        EXPECT_EQ(curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect), CURLE_OK);
        EXPECT_EQ(curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body), CURLE_OK);
        EXPECT_EQ(curl_easy_setopt(curl, CURLOPT_NOBODY, c.noBody), CURLE_OK);
        EXPECT_EQ(curl_easy_setopt(curl, CURLOPT_RESUME_FROM_LARGE, c.resumeFrom), CURLE_OK);
        const std::string pem = "-----BEGIN CERTIFICATE-----\n-----END CERTIFICATE-----\n";
        curl_blob blob{const_cast<char*>(pem.data()), pem.size(), CURL_BLOB_COPY};
        EXPECT_EQ(curl_easy_setopt(curl, CURLOPT_CAINFO_BLOB, &blob), CURLE_OK);
        EXPECT_EQ(curl_easy_perform(curl), CURLE_OK);
        EXPECT_EQ(body, c.body);
        curl_off_t received = -1;
        EXPECT_EQ(curl_easy_getinfo(curl, CURLINFO_SIZE_DOWNLOAD_T, &received), CURLE_OK);
        EXPECT_EQ(received, static_cast<curl_off_t>(c.body.size()));
        char* effective = nullptr;
        EXPECT_EQ(curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &effective), CURLE_OK);
        EXPECT_STREQ(effective, url.c_str());
        curl_easy_cleanup(curl);
    }
    EXPECT_STREQ(curl_easy_strerror(CURLE_OK), "No error");

    CURLM* multi = curl_multi_init();
    EXPECT_EQ(curl_multi_setopt(multi, CURLMOPT_MAXCONNECTS, 3L), CURLM_OK);
    EXPECT_EQ(curl_multi_setopt(multi, static_cast<CURLMoption>(CURLOPTTYPE_OFF_T + 999), curl_off_t{1}),
              CURLM_UNKNOWN_OPTION);
    EXPECT_EQ(curl_multi_cleanup(multi), CURLM_OK);
}

}  // namespace

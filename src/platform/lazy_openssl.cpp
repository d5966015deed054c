// OpenSSL, for the certificates of FTPS servers and the hashed names of SSH known hosts: loaded
// with libcurl at a logon (libcurl links it, and the same copy answers here), or on its own when
// trusted certificates or known hosts are read.
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include "platform/lazy_library.h"

namespace {

// There are two descriptors because each forwarder looks up its name in its own library: the SSL_
// functions in libssl and the rest in libcrypto. Both name the package libssl3, so the message
// gives the same install advice whichever one fails. If libcurl has already loaded libssl.so.3,
// dlopen returns that copy. The verify callbacks and ex_data set through these forwarders then act
// on the SSL_CTX objects that libcurl created.
constexpr LazyLibrary kSsl{"libssl.so.3", "libssl3", "FTPS"};
// libssl depends on libcrypto, so once libssl is loaded, this dlopen finds libcrypto already in
// the process and returns the same copy. There is then one set of ex_data indexes and one error
// queue. A caller that uses only these functions, such as a read of known hosts, loads libcrypto
// alone, without libssl or libcurl. That is why its purpose names both uses.
constexpr LazyLibrary kCrypto{"libcrypto.so.3", "libssl3", "FTPS certificates and SSH host keys"};

}  // namespace

// Each forwarder caches its own pointer, so each function is resolved separately on its first
// call. For example, the first SSL_CTX_set_verify does dlopen and dlsym, and later calls only
// jump. Some entries exist because OpenSSL macros expand to them: OPENSSL_free becomes CRYPTO_free
// with file and line, and BIO_get_mem_data becomes BIO_ctrl. Because the forwarders are hidden,
// libcurl's own calls still reach libssl and libcrypto directly.
VANTOR_FORWARD(kSsl, X509_VERIFY_PARAM*, SSL_CTX_get0_param, (SSL_CTX* ctx), (ctx))
VANTOR_FORWARD(kSsl, void*, SSL_CTX_get_ex_data, (const SSL_CTX* ctx, int index), (ctx, index))
VANTOR_FORWARD(kSsl, int, SSL_CTX_set_ex_data, (SSL_CTX* ctx, int index, void* data),
               (ctx, index, data))
VANTOR_FORWARD(kSsl, int, SSL_CTX_get_verify_mode, (const SSL_CTX* ctx), (ctx))
VANTOR_FORWARD(kSsl, void, SSL_CTX_set_info_callback,
               (SSL_CTX* ctx, void (*callback)(const SSL* ssl, int type, int value)),
               (ctx, callback))
VANTOR_FORWARD(kSsl, void, SSL_CTX_set_verify, (SSL_CTX* ctx, int mode, SSL_verify_cb callback),
               (ctx, mode, callback))
VANTOR_FORWARD(kSsl, SSL_CTX*, SSL_get_SSL_CTX, (const SSL* ssl), (ssl))
VANTOR_FORWARD(kSsl, int, SSL_get_ex_data_X509_STORE_CTX_idx, (), ())
VANTOR_FORWARD(kSsl, const char*, SSL_get_version, (const SSL* ssl), (ssl))

VANTOR_FORWARD(kCrypto, ASN1_OCTET_STRING*, a2i_IPADDRESS, (const char* address), (address))
VANTOR_FORWARD(kCrypto, void, ASN1_OCTET_STRING_free, (ASN1_OCTET_STRING* string), (string))
VANTOR_FORWARD(kCrypto, int, ASN1_TIME_to_tm, (const ASN1_TIME* time, struct tm* tm), (time, tm))
VANTOR_FORWARD(kCrypto, long, BIO_ctrl, (BIO* bio, int command, long number, void* pointer),
               (bio, command, number, pointer))
VANTOR_FORWARD(kCrypto, int, BIO_free, (BIO* bio), (bio))
VANTOR_FORWARD(kCrypto, BIO*, BIO_new, (const BIO_METHOD* method), (method))
VANTOR_FORWARD(kCrypto, const BIO_METHOD*, BIO_s_mem, (), ())
VANTOR_FORWARD(kCrypto, void, CRYPTO_free, (void* pointer, const char* file, int line),
               (pointer, file, line))
VANTOR_FORWARD(kCrypto, int, CRYPTO_get_ex_new_index,
               (int kind, long number, void* pointer, CRYPTO_EX_new* made, CRYPTO_EX_dup* copied,
                CRYPTO_EX_free* freed),
               (kind, number, pointer, made, copied, freed))
VANTOR_FORWARD(kCrypto, int, EVP_Digest,
               (const void* data, size_t count, unsigned char* digest, unsigned int* size,
                const EVP_MD* type, ENGINE* engine),
               (data, count, digest, size, type, engine))
VANTOR_FORWARD(kCrypto, int, EVP_EncodeBlock, (unsigned char* to, const unsigned char* from, int n),
               (to, from, n))
VANTOR_FORWARD(kCrypto, const EVP_MD*, EVP_sha1, (), ())
VANTOR_FORWARD(kCrypto, unsigned char*, HMAC,
               (const EVP_MD* type, const void* key, int keyLength, const unsigned char* data,
                size_t length, unsigned char* digest, unsigned int* digestLength),
               (type, key, keyLength, data, length, digest, digestLength))
VANTOR_FORWARD(kCrypto, const EVP_MD*, EVP_sha256, (), ())
VANTOR_FORWARD(kCrypto, int, X509_NAME_print_ex,
               (BIO* out, const X509_NAME* name, int indent, unsigned long flags),
               (out, name, indent, flags))
VANTOR_FORWARD(kCrypto, X509*, X509_STORE_CTX_get0_cert, (const X509_STORE_CTX* ctx), (ctx))
VANTOR_FORWARD(kCrypto, int, X509_STORE_CTX_get_error, (const X509_STORE_CTX* ctx), (ctx))
VANTOR_FORWARD(kCrypto, void*, X509_STORE_CTX_get_ex_data, (const X509_STORE_CTX* ctx, int index),
               (ctx, index))
VANTOR_FORWARD(kCrypto, int, X509_VERIFY_PARAM_set1_host,
               (X509_VERIFY_PARAM* param, const char* name, size_t length), (param, name, length))
VANTOR_FORWARD(kCrypto, int, X509_VERIFY_PARAM_set1_ip_asc,
               (X509_VERIFY_PARAM* param, const char* address), (param, address))
VANTOR_FORWARD(kCrypto, int, X509_check_host,
               (X509* x, const char* name, size_t length, unsigned int flags, char** peer),
               (x, name, length, flags, peer))
VANTOR_FORWARD(kCrypto, int, X509_check_ip_asc, (X509* x, const char* address, unsigned int flags),
               (x, address, flags))
VANTOR_FORWARD(kCrypto, int, X509_cmp_current_time, (const ASN1_TIME* time), (time))
VANTOR_FORWARD(kCrypto, int, X509_digest,
               (const X509* x, const EVP_MD* type, unsigned char* digest, unsigned int* length),
               (x, type, digest, length))
VANTOR_FORWARD(kCrypto, void, X509_free, (X509* x), (x))
VANTOR_FORWARD(kCrypto, const ASN1_TIME*, X509_get0_notAfter, (const X509* x), (x))
VANTOR_FORWARD(kCrypto, const ASN1_TIME*, X509_get0_notBefore, (const X509* x), (x))
VANTOR_FORWARD(kCrypto, X509_PUBKEY*, X509_get_X509_PUBKEY, (const X509* x), (x))
VANTOR_FORWARD(kCrypto, X509_NAME*, X509_get_issuer_name, (const X509* x), (x))
VANTOR_FORWARD(kCrypto, X509_NAME*, X509_get_subject_name, (const X509* x), (x))
VANTOR_FORWARD(kCrypto, const char*, X509_verify_cert_error_string, (long error), (error))
VANTOR_FORWARD(kCrypto, X509*, d2i_X509, (X509** x, const unsigned char** in, long length),
               (x, in, length))
VANTOR_FORWARD(kCrypto, int, i2d_X509, (const X509* x, unsigned char** out), (x, out))
VANTOR_FORWARD(kCrypto, int, i2d_X509_PUBKEY, (const X509_PUBKEY* key, unsigned char** out),
               (key, out))

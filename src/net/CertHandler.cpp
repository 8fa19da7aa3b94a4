/*
 * Sets libcurl's certificate checks on a handle, and separately validates a DER chain with
 * OpenSSL. ValidateCertificate decodes the leaf and the intermediates, picks the store of trusted
 * roots, ties the expected host to a verification context and then runs the check. Any step that
 * fails returns false, so true means that X509_verify_cert accepted the chain.
 */
#include "net/CertHandler.h"

#include <curl/curl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <memory>
#include <string>

#include "engine/Log.h"

namespace tolvaro {
namespace {

constexpr std::string_view kTag = "CertHandler";

// These deleters let unique_ptr release OpenSSL objects on every return path.
struct X509Free {
    void operator()(X509* x) const { X509_free(x); }
};
struct StackFree {
    // Frees the certificates in the stack as well as the stack, so whatever is pushed must belong
    // to it alone.
    void operator()(STACK_OF(X509) * s) const { sk_X509_pop_free(s, X509_free); }
};
struct StoreFree {
    void operator()(X509_STORE* s) const { X509_STORE_free(s); }
};
struct ContextFree {
    void operator()(X509_STORE_CTX* c) const { X509_STORE_CTX_free(c); }
};

std::unique_ptr<X509, X509Free> FromDer(const std::vector<unsigned char>& der) {
    const unsigned char* p = der.data();
    X509* cert = d2i_X509(nullptr, &p, static_cast<long>(der.size()));
    // d2i_X509 moves p past the bytes it read. If p is not at the end, extra bytes follow the
    // certificate and the input is refused.
    if (cert != nullptr && p != der.data() + der.size()) {
        X509_free(cert);
        return nullptr;
    }
    return std::unique_ptr<X509, X509Free>(cert);
}

}  // namespace

void CertHandler::Apply(CURL* handle) {
    if (handle == nullptr)
        return;
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 makes libcurl match the certificate's names against the host; the peer check
    // above covers the chain, so both are needed.
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
}

bool CertHandler::ValidateCertificate(const std::vector<std::vector<unsigned char>>& chain,
                                      std::string_view host, X509_STORE* trusted) {
    if (chain.empty() || host.empty()) {
        Log::Error(kTag, "ValidateCertificate(): no certificate or no host");
        return false;
    }
    auto leaf = FromDer(chain.front());
    if (!leaf) {
        Log::Error(kTag, "ValidateCertificate(): the server certificate is not DER");
        return false;
    }
    std::unique_ptr<STACK_OF(X509), StackFree> intermediates(sk_X509_new_null());
    for (size_t i = 1; i < chain.size(); ++i) {
        auto cert = FromDer(chain[i]);
        if (!cert || !sk_X509_push(intermediates.get(), cert.get())) {
            Log::Error(kTag, "ValidateCertificate(): certificate " + std::to_string(i) +
                                 " of the chain is not DER");
            return false;
        }
        // The stack owns the certificate from here. Releasing it only after a successful push
        // avoids a double free, and a failed push still frees it through cert.
        cert.release();
    }
    // Stays empty when the caller passes a store, so that store is used but not freed here.
    std::unique_ptr<X509_STORE, StoreFree> systemStore;
    X509_STORE* store = trusted;
    if (store == nullptr) {
        systemStore.reset(X509_STORE_new());
        if (!systemStore || X509_STORE_set_default_paths(systemStore.get()) != 1) {
            Log::Error(kTag, "ValidateCertificate(): the system's trusted roots are unavailable");
            return false;
        }
        store = systemStore.get();
    }
    // The context borrows the store, leaf and intermediates. It is declared after them and so
    // destroyed before them.
    std::unique_ptr<X509_STORE_CTX, ContextFree> ctx(X509_STORE_CTX_new());
    if (!ctx || X509_STORE_CTX_init(ctx.get(), store, leaf.get(), intermediates.get()) != 1)
        return false;
    X509_VERIFY_PARAM* param = X509_STORE_CTX_get0_param(ctx.get());
    // A string_view need not end in a null character, which the c_str() calls below rely on.
    const std::string hostText(host);
    // An address is matched against the certificate's IP entries, a name against its DNS names.
    if (X509_VERIFY_PARAM_set1_ip_asc(param, hostText.c_str()) != 1)
        X509_VERIFY_PARAM_set1_host(param, hostText.c_str(), hostText.size());
    // The result can also be negative on an internal error, so anything but 1 is a rejection.
    if (X509_verify_cert(ctx.get()) != 1) {
        const int error = X509_STORE_CTX_get_error(ctx.get());
        Log::Warning(kTag, "ValidateCertificate(): rejected for " + hostText + ": " +
                               X509_verify_cert_error_string(error));
        return false;
    }
    return true;
}

}  // namespace tolvaro

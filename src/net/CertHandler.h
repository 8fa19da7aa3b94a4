#pragma once

#include <span>
#include <string_view>
#include <vector>

typedef void CURL;
typedef struct x509_store_st X509_STORE;

namespace tolvaro {

// Certificate checks of the resource downloads: a server certificate is accepted only when the
// standard validation accepts it (a chain to a trusted root, within its validity period, for
// the host asked for).
class CertHandler {
  public:
    // Turns on libcurl's peer and host verification for a download handle.
    static void Apply(CURL* handle);

    // Validates a chain of DER certificates (the server's first) for `host` against the
    // system's trusted roots, or against `trusted` when given.
    static bool ValidateCertificate(const std::vector<std::vector<unsigned char>>& chain,
                                    std::string_view host, X509_STORE* trusted = nullptr);
};

}  // namespace tolvaro

/*
 * Checks CertHandler::ValidateCertificate against certificates made on the spot, so no files or
 * network are needed. SetUp creates a root and a store that holds it, Leaf issues certificates
 * under that root, and the table runs a chain and a host name through the validation. Issue builds
 * and signs, and ToDer gives the byte form the validation takes.
 */
#include "net/CertHandler.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <string>

namespace tolvaro {
namespace {

using Der = std::vector<unsigned char>;

// OpenSSL objects must be released by their own free functions, so each smart pointer type below
// gets a deleter that calls the matching one.
struct KeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertFree {
    void operator()(X509* c) const { X509_free(c); }
};
struct StoreFree {
    void operator()(X509_STORE* s) const { X509_STORE_free(s); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

Key NewKey() {
    return Key(EVP_EC_gen("P-256"));
}

// A certificate for `subject`, signed by `issuerKey` (self-signed when issuer is null).
Cert Issue(const std::string& subject, EVP_PKEY* key, X509* issuer, EVP_PKEY* issuerKey,
           const std::string& altName, bool isCa, long notBeforeDays, long notAfterDays) {
    Cert cert(X509_new());
    // The version field counts from zero, so 2 means X.509 v3, the version that allows the
    // extensions added below.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 7);
    // The offsets are in days from now: -1 and 30 give a certificate valid since yesterday, -10
    // and -1 one that has already expired.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), notBeforeDays * 86400);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), notAfterDays * 86400);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(subject.c_str()), -1, -1, 0);
    // A self-signed certificate names itself as issuer, so the subject name must be filled in
    // before this line.
    X509_set_issuer_name(cert.get(), issuer ? X509_get_subject_name(issuer) : name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer ? issuer : cert.get(), cert.get(), nullptr, nullptr, 0);
    auto add = [&](int nid, const std::string& value) {
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
        // X509_add_ext stores a copy, so the extension made here still has to be freed.
        X509_add_ext(cert.get(), ext, -1);
        X509_EXTENSION_free(ext);
    };
    add(NID_basic_constraints, isCa ? "critical,CA:TRUE" : "CA:FALSE");
    if (isCa)
        add(NID_key_usage, "critical,keyCertSign,cRLSign");
    if (!altName.empty())
        add(NID_subject_alt_name, altName);
    // Signing comes last because the signature covers the names, dates, key and extensions; a
    // change after this point would make it invalid.
    X509_sign(cert.get(), issuerKey, EVP_sha256());
    return cert;
}

Der ToDer(X509* cert) {
    unsigned char* out = nullptr;
    // With a null output pointer i2d_X509 allocates the buffer itself and returns its length. The
    // bytes are copied into the vector before OPENSSL_free releases it.
    const int n = i2d_X509(cert, &out);
    Der der(out, out + n);
    OPENSSL_free(out);
    return der;
}

class CertHandlerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        caKey = NewKey();
        ca = Issue("Test Root", caKey.get(), nullptr, caKey.get(), "", true, -1, 30);
        store.reset(X509_STORE_new());
        // The store takes its own reference to the certificate, so both the store and the ca
        // member can release theirs.
        X509_STORE_add_cert(store.get(), ca.get());
    }
    Der Leaf(const std::string& altName, long notBefore = -1, long notAfter = 30) {
        // The leaf's private key may go out of scope here, since validation needs only the public
        // key inside the certificate.
        Key key = NewKey();
        Cert leaf =
            Issue("content", key.get(), ca.get(), caKey.get(), altName, false, notBefore, notAfter);
        return ToDer(leaf.get());
    }
    Key caKey;
    Cert ca;
    std::unique_ptr<X509_STORE, StoreFree> store;
};

TEST_F(CertHandlerTest, OnlyTheStandardValidationAccepts) {
    const Der good = Leaf("DNS:content.example,IP:127.0.0.1");
    Key otherKey = NewKey();
    // The name and dates are right for the host, so the missing link to the root is what this case
    // tests.
    Cert selfSigned = Issue("content", otherKey.get(), nullptr, otherKey.get(),
                            "DNS:content.example", false, -1, 30);
    struct Case {
        const char* what;
        std::vector<Der> chain;
        const char* host;
        bool accepted;
    };
    // The address case must match the IP entry of the certificate, not a DNS name. The case with a
    // trailing byte holds a complete certificate followed by one extra zero, so a parser that
    // stops at the end of the certificate would accept it. An empty host must be refused and not
    // taken as leave to skip the name check.
    const Case cases[] = {
        {"trusted chain, right name", {good}, "content.example", true},
        {"trusted chain, right address", {good}, "127.0.0.1", true},
        {"wrong host", {good}, "other.example", false},
        {"expired", {Leaf("DNS:content.example", -10, -1)}, "content.example", false},
        {"not yet valid", {Leaf("DNS:content.example", 2, 30)}, "content.example", false},
        {"self-signed", {ToDer(selfSigned.get())}, "content.example", false},
        {"not DER", {Der{1, 2, 3}}, "content.example", false},
        {"trailing bytes",
         {[&] {
             Der d = good;
             d.push_back(0);
             return d;
         }()},
         "content.example",
         false},
        {"empty chain", {}, "content.example", false},
        {"no host", {good}, "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CertHandler::ValidateCertificate(c.chain, c.host, store.get()), c.accepted)
            << c.what;
    // Against the system's roots our test root is unknown.
    EXPECT_FALSE(CertHandler::ValidateCertificate({good}, "content.example"));
}

}  // namespace
}  // namespace tolvaro

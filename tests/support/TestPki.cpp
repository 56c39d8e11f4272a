/*
 * Generates throwaway certificates for TLS tests in memory. The constructor creates a trusted and
 * an unrelated authority and signs one good server certificate and three that each fail for a
 * single reason; Server hands these out. IssueServer signs further ones by reading the trusted
 * authority back from its stored PEM text. UseServerIdentity loads such a PEM pair into an SSL
 * context.
 */
#include "support/TestPki.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <memory>
#include <stdexcept>

#include "platform/net/PosixSocket.h"

namespace CorvaTest {

namespace {

using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using CertificatePtr = std::unique_ptr<X509, decltype(&X509_free)>;

constexpr long Day = 24 * 60 * 60;

void Check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("test certificate generation failed: ") + what);
}

KeyPtr NewKey() {
    KeyPtr key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"), EVP_PKEY_free);
    Check(key != nullptr, "key");
    return key;
}

// Filled by position in the brace lists below, so the order of the fields matters.
struct CertificateSpec {
    std::string commonName;
    std::string subjectAltName;  // empty for an authority
    bool isAuthority = false;
    // Starting a day in the past keeps a fresh certificate valid for a peer whose clock runs
    // somewhat behind.
    long notBeforeSeconds = -Day;  // relative to now
    long notAfterSeconds = 30 * Day;
    long serial = 1;
};

// Signs a certificate for `subjectKey`; `issuer` null makes it self-signed.
CertificatePtr MakeCertificate(const CertificateSpec& spec, EVP_PKEY* subjectKey, X509* issuer,
                               EVP_PKEY* issuerKey) {
    CertificatePtr certificate(X509_new(), X509_free);
    X509* cert = certificate.get();
    // The version field counts from zero, so 2 means X.509 v3, which the extensions require.
    Check(X509_set_version(cert, 2) == 1, "version");
    ASN1_INTEGER_set(X509_get_serialNumber(cert), spec.serial);
    X509_gmtime_adj(X509_getm_notBefore(cert), spec.notBeforeSeconds);
    X509_gmtime_adj(X509_getm_notAfter(cert), spec.notAfterSeconds);
    Check(X509_set_pubkey(cert, subjectKey) == 1, "public key");
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(spec.commonName.c_str()), -1, -1, 0);
    // The name is copied, so the subject must be complete by now: a self-signed certificate takes
    // its issuer from it.
    X509_set_issuer_name(cert, issuer ? X509_get_subject_name(issuer) : name);

    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The key identifier extensions are computed from the certificates in this context; a
    // self-signed certificate is its own issuer.
    X509V3_set_ctx(&context, issuer ? issuer : cert, cert, nullptr, nullptr, 0);
    auto add = [&](int nid, const std::string& value) {
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
        Check(extension != nullptr, "extension");
        X509_add_ext(cert, extension, -1);
        // X509_add_ext stores a copy, so this one is still ours to free.
        X509_EXTENSION_free(extension);
    };
    if (spec.isAuthority) {
        add(NID_basic_constraints, "critical,CA:TRUE");
        add(NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        add(NID_basic_constraints, "critical,CA:FALSE");
        add(NID_key_usage, "critical,digitalSignature");
        add(NID_ext_key_usage, "serverAuth");
        add(NID_subject_alt_name, spec.subjectAltName);
    }
    // Must come before the authority key identifier. That one copies the issuer's subject key
    // identifier, and "always" makes it fail when there is none; for a self-signed certificate the
    // issuer is this very object.
    add(NID_subject_key_identifier, "hash");
    add(NID_authority_key_identifier, "keyid:always");
    // Signing comes last because the signature covers all the fields and extensions set above. The
    // call returns the signature's size, hence the test for more than zero.
    Check(X509_sign(cert, issuerKey, EVP_sha256()) > 0, "signature");
    return certificate;
}

std::string ToPem(X509* certificate) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    PEM_write_bio_X509(bio.get(), certificate);
    char* data = nullptr;
    long length = BIO_get_mem_data(bio.get(), &data);
    // data points into the BIO's own buffer and is not null-terminated, so it is copied by length
    // before the BIO is freed.
    return std::string(data, static_cast<std::size_t>(length));
}

std::string ToPem(EVP_PKEY* key) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    // With no cipher given, the key is written unencrypted, so reading it back needs no password.
    PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    long length = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<std::size_t>(length));
}

}  // namespace

TestPki::TestPki() {
    Platform::Net::InitializeTlsLibrary();
    // The last entry is the prefix "IP:" followed by the IPv6 loopback "::1".
    const std::string localhost = "DNS:localhost,IP:127.0.0.1,IP:::1";
    KeyPtr trustedKey = NewKey();
    KeyPtr strangerKey = NewKey();
    KeyPtr serverKey = NewKey();

    CertificatePtr trusted = MakeCertificate({"Corva Test Authority", "", true, -Day, 30 * Day, 1},
                                             trustedKey.get(), nullptr, trustedKey.get());
    CertificatePtr stranger = MakeCertificate({"Unknown Test Authority", "", true, -Day, 30 * Day, 2},
                                              strangerKey.get(), nullptr, strangerKey.get());
    // The OpenSSL objects are released when the constructor ends; the authority lives on as text,
    // from which IssueServer restores it.
    trustedCaPem_ = ToPem(trusted.get());
    trustedCaKeyPem_ = ToPem(trustedKey.get());

    const std::string keyPem = ToPem(serverKey.get());
    // All four server certificates share one key pair, so only the certificate part of each
    // identity differs.
    auto leaf = [&](const CertificateSpec& spec, X509* issuer, EVP_PKEY* issuerKey) {
        CertificatePtr certificate = MakeCertificate(spec, serverKey.get(), issuer, issuerKey);
        return TlsIdentity{ToPem(certificate.get()), keyPem};
    };
    valid_ = leaf({"localhost", localhost, false, -Day, 30 * Day, 10}, trusted.get(), trustedKey.get());
    // Signed by the trusted authority and within its dates, so only the host name check can fail.
    wrongHostName_ = leaf({"wrong-host.test", "DNS:wrong-host.test", false, -Day, 30 * Day, 11},
                          trusted.get(), trustedKey.get());
    // Valid from two days ago until one day ago, with the right names and authority.
    expired_ = leaf({"localhost", localhost, false, -2 * Day, -Day, 12}, trusted.get(), trustedKey.get());
    // Correct names and dates, but signed by the authority whose certificate is not kept, so
    // trusting trustedCaPem_ does not cover it.
    untrusted_ = leaf({"localhost", localhost, false, -Day, 30 * Day, 13}, stranger.get(), strangerKey.get());
}

const TlsIdentity& TestPki::Server(ServerCertificate kind) const {
    switch (kind) {
        case ServerCertificate::Valid:
            return valid_;
        case ServerCertificate::WrongHostName:
            return wrongHostName_;
        case ServerCertificate::Expired:
            return expired_;
        case ServerCertificate::Untrusted:
            return untrusted_;
    }
    return valid_;
}

// Each call makes a new key. The first name also becomes the common name, and an empty list
// throws.
TlsIdentity TestPki::IssueServer(const std::vector<std::string>& dnsNames) const {
    Check(!dnsNames.empty(), "no host name asked");
    std::unique_ptr<BIO, decltype(&BIO_free)> caBio(
        BIO_new_mem_buf(trustedCaPem_.data(), static_cast<int>(trustedCaPem_.size())), BIO_free);
    CertificatePtr authority(PEM_read_bio_X509(caBio.get(), nullptr, nullptr, nullptr), X509_free);
    std::unique_ptr<BIO, decltype(&BIO_free)> keyBio(
        BIO_new_mem_buf(trustedCaKeyPem_.data(), static_cast<int>(trustedCaKeyPem_.size())), BIO_free);
    KeyPtr authorityKey(PEM_read_bio_PrivateKey(keyBio.get(), nullptr, nullptr, nullptr), EVP_PKEY_free);
    Check(authority != nullptr && authorityKey != nullptr, "authority");

    std::string altNames;
    // The names "a.test" and "b.test" give "DNS:a.test,DNS:b.test".
    for (const std::string& name : dnsNames) altNames += (altNames.empty() ? "DNS:" : ",DNS:") + name;
    // Shared by all instances and raised before use, so the first serial is 101, clear of the
    // fixed serials in the constructor.
    static std::atomic<long> serial{100};
    KeyPtr key = NewKey();
    CertificatePtr certificate =
        MakeCertificate({dnsNames.front(), altNames, false, -Day, 30 * Day, ++serial}, key.get(),
                        authority.get(), authorityKey.get());
    return TlsIdentity{ToPem(certificate.get()), ToPem(key.get())};
}

// Returns false when either PEM does not parse or the context refuses it, for example because the
// key does not match the certificate set just before.
bool UseServerIdentity(SSL_CTX* context, const TlsIdentity& identity) {
    BIO* certificateBio =
        BIO_new_mem_buf(identity.certificatePem.data(), static_cast<int>(identity.certificatePem.size()));
    X509* certificate = PEM_read_bio_X509(certificateBio, nullptr, nullptr, nullptr);
    BIO_free(certificateBio);
    BIO* keyBio =
        BIO_new_mem_buf(identity.privateKeyPem.data(), static_cast<int>(identity.privateKeyPem.size()));
    EVP_PKEY* key = PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr);
    BIO_free(keyBio);
    const bool ok = certificate && key && SSL_CTX_use_certificate(context, certificate) == 1 &&
                    SSL_CTX_use_PrivateKey(context, key) == 1;
    // The context holds its own references, so these are dropped on success too. Both calls accept
    // null, which covers a failed parse.
    X509_free(certificate);
    EVP_PKEY_free(key);
    return ok;
}

}  // namespace CorvaTest

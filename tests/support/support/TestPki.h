#pragma once

#include <string>
#include <vector>

// OpenSSL's context, declared as OpenSSL declares it: its types header also
// names a global `UI`, which would clash with the game's namespaces.
typedef struct ssl_ctx_st SSL_CTX;

namespace CorvaTest {

// The server certificates a loopback TLS server can present.
enum class ServerCertificate {
    Valid,          // localhost / 127.0.0.1 / ::1, issued by the trusted authority
    WrongHostName,  // issued by the trusted authority for another host name only
    Expired,        // localhost, trusted authority, validity ended yesterday
    Untrusted,      // localhost, issued by an authority the client does not know
};

struct TlsIdentity {
    std::string certificatePem;
    std::string privateKeyPem;
};

// A certificate authority and server certificates made at run time with
// OpenSSL (P-256 keys, SHA-256 signatures), kept in memory. Nothing is
// written to disk.
class TestPki {
public:
    TestPki();

    // The authority a test passes to its client as an extra trust anchor.
    [[nodiscard]] const std::string& TrustedCaPem() const noexcept { return trustedCaPem_; }
    [[nodiscard]] const TlsIdentity& Server(ServerCertificate kind) const;
    // A server certificate of the trusted authority for the DNS names asked
    // ("api.intake.test"; also "*.intake.test"), valid from yesterday for 30 days.
    [[nodiscard]] TlsIdentity IssueServer(const std::vector<std::string>& dnsNames) const;

private:
    std::string trustedCaPem_;
    std::string trustedCaKeyPem_;
    TlsIdentity valid_;
    TlsIdentity wrongHostName_;
    TlsIdentity expired_;
    TlsIdentity untrusted_;
};

// Gives a TLS server context `identity`'s certificate and private key; false
// when either does not load or does not fit the context.
[[nodiscard]] bool UseServerIdentity(SSL_CTX* context, const TlsIdentity& identity);

}  // namespace CorvaTest

#pragma once

#include <memory>

namespace Orvex::Net {
class VorlinkComm;
}
namespace Orvex::Qbx {
class IQbxServiceRemoteBackend;
}

namespace Corvalis::States {

// Links the remote wallet backend to the backend connection:
// - every received wallet carrier message (QBX) hands its bytes to
//   ReceiveMessage with its message id and the context string of the request
//   it answers (none when unknown);
// - the backend's send callback wraps its bytes in a new QBX message, sends
//   it with a new context id keeping the given context string for the
//   answer, and returns that id (0 once the connection is gone);
// - a session response carrying wallet bytes hands them to ReceiveMessage in
//   the same way; one without is ignored.
// The listeners take the connection's default lifetime (permanent in the
// game). Borrowed: the wallet backend outlives the connection's deliveries
// (both live in the application container). Main thread; call once.
void ConnectWalletToBackend(const std::shared_ptr<Orvex::Net::VorlinkComm>& comm,
                            Orvex::Qbx::IQbxServiceRemoteBackend& walletBackend);

}  // namespace Corvalis::States

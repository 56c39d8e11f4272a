#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "wallet/QbxResults.h"

namespace google::protobuf {
class Message;
}
namespace Orvex::Net {
class ICommonNetworkComm;
}
namespace Orvex::Qbx {
class IQbxServiceBackend;
}
namespace Platform {
class DiContainer;
}

namespace Corvalis::Views {

// Turns the wallet bytes carried by a backend message into a wallet update:
// the remote wallet backend applies them (message id 0, the context the
// backend connection stored for the request that the carrying message
// answers) and yields the update. Main thread only.
class QbxMessageReceiver {
public:
    // Both borrowed, outliving the receiver; either may be null (no
    // connection: no context; no backend: nothing is received).
    QbxMessageReceiver(Orvex::Net::ICommonNetworkComm* vorlinkComm,
                       Orvex::Qbx::IQbxServiceBackend* qbxServiceBackend);
    // The backend connection (VorlinkComm) and the wallet backend
    // (IQbxServiceBackend) bound in the container, when bound.
    explicit QbxMessageReceiver(Platform::DiContainer& container);
    QbxMessageReceiver(const QbxMessageReceiver&) = delete;
    QbxMessageReceiver& operator=(const QbxMessageReceiver&) = delete;

    // False, with `qbxUpdate` none, for missing or empty bytes and when the
    // wallet backend is not the remote kind (it is not fed by server bytes).
    // Otherwise true, with the remote backend's update (none for a wallet
    // message without a case). Bytes that do not decode raise the backend's
    // QbxMessageParseException and change nothing.
    bool TryReceiveMessage(const std::string& qbxOpaqueData, const google::protobuf::Message& message,
                           std::optional<Orvex::Qbx::QbxUpdate>& qbxUpdate);

    // The message id the received bytes are applied under.
    static constexpr std::uint64_t ReceivedMessageId = 0;

private:
    Orvex::Net::ICommonNetworkComm* vorlinkComm_;
    Orvex::Qbx::IQbxServiceBackend* qbxServiceBackend_;
};

}  // namespace Corvalis::Views

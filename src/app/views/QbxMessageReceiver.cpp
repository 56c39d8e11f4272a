/*
 * Feeds the wallet bytes of a backend message to the remote wallet backend, together with the
 * context looked up from the connection, and passes back the update it returns.
 */
#include "app/views/QbxMessageReceiver.h"

#include "net/backend/VorlinkComm.h"
#include "platform/di/DiContainer.h"
#include "services/game/WalletPayloads.h"
#include "wallet/IQbxServiceBackend.h"
#include "wallet/remote/IQbxServiceRemoteBackend.h"

namespace Corvalis::Views {

QbxMessageReceiver::QbxMessageReceiver(Orvex::Net::ICommonNetworkComm* vorlinkComm,
                                       Orvex::Qbx::IQbxServiceBackend* qbxServiceBackend)
    : vorlinkComm_(vorlinkComm), qbxServiceBackend_(qbxServiceBackend) {}

QbxMessageReceiver::QbxMessageReceiver(Platform::DiContainer& container)
    : QbxMessageReceiver(container.TryResolve<Orvex::Net::VorlinkComm>(),
                         container.TryResolve<Orvex::Qbx::IQbxServiceBackend>()) {}

bool QbxMessageReceiver::TryReceiveMessage(const std::string& qbxOpaqueData,
                                           const google::protobuf::Message& message,
                                           std::optional<Orvex::Qbx::QbxUpdate>& qbxUpdate) {
    // Cleared before anything can fail, so neither a false return nor an exception while decoding
    // leaves the caller holding an earlier update.
    qbxUpdate.reset();
    if (qbxOpaqueData.empty()) return false;
    // A missing connection does not stop the message: the bytes are then applied with a default
    // context. Only a missing remote backend ends the call below.
    const Orvex::Net::MessageContext context =
        vorlinkComm_ != nullptr ? vorlinkComm_->GetContextForMessage(message) : Orvex::Net::MessageContext{};
    Orvex::Qbx::IQbxServiceRemoteBackend* remote = Services::RemoteWalletBackend(qbxServiceBackend_);
    if (remote == nullptr) return false;
    qbxUpdate = remote->ReceiveMessage(ReceivedMessageId, qbxOpaqueData, Services::WalletContext(context));
    return true;
}

}  // namespace Corvalis::Views

/*
 * Narrows a wallet backend to its remote interface and unpacks the type-erased request context
 * into the text that ReceiveMessage takes.
 */
#include "services/game/WalletPayloads.h"

#include <any>

#include "wallet/remote/IQbxServiceRemoteBackend.h"

namespace Corvalis::Services {

Orvex::Qbx::IQbxServiceRemoteBackend* RemoteWalletBackend(Orvex::Qbx::IQbxServiceBackend* backend) {
    return dynamic_cast<Orvex::Qbx::IQbxServiceRemoteBackend*>(backend);
}

Orvex::Qbx::Text WalletContext(const Orvex::Net::MessageContext& context) {
    // The pointer form of any_cast matches the exact stored type and yields null on a mismatch
    // instead of throwing, so each text type needs its own test.
    if (const auto* text = std::any_cast<Orvex::Qbx::Text>(&context)) return *text;
    if (const auto* text = std::any_cast<std::string>(&context)) return *text;
    return std::nullopt;
}

void ApplyWalletBytes(Orvex::Qbx::IQbxServiceBackend* backend, std::uint64_t messageId,
                      const std::string& bytes, const Orvex::Net::MessageContext& context) {
    if (auto* remote = RemoteWalletBackend(backend))
        (void)remote->ReceiveMessage(messageId, bytes, WalletContext(context));
}

}  // namespace Corvalis::Services

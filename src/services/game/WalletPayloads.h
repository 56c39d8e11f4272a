#pragma once

#include <cstdint>
#include <string>

#include "net/backend/MessageContextStore.h"
#include "wallet/IBaseEntity.h"

namespace Orvex::Qbx {
class IQbxServiceBackend;
class IQbxServiceRemoteBackend;
}  // namespace Orvex::Qbx

namespace Corvalis::Services {

// The wallet backend when it is the remote kind, else null.
[[nodiscard]] Orvex::Qbx::IQbxServiceRemoteBackend* RemoteWalletBackend(
    Orvex::Qbx::IQbxServiceBackend* backend);

// The wallet context a request was sent with: a text context as it is, an
// empty or other context as none.
[[nodiscard]] Orvex::Qbx::Text WalletContext(const Orvex::Net::MessageContext& context);

// Hands wallet bytes that came inside another service's answer to the remote
// wallet backend, with the carrying message's id and context. Nothing when
// the backend is not the remote kind.
void ApplyWalletBytes(Orvex::Qbx::IQbxServiceBackend* backend, std::uint64_t messageId,
                      const std::string& bytes, const Orvex::Net::MessageContext& context);

}  // namespace Corvalis::Services

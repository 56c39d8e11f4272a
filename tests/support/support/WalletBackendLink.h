#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "net/backend/NetworkExtension.h"
#include "net/backend/VorlinkComm.h"
#include "vorlink_user.pb.h"
#include "wallet/remote/IQbxServiceRemoteBackend.h"

namespace CorvaTest {

// The context string a wallet request went out with; none when it had none.
inline Orvex::Qbx::Text WalletContextOf(const Orvex::Net::MessageContext& context) {
    if (!context.has_value()) return std::nullopt;
    return std::any_cast<std::string>(context);
}

// Links `remote` to `comm` as the game's start-up links its wallet backend to
// the backend connection, for the tests of the libraries below the
// application: every QBX message, and every session response that carries
// wallet bytes, reaches ReceiveMessage with its id and the context of the
// request it answers; the backend's sends go out as QBX messages with their
// context kept for the answer (0 once the connection is gone). `onContext`,
// when set, sees each QBX message's context first. `remote` outlives the
// connection's deliveries. Main thread.
inline void LinkWalletBackend(const std::shared_ptr<Orvex::Net::VorlinkComm>& comm,
                              Orvex::Qbx::IQbxServiceRemoteBackend& remote,
                              std::function<void(const Orvex::Qbx::Text&)> onContext = nullptr) {
    namespace user = vorlink::user_proto;
    std::weak_ptr<Orvex::Net::VorlinkComm> weak = comm;
    Orvex::Qbx::IQbxServiceRemoteBackend* backend = &remote;
    (void)comm
        ->CreateMessageListener<user::QBX>([weak, backend, onContext = std::move(onContext)](
                                               const user::QBX& message, Orvex::Net::MessageId id) {
            const Orvex::Qbx::Text context = WalletContextOf(weak.lock()->GetContextForMessage(message));
            if (onContext) onContext(context);
            (void)backend->ReceiveMessage(id, message.qbx_opaque_data(), context);
        })
        .Register();
    (void)comm
        ->CreateMessageListener<user::CreateSessionResponse>(
            [weak, backend](const user::CreateSessionResponse& response, Orvex::Net::MessageId id) {
                if (response.qbx_opaque_data().empty()) return;
                (void)backend->ReceiveMessage(id, response.qbx_opaque_data(),
                                              WalletContextOf(weak.lock()->GetContextForMessage(response)));
            })
        .Register();
    remote.SetSendMessageCallback(
        [weak](const std::string& bytes, const Orvex::Qbx::Text& context) -> std::uint64_t {
            std::shared_ptr<Orvex::Net::VorlinkComm> connection = weak.lock();
            if (connection == nullptr) return 0;
            user::QBX message;
            message.set_qbx_opaque_data(bytes);
            Orvex::Net::SendOperation operation =
                connection->CreateSendOperation(Orvex::Net::Object::Make(message));
            Orvex::Net::MessageContext kept;
            if (context.has_value()) kept = *context;
            return Orvex::Net::NetworkExtension::Send(operation, std::move(kept))->AssignedId();
        });
}

}  // namespace CorvaTest

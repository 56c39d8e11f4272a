/*
 * Joins the wallet and the connection in both directions, with two listeners for incoming bytes
 * and one callback for outgoing ones. The context string given on sending is kept with the send
 * operation, and the listeners look it up again from the answering message, so the wallet can
 * match an answer to its request.
 */
#include "app/states/startup/WalletBackendLink.h"

#include <string>

#include "net/backend/NetworkExtension.h"
#include "net/backend/VorlinkComm.h"
#include "services/game/WalletPayloads.h"
#include "vorlink_user.pb.h"
#include "wallet/remote/IQbxServiceRemoteBackend.h"

namespace Corvalis::States {

namespace user = vorlink::user_proto;

void ConnectWalletToBackend(const std::shared_ptr<Orvex::Net::VorlinkComm>& comm,
                            Orvex::Qbx::IQbxServiceRemoteBackend& walletBackend) {
    // Strong copies inside the callbacks would prolong the connection's life for as long as the
    // callbacks are kept; each callback locks this one when it runs.
    std::weak_ptr<Orvex::Net::VorlinkComm> weak = comm;
    Orvex::Qbx::IQbxServiceRemoteBackend* backend = &walletBackend;
    (void)comm
        ->CreateMessageListener<user::QBX>(
            [weak, backend](const user::QBX& message, Orvex::Net::MessageId id) {
                auto connection = weak.lock();
                // A missing connection costs only the context: the bytes still go to the wallet.
                Orvex::Qbx::Text context =
                    connection != nullptr ? Services::WalletContext(connection->GetContextForMessage(message))
                                          : std::nullopt;
                (void)backend->ReceiveMessage(id, message.qbx_opaque_data(), context);
            })
        .Register();
    backend->SetSendMessageCallback(
        [weak](const std::string& bytes, const Orvex::Qbx::Text& context) -> std::uint64_t {
            auto connection = weak.lock();
            // Leaves before a message is built, so nothing is sent.
            if (connection == nullptr) return 0;
            user::QBX message;
            message.set_qbx_opaque_data(bytes);
            Orvex::Net::SendOperation operation =
                connection->CreateSendOperation(Orvex::Net::Object::Make(message));
            Orvex::Net::MessageContext kept;
            // Without a context string the message still goes out, with a default-constructed
            // context.
            if (context.has_value()) kept = *context;
            return Orvex::Net::NetworkExtension::Send(operation, std::move(kept))->AssignedId();
        });
    (void)comm
        ->CreateMessageListener<user::CreateSessionResponse>(
            [weak, backend](const user::CreateSessionResponse& response, Orvex::Net::MessageId id) {
                if (response.qbx_opaque_data().empty()) return;
                auto connection = weak.lock();
                Orvex::Qbx::Text context =
                    connection != nullptr
                        ? Services::WalletContext(connection->GetContextForMessage(response))
                        : std::nullopt;
                (void)backend->ReceiveMessage(id, response.qbx_opaque_data(), context);
            })
        .Register();
}

}  // namespace Corvalis::States

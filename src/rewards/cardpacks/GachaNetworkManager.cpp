/*
 * Packs card-pack requests as opaque bytes inside a user::Gacha carrier and decodes the carriers
 * that come back. An answer has two ways out: the listener set up in the constructor passes it to
 * DispatchCarrier, which raises the event of its case, while Send returns the reply to the
 * coroutine awaiting it. Both decode through ParseServerResponse, but bytes that do not parse are
 * logged on the listener side and thrown to the awaiting caller on the request side. Listener
 * handles gather in listeners_ until destruction.
 */
#include "rewards/cardpacks/GachaNetworkManager.h"

#include <exception>
#include <limits>
#include <utility>

#include "net/backend/VorlinkComm.h"
#include "net/comm/MessagesListenerHandle.h"
#include "platform/log/Log.h"

namespace Orvex::Gacha {

namespace user = vorlink::user_proto;
namespace proto = zr_gacha::proto;

GachaNetworkManager::GachaNetworkManager(std::shared_ptr<Net::VorlinkComm> vorlinkComm)
    : vorlinkComm_(std::move(vorlinkComm)) {
    // Tests the member because the parameter has already been moved from, and does so before the
    // first use of the connection.
    if (!vorlinkComm_) throw Platform::ArgumentNullException("vorlinkComm");
    listeners_.push_back(
        vorlinkComm_
            ->CreateMessageListener<user::Gacha>([this, alive = std::weak_ptr<int>(alive_)](
                                                     const user::Gacha& carrier, Net::MessageId messageId) {
                // The callback holds a raw this, so the token is tested before any member is
                // touched; a callback that runs after alive_ is gone does nothing.
                if (alive.expired()) return;
                try {
                    DispatchCarrier(carrier, messageId);
                } catch (const GachaParseException& error) {
                    // One malformed carrier is logged and dropped, and the listener stays
                    // registered for the next. Other exception types pass through.
                    Platform::Log::Error(std::string("[GachaNetworkManager] ") + error.what());
                }
            })
            .OverrideDefaultCallbackLifetimeBehaviour(Net::CallbackLifetimeBehaviour::Permanent)
            .Register());
}

GachaNetworkManager::~GachaNetworkManager() {
    for (const auto& listener : listeners_) {
        if (listener) listener->Unregister();
    }
}

// Each call adds a further listener; earlier ones stay registered until destruction. An empty
// callback is accepted and skipped when a response arrives.
void GachaNetworkManager::RegisterForCreateSession(CreateSessionCallback callback) {
    std::weak_ptr<int> alive = alive_;
    listeners_.push_back(
        vorlinkComm_
            ->CreateMessageListener<user::CreateSessionResponse>(
                [alive, callback = std::move(callback)](const user::CreateSessionResponse& response) {
                    if (!alive.expired() && callback) callback(response);
                })
            .OverrideDefaultCallbackLifetimeBehaviour(Net::CallbackLifetimeBehaviour::Permanent)
            .Register());
}

user::Gacha GachaNetworkManager::WrapClientRequest(const proto::client_request& request) {
    user::Gacha carrier;
    carrier.set_gacha_opaque_data(request.SerializeAsString());
    return carrier;
}

proto::server_response GachaNetworkManager::ParseServerResponse(const user::Gacha& carrier) {
    const std::string& bytes = carrier.gacha_opaque_data();
    proto::server_response response;
    // ParseFromArray takes an int length, so a size above that range is rejected before the cast
    // could change its value.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) ||
        !response.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) {
        throw GachaParseException("A card-pack carrier does not hold a server_response (" +
                                  std::to_string(bytes.size()) + " bytes).");
    }
    return response;
}

// Results are filtered unevenly: unlock, break-lock and product-open answers are raised whatever
// their result, so their handlers must check it, while slot opens and slot lists are raised on
// success only. The opening answers also carry the message id.
void GachaNetworkManager::DispatchCarrier(const user::Gacha& carrier, std::uint64_t messageId) {
    const proto::server_response response = ParseServerResponse(carrier);
    switch (response.response_case()) {
        case proto::server_response::kSlotChestUnlockResponseData:
            OnChestUnlockResponseReceived.Raise(response.slot_chest_unlock_response_data());
            break;
        case proto::server_response::kSlotChestBreakLockResponseData:
            OnChestBreakLockResponseReceived.Raise(response.slot_chest_break_lock_response_data(), messageId);
            break;
        case proto::server_response::kSlotChestOpenResponseData: {
            const auto& open = response.slot_chest_open_response_data();
            // A refused slot open raises no event; the caller of SendOpenRequest still receives it
            // as the return value.
            if (open.open_response().result() != proto::chest_open_response::success) break;
            OnChestOpenResponseReceived.Raise(open, messageId);
            break;
        }
        case proto::server_response::kProductChestOpenResponseData:
            OnProductChestOpenResponseReceived.Raise(response.product_chest_open_response_data(), messageId);
            break;
        case proto::server_response::kGetSlotsResponseData: {
            const auto& slots = response.get_slots_response_data();
            if (slots.result() != proto::get_slots_response::success) break;
            if (!slots.has_slots()) {
                Platform::Log::Warning(
                    "[GachaNetworkManager] A successful slot list without slots; ignored.");
                break;
            }
            OnGetSlotsResponseReceived.Raise(slots.slots());
            break;
        }
        // Reached when the payload parses but sets no known case, for instance a field number this
        // schema lacks; it is ignored without a log entry.
        case proto::server_response::RESPONSE_NOT_SET:
            break;
    }
}

// The request is taken by value so that the coroutine owns it. None means the connection gave no
// reply; a reply that does not parse throws GachaParseException out of the await.
Platform::Task<std::optional<proto::server_response>> GachaNetworkManager::Send(
    proto::client_request request) {
    Platform::Task<std::shared_ptr<const user::Gacha>> sent =
        vorlinkComm_->SendRequestAsync<user::Gacha>(Net::Object::Make(WrapClientRequest(request)));
    std::shared_ptr<const user::Gacha> reply = co_await sent;
    if (!reply) co_return std::nullopt;
    co_return ParseServerResponse(*reply);
}

// Returns the raw carrier without decoding it or checking the result; the decoded slots are
// delivered through OnGetSlotsResponseReceived.
Platform::Task<std::shared_ptr<const user::Gacha>> GachaNetworkManager::SendGetSlotsRequest() {
    proto::client_request request;
    request.mutable_get_slots_request_data()->set_group(VictoryPackGroupName);
    return vorlinkComm_->SendRequestAsync<user::Gacha>(Net::Object::Make(WrapClientRequest(request)));
}

Platform::Task<std::optional<proto::slot_chest_unlock_response>> GachaNetworkManager::SendUnlockRequest(
    std::uint32_t slotIndex) {
    proto::client_request request;
    auto* unlock = request.mutable_slot_chest_unlock_request_data();
    unlock->set_index(slotIndex);
    unlock->set_group(VictoryPackGroupName);
    Platform::Task<std::optional<proto::server_response>> sent = Send(std::move(request));
    std::optional<proto::server_response> response = co_await sent;
    // None covers both no reply and a reply of another case. A returned value may still be a
    // refusal, since the result is not examined here; the other typed senders below work the same
    // way.
    if (!response || !response->has_slot_chest_unlock_response_data()) co_return std::nullopt;
    co_return response->slot_chest_unlock_response_data();
}

Platform::Task<std::optional<proto::slot_chest_open_response>> GachaNetworkManager::SendOpenRequest(
    std::uint32_t slotIndex) {
    proto::client_request request;
    auto* open = request.mutable_slot_chest_open_request_data();
    open->set_index(slotIndex);
    open->set_group(VictoryPackGroupName);
    Platform::Task<std::optional<proto::server_response>> sent = Send(std::move(request));
    std::optional<proto::server_response> response = co_await sent;
    if (!response || !response->has_slot_chest_open_response_data()) co_return std::nullopt;
    co_return response->slot_chest_open_response_data();
}

Platform::Task<std::optional<proto::slot_chest_break_lock_response>>
GachaNetworkManager::SendBreakLockRequest(std::uint32_t slotIndex) {
    proto::client_request request;
    auto* breakLock = request.mutable_slot_chest_break_lock_request_data();
    breakLock->set_index(slotIndex);
    breakLock->set_group(VictoryPackGroupName);
    Platform::Task<std::optional<proto::server_response>> sent = Send(std::move(request));
    std::optional<proto::server_response> response = co_await sent;
    if (!response || !response->has_slot_chest_break_lock_response_data()) co_return std::nullopt;
    co_return response->slot_chest_break_lock_response_data();
}

Platform::Task<std::optional<proto::product_chest_open_response>>
GachaNetworkManager::SendProductChestOpenRequest(std::string productId) {
    proto::client_request request;
    // Product openings are addressed by product id alone, with no slot index or group.
    request.mutable_product_chest_open_request_data()->set_product_id(std::move(productId));
    Platform::Task<std::optional<proto::server_response>> sent = Send(std::move(request));
    std::optional<proto::server_response> response = co_await sent;
    if (!response || !response->has_product_chest_open_response_data()) co_return std::nullopt;
    co_return response->product_chest_open_response_data();
}

}  // namespace Orvex::Gacha

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/tasks/Task.h"
#include "platform/util/EventSource.h"
#include "vorlink_user.pb.h"
#include "zr_gacha_protocol_v3/src/zr_gacha.pb.h"

namespace Orvex::Net {
class VorlinkComm;
class MessagesListenerHandle;
}  // namespace Orvex::Net

namespace Orvex::Gacha {

// Bytes that are not a message of the expected class.
class GachaParseException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The card-pack service's requests and reply dispatch over the backend
// connection. Every request is a client_request carried as the
// gacha_opaque_data of a Vorlink.UserProto.Gacha in field 103 of the
// envelope; every slot request names the group "victory".
//
// Requests complete with the next card-pack carrier received after the send,
// whatever request it answers, or with nothing (no session, send failed,
// connection closed). There is no time-out and no retry. The typed requests
// give the case of their own kind, or nothing when the carrier holds another
// one; carrier bytes that do not parse fault the task with
// GachaParseException.
//
// Dispatch: the carrier listener, registered at construction for the life of
// this object (permanent: it survives reconnections), parses every carrier
// and raises the matching reply event: a get-slots or slot-open reply only
// when its result is success, the other three whatever their result. A
// carrier that does not parse is logged and dropped.
//
// Main thread only: the connection delivers listener calls and completions
// there. The connection is shared; the events' subscribers keep their
// subscriptions and must not outlive what they reach.
class GachaNetworkManager {
public:
    static constexpr const char* VictoryPackGroupName = "victory";
    using CreateSessionCallback = std::function<void(const vorlink::user_proto::CreateSessionResponse&)>;

    explicit GachaNetworkManager(std::shared_ptr<Net::VorlinkComm> vorlinkComm);
    ~GachaNetworkManager();
    GachaNetworkManager(const GachaNetworkManager&) = delete;
    GachaNetworkManager& operator=(const GachaNetworkManager&) = delete;

    // Adds a permanent listener for the session response.
    void RegisterForCreateSession(CreateSessionCallback callback);

    // The raw reply: the next card-pack carrier, or null.
    [[nodiscard]] Platform::Task<std::shared_ptr<const vorlink::user_proto::Gacha>> SendGetSlotsRequest();
    [[nodiscard]] Platform::Task<std::optional<zr_gacha::proto::slot_chest_unlock_response>>
    SendUnlockRequest(std::uint32_t slotIndex);
    [[nodiscard]] Platform::Task<std::optional<zr_gacha::proto::slot_chest_open_response>> SendOpenRequest(
        std::uint32_t slotIndex);
    [[nodiscard]] Platform::Task<std::optional<zr_gacha::proto::slot_chest_break_lock_response>>
    SendBreakLockRequest(std::uint32_t slotIndex);
    [[nodiscard]] Platform::Task<std::optional<zr_gacha::proto::product_chest_open_response>>
    SendProductChestOpenRequest(std::string productId);

    // The carrier listener's work, as it runs for every received carrier.
    // Throws GachaParseException for bytes that do not parse (the listener
    // logs and drops them).
    void DispatchCarrier(const vorlink::user_proto::Gacha& carrier, std::uint64_t messageId);

    // The carrier that holds `request`, as the client sends it.
    [[nodiscard]] static vorlink::user_proto::Gacha WrapClientRequest(
        const zr_gacha::proto::client_request& request);
    // Parses a carrier's bytes as a server_response; GachaParseException when
    // they do not parse.
    [[nodiscard]] static zr_gacha::proto::server_response ParseServerResponse(
        const vorlink::user_proto::Gacha& carrier);

    Platform::EventSource<const zr_gacha::proto::chest_slots&> OnGetSlotsResponseReceived;
    Platform::EventSource<const zr_gacha::proto::slot_chest_unlock_response&> OnChestUnlockResponseReceived;
    Platform::EventSource<const zr_gacha::proto::slot_chest_open_response&, std::uint64_t>
        OnChestOpenResponseReceived;
    Platform::EventSource<const zr_gacha::proto::slot_chest_break_lock_response&, std::uint64_t>
        OnChestBreakLockResponseReceived;
    Platform::EventSource<const zr_gacha::proto::product_chest_open_response&, std::uint64_t>
        OnProductChestOpenResponseReceived;

private:
    [[nodiscard]] Platform::Task<std::optional<zr_gacha::proto::server_response>> Send(
        zr_gacha::proto::client_request request);

    std::shared_ptr<Net::VorlinkComm> vorlinkComm_;
    std::vector<std::shared_ptr<Net::MessagesListenerHandle>> listeners_;
    // A listener call queued to the main thread may run after this object
    // is gone: the listeners reach it through this token, weakly.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace Orvex::Gacha

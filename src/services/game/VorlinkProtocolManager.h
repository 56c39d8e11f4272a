#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "brelmont_network_protocol_extensions/src/brelmont_vorlink_user.pb.h"
#include "characters/CharacterServices.h"
#include "net/backend/VorlinkComm.h"
#include "platform/tasks/Task.h"
#include "services/Base64.h"
#include "services/UserSettingsData.h"
#include "services/game/GameServiceSeams.h"
#include "vorlink_user.pb.h"

namespace Orvex::Qbx {
class IQbxServiceBackend;
}

namespace Corvalis::Services {

// Level-up rewards handed in by the level-up flow: the id of the message
// that carried them, the wallet carriers and the wallet context.
struct LevelUpRewardsData {
    std::uint64_t MessageId = 0;
    std::vector<vorlink::user_proto::QBX> Rewards;
    std::string Context;
};

// What the game's requests reach besides the comm; each is borrowed, may be
// null and outlives the manager.
struct VorlinkProtocolServices {
    ICardPackRewardParser* CardPacks = nullptr;
    IPrizeRoadPoints* PrizeRoad = nullptr;
    // Whether the card-pack feature switch is on; empty: the remote feature
    // switch of the card packs.
    std::function<bool()> IsCardPackFeatureActive;
};

// The game's request-and-answer exchanges with the user service besides
// matchmaking. Each awaits its answer (none: the send failed or the
// connection closed first) and applies what it carries, in this order:
// profile-update event, wallet bytes (to the remote wallet backend only, with
// the reply id and the comm's context for the answer), then the exchange's own
// event. Errors raised while sending or applying reach the caller.
//
// Main thread; the comm completes the answers there. The comm and the wallet
// backend are borrowed and outlive the manager.
class VorlinkProtocolManager final : public IUserSettingsRequests, public Characters::IUpgradeRequests {
public:
    static constexpr const char* PowerSlotNamespace = "settings";

    VorlinkProtocolManager(std::shared_ptr<Orvex::Net::VorlinkComm> vorlinkComm,
                           Orvex::Qbx::IQbxServiceBackend* qbxServiceBackend,
                           VorlinkProtocolServices services = {});

    // With reply-id matching. Only with the remote wallet backend is anything
    // applied: a success with wallet bytes publishes its progression (when
    // any) then applies the bytes; a failure applies its wallet bytes. None
    // without the remote backend.
    [[nodiscard]] Platform::Task<std::optional<vorlink::user_proto::UpgradeProductResponse>>
    SendUpgradeProductRequest(const std::string& productId) override;

    // SendCollectBotMatchRewardRequest; a failure is logged at error level and
    // passed on unchanged.
    [[nodiscard]] Platform::Task<
        std::shared_ptr<const brelmont::vorlink::user_proto::CollectBotMatchRewardResponse>>
    TryToClaimRewardToken(brelmont::vorlink::user_proto::CollectBotMatchRewardRequest request);
    // With reply-id matching. A success publishes, in order, the profile
    // update (from a match reward), the wallet bytes, then
    // Network.OnMatchRewardCollectedEvent (delta XP, card-pack reward when the
    // switch is on, prize-road points, the token as Base64). The server has
    // paid a success, so a part of it that cannot be applied (bytes that do
    // not decode) is logged at error level and skipped, and the rest is still
    // applied and announced. Retry and failure answers are returned without
    // side effects.
    [[nodiscard]] Platform::Task<
        std::shared_ptr<const brelmont::vorlink::user_proto::CollectBotMatchRewardResponse>>
    SendCollectBotMatchRewardRequest(brelmont::vorlink::user_proto::CollectBotMatchRewardRequest request);

    // Reads again from the server what a paid bot-match reward changed, for
    // a claim answered as already collected (the payment's own answer never
    // arrived): asks the remote wallet backend for the wallet's state, marks
    // the prize road's held points stale, then awaits the profile request
    // (experience and level, published as a profile update). The wallet
    // state goes out first on the same connection, so its answer is applied
    // before the profile's completes this task. Completes without throwing;
    // a profile request that fails is logged.
    [[nodiscard]] Platform::Task<void> ReadPaidRecordsAgain();

    // Plain request; an answer publishes a profile update of its settings namespace.
    [[nodiscard]] Platform::Task<std::shared_ptr<const vorlink::user_proto::UpdateUserSettingsResponse>>
    SendUpdateUserSettingsRequest(std::vector<vorlink::user_proto::KV> settings);
    // The settings sender of the records: sends without awaiting the answer.
    void SendUpdateUserSettingsRequest(vorlink::user_proto::UpdateUserSettingsRequest request) override;
    // "power_slot_<i>" = powerSlots[i] in the settings namespace.
    [[nodiscard]] Platform::Task<std::shared_ptr<const vorlink::user_proto::UpdateUserSettingsResponse>>
    SendUpdateUserSettingsRequestPowerSlots(const std::vector<std::string>& powerSlots);

    // Plain request for the signed-in user's profile. A success renames the
    // stored user record and sets its payer flag, then publishes the profile.
    [[nodiscard]] Platform::Task<std::shared_ptr<const vorlink::user_proto::GetUserProfileResponse>>
    SendGetUserProfileRequest();

    // Each reward's wallet bytes, in order, to the remote wallet backend.
    void UpdateQbx(const LevelUpRewardsData& levelUpRewards);

    // The prize-road points of a collected reward (0 when it carries none).
    [[nodiscard]] std::uint32_t ParsePrizeRoadMessage(
        const brelmont::vorlink::user_proto::CollectBotMatchRewardResponse& response) const;

private:
    [[nodiscard]] bool IsCardPackFeatureActive() const;

    std::shared_ptr<Orvex::Net::VorlinkComm> vorlinkComm_;
    Orvex::Qbx::IQbxServiceBackend* qbxServiceBackend_;
    VorlinkProtocolServices services_;
};

}  // namespace Corvalis::Services

/*
 * Sends the game's requests to the user service and turns the answers into profile events, wallet
 * updates and reward events. An exchange builds its message, awaits the answer through the comm
 * and then applies the parts it carries, with shared helpers decoding progressions and handing
 * over wallet bytes. Answers may be null, which means that none arrived, and are then returned
 * without effects. Collected rewards are applied part by part so that one bad part does not block
 * the others, while the remaining exchanges let errors travel to the caller unless they catch them
 * explicitly.
 */
#include "services/game/VorlinkProtocolManager.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/persistence/UserService.h"
#include "platform/log/Log.h"
#include "services/UserProfileData.h"
#include "services/game/WalletPayloads.h"
#include "tables/Feature.h"
#include "tables/KillSwitchChecker.h"
#include "wallet/IQbxServiceBackend.h"

namespace Corvalis::Services {

namespace {

namespace user = vorlink::user_proto;
namespace game = brelmont::vorlink::user_proto;
using Orvex::Core::GlobalEventDispatcher;
namespace Network = Orvex::Corvalis::Events::Network;

// Throws instead of returning a partly filled message, so a damaged update is never published.
// Empty bytes are no decoding error for protobuf, which is why callers test for them first.
[[nodiscard]] user::UserProgressionUpdate DecodeProgression(const std::string& bytes) {
    user::UserProgressionUpdate update;
    if (!update.ParseFromString(bytes)) throw std::runtime_error("A user progression update does not decode");
    return update;
}

// Publishes the profile of a progression update and gives it back.
std::shared_ptr<const UserProfileData> PublishProgression(const std::string& progressionBytes,
                                                          bool isFromMatchReward) {
    // Decoding comes before anything is published, so a failure leaves subscribers untouched. The
    // event and the caller share one immutable profile.
    const user::UserProgressionUpdate update = DecodeProgression(progressionBytes);
    auto profile = std::make_shared<const UserProfileData>(update.user_profile_update());
    GlobalEventDispatcher::Publish(Network::OnUserProfileUpdateEvent(profile, isFromMatchReward));
    return profile;
}

}  // namespace

// The comm must not be null, since the requests use it unchecked; the wallet backend may be.
VorlinkProtocolManager::VorlinkProtocolManager(std::shared_ptr<Orvex::Net::VorlinkComm> vorlinkComm,
                                               Orvex::Qbx::IQbxServiceBackend* qbxServiceBackend,
                                               VorlinkProtocolServices services)
    : vorlinkComm_(std::move(vorlinkComm)),
      qbxServiceBackend_(qbxServiceBackend),
      services_(std::move(services)) {}

bool VorlinkProtocolManager::IsCardPackFeatureActive() const {
    // An injected switch takes precedence over the remote one. An empty std::function tests as
    // false and selects the remote switch.
    if (services_.IsCardPackFeatureActive) return services_.IsCardPackFeatureActive();
    return Corvalis::Configuration::KillSwitchChecker::IsFeatureActive(
        Corvalis::Configuration::Feature::Gacha());
}

Platform::Task<std::optional<user::UpgradeProductResponse>> VorlinkProtocolManager::SendUpgradeProductRequest(
    const std::string& productId) {
    user::UpgradeProductRequest request;
    request.set_product_id(productId);
    // Passed along with the request and read only after the await. It ties the wallet bytes to the
    // reply that carried them.
    Orvex::Net::MessageId replyId = 0;
    Platform::Task<std::shared_ptr<const user::UpgradeProductResponse>> sent =
        vorlinkComm_->SendRequestWithReplyIdAsync<user::UpgradeProductResponse>(
            Orvex::Net::Object::Make(request), replyId);
    std::shared_ptr<const user::UpgradeProductResponse> answer = co_await sent;
    // An empty result covers two cases: no answer arrived, or there is no remote wallet backend.
    // In the second the server may well have answered, so a caller can't take it as a refusal.
    if (!answer || RemoteWalletBackend(qbxServiceBackend_) == nullptr) co_return std::nullopt;
    const Orvex::Net::MessageContext context = vorlinkComm_->GetContextForMessage(*answer);
    if (answer->has_success()) {
        const auto& success = answer->success();
        // The wallet bytes decide: a success that has a progression but no wallet bytes publishes
        // nothing. With both, the profile goes out before the wallet changes.
        if (!success.qbx_opaque_data().empty()) {
            if (!success.user_progression().empty())
                (void)PublishProgression(success.user_progression(), false);
            ApplyWalletBytes(qbxServiceBackend_, replyId, success.qbx_opaque_data(), context);
        }
    } else if (answer->has_failure() && !answer->failure().qbx_opaque_data().empty()) {
        // A refused upgrade can bring wallet bytes as well, and they are applied just like those
        // of a success.
        ApplyWalletBytes(qbxServiceBackend_, replyId, answer->failure().qbx_opaque_data(), context);
    }
    co_return *answer;
}

Platform::Task<std::shared_ptr<const game::CollectBotMatchRewardResponse>>
VorlinkProtocolManager::TryToClaimRewardToken(game::CollectBotMatchRewardRequest request) {
    // The exception is kept and thrown again after the handler, so the caller receives the same
    // one. Types not derived from std::exception pass straight through without a log entry.
    std::exception_ptr failure;
    std::shared_ptr<const game::CollectBotMatchRewardResponse> answer;
    try {
        Platform::Task<std::shared_ptr<const game::CollectBotMatchRewardResponse>> sent =
            SendCollectBotMatchRewardRequest(std::move(request));
        answer = co_await sent;
    } catch (const std::exception& error) {
        Platform::Log::Error(std::string("[VorlinkProtocolManager] Reward claim failed: ") + error.what());
        failure = std::current_exception();
    }
    if (failure) std::rethrow_exception(failure);
    co_return answer;
}

Platform::Task<std::shared_ptr<const game::CollectBotMatchRewardResponse>>
VorlinkProtocolManager::SendCollectBotMatchRewardRequest(game::CollectBotMatchRewardRequest request) {
    // Copied first, because the request is moved into the message below and the token is needed
    // again for the event.
    const std::string token = request.reward_token();
    Orvex::Net::MessageId replyId = 0;
    Platform::Task<std::shared_ptr<const game::CollectBotMatchRewardResponse>> sent =
        vorlinkComm_->SendRequestWithReplyIdAsync<game::CollectBotMatchRewardResponse>(
            Orvex::Net::Object::Make(std::move(request)), replyId);
    std::shared_ptr<const game::CollectBotMatchRewardResponse> answer = co_await sent;
    // No answer, a retry and a failure all leave here, before the wallet, the profile or the event
    // is touched.
    if (!answer || !answer->has_success()) co_return answer;
    const auto& success = answer->success();
    // The server has paid: each part that cannot be applied is logged and
    // skipped, so that the rest still reaches the player and the claim
    // settles as collected.
    const auto applyPart = [](const char* part, const auto& apply) {
        try {
            apply();
        } catch (const std::exception& error) {
            Platform::Log::Error(std::string("[VorlinkProtocolManager] Skipped the collected reward's ") +
                                 part + ": " + error.what());
        }
    };
    // Starts with its default values; a part that is missing or skipped leaves its field at the
    // default, and the event still goes out.
    Network::OnMatchRewardCollectedEvent collected;
    if (!success.user_progression().empty()) {
        applyPart("progression", [&] {
            // The profile is published before the delta is read from it. If publishing throws,
            // DeltaXp keeps its default.
            collected.DeltaXp =
                PublishProgression(success.user_progression(), true)->ProgressionDelta.DeltaXp;
        });
    }
    if (!success.qbx_opaque_data().empty()) {
        applyPart("wallet update", [&] {
            ApplyWalletBytes(qbxServiceBackend_, replyId, success.qbx_opaque_data(),
                             vorlinkComm_->GetContextForMessage(*answer));
        });
    }
    // Needs both the switch and a parser. The reward is handed over without a presence check; when
    // the server set none, protobuf supplies the field's default value.
    if (IsCardPackFeatureActive() && services_.CardPacks != nullptr) {
        applyPart("card pack", [&] {
            collected.GachaMatchReward = services_.CardPacks->ParseMatchReward(success.gacha_reward());
        });
    }
    applyPart("prize-road points", [&] { collected.PrizeRoadPoints = ParsePrizeRoadMessage(*answer); });
    collected.RewardToken = ToBase64(token);
    // Published last and outside applyPart: subscribers find the profile and wallet parts already
    // handled, and an exception from publishing reaches the caller.
    GlobalEventDispatcher::Publish(collected);
    co_return answer;
}

// The wallet request and the stale mark come before the await, so a failing profile request can't
// prevent them. Both collaborators are optional and skipped when null.
Platform::Task<void> VorlinkProtocolManager::ReadPaidRecordsAgain() {
    if (qbxServiceBackend_ != nullptr) qbxServiceBackend_->RequestWalletState();
    if (services_.PrizeRoad != nullptr) services_.PrizeRoad->MarkPointsStale();
    try {
        Platform::Task<std::shared_ptr<const user::GetUserProfileResponse>> profile =
            SendGetUserProfileRequest();
        // The result is not needed, as SendGetUserProfileRequest stores and publishes the profile
        // itself. A null or unsuccessful answer raises nothing and so is not logged here.
        co_await profile;
    } catch (const std::exception& error) {
        Platform::Log::Error(std::string("[VorlinkProtocolManager] The profile was not read again: ") +
                             error.what());
    }
}

// Returns 0 for an answer that is no success, for one without prize-road bytes and when no
// prize-road service is set, so 0 does not tell these apart.
std::uint32_t VorlinkProtocolManager::ParsePrizeRoadMessage(
    const game::CollectBotMatchRewardResponse& response) const {
    if (!response.has_success() || response.success().prize_road_opaque_data().empty()) return 0;
    if (services_.PrizeRoad == nullptr) return 0;
    return services_.PrizeRoad->ReceiveAddPointsMessage(response.success().prize_road_opaque_data());
}

// Takes the settings by value, so the coroutine owns them and the caller's list may go away while
// the answer is pending.
Platform::Task<std::shared_ptr<const user::UpdateUserSettingsResponse>>
VorlinkProtocolManager::SendUpdateUserSettingsRequest(std::vector<user::KV> settings) {
    user::UpdateUserSettingsRequest request;
    for (user::KV& entry : settings) *request.add_settings_updates() = std::move(entry);
    Platform::Task<std::shared_ptr<const user::UpdateUserSettingsResponse>> sent =
        vorlinkComm_->SendRequestAsync<user::UpdateUserSettingsResponse>(
            Orvex::Net::Object::Make(std::move(request)));
    std::shared_ptr<const user::UpdateUserSettingsResponse> answer = co_await sent;
    if (answer) {
        // The event is built from the server's answer, not from the settings sent, so subscribers
        // see what the server reported. Without an answer nothing is published.
        GlobalEventDispatcher::Publish(
            Network::OnUserProfileUpdateEvent(std::make_shared<const UserProfileData>(*answer), false));
    }
    co_return answer;
}

void VorlinkProtocolManager::SendUpdateUserSettingsRequest(user::UpdateUserSettingsRequest request) {
    // Copying into a vector selects the awaiting overload, which does the sending and publishes
    // the answer later. Its task is dropped, so this caller learns nothing of the outcome.
    std::vector<user::KV> settings(request.settings_updates().begin(), request.settings_updates().end());
    (void)SendUpdateUserSettingsRequest(std::move(settings));
}

// A plain function, not a coroutine: powerSlots is read completely before it returns, so the
// reference need not outlive the call. The slots {"a", "b"} become power_slot_0 = a and
// power_slot_1 = b.
Platform::Task<std::shared_ptr<const user::UpdateUserSettingsResponse>>
VorlinkProtocolManager::SendUpdateUserSettingsRequestPowerSlots(const std::vector<std::string>& powerSlots) {
    UserProfileData::KVList list;
    UserProfileData::AppendPowerSlots(powerSlots, list);
    return SendUpdateUserSettingsRequest(std::vector<user::KV>(list.begin(), list.end()));
}

Platform::Task<std::shared_ptr<const user::GetUserProfileResponse>>
VorlinkProtocolManager::SendGetUserProfileRequest() {
    user::GetUserProfileRequest request;
    // Without a stored record the id stays unset; a record lacking an id sends an empty one.
    if (const Orvex::User::UserRecord record = Orvex::User::UserService::GetUserData()) {
        request.set_user_id(record->UserId.value_or(""));
    }
    Platform::Task<std::shared_ptr<const user::GetUserProfileResponse>> sent =
        vorlinkComm_->SendRequestAsync<user::GetUserProfileResponse>(
            Orvex::Net::Object::Make(std::move(request)));
    std::shared_ptr<const user::GetUserProfileResponse> answer = co_await sent;
    if (answer && answer->has_success()) {
        const user::UserProfile& profile = answer->success();
        // Read again after the await, since the record may have been replaced while the answer was
        // pending. Changing a copy leaves holders of the old record undisturbed and keeps its
        // other fields; with no record, a new one carries just the name and payer flag.
        const Orvex::User::UserRecord current = Orvex::User::UserService::GetUserData();
        auto copy = current ? std::make_shared<Orvex::User::UserData>(*current)
                            : std::make_shared<Orvex::User::UserData>();
        copy->UserDisplayName = profile.display_name();
        copy->IsPayer = profile.is_payer();
        // Stored before the event, so a subscriber that asks UserService already gets the new name
        // and payer flag.
        Orvex::User::UserService::SetUserData(std::move(copy));
        GlobalEventDispatcher::Publish(
            Network::OnUserProfileUpdateEvent(std::make_shared<const UserProfileData>(profile), false));
    }
    co_return answer;
}

void VorlinkProtocolManager::UpdateQbx(const LevelUpRewardsData& levelUpRewards) {
    // Checked once for the whole list; without the remote backend the rewards are ignored.
    if (RemoteWalletBackend(qbxServiceBackend_) == nullptr) return;
    for (const user::QBX& reward : levelUpRewards.Rewards) {
        // The rewards came in one message, so they share its id and context. An exception from one
        // leaves the loop, and the later ones are not applied.
        ApplyWalletBytes(qbxServiceBackend_, levelUpRewards.MessageId, reward.qbx_opaque_data(),
                         Orvex::Net::MessageContext(Orvex::Qbx::Text(levelUpRewards.Context)));
    }
}

}  // namespace Corvalis::Services

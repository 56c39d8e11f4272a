/*
 * Picks the level rewards out of two kinds of server replies and holds them until they are
 * collected. Both listeners unwrap a successful reply and pass its progression bytes to
 * CaptureLevelUpRewards, which decodes them and stores a set for UpdateRewardsOnQbx to hand over.
 * The constructor registers the listeners and the destructor removes them.
 */
#include "windows/profile/LevelUpNetworkManager.h"

#include <utility>

#include "net/backend/VorlinkComm.h"
#include "platform/log/Log.h"
#include "services/UserProfileData.h"
#include "services/game/WalletPayloads.h"

namespace Corvalis::UI {

namespace {
namespace user = vorlink::user_proto;
namespace game = brelmont::vorlink::user_proto;
}  // namespace

LevelUpNetworkManager::LevelUpNetworkManager(std::shared_ptr<Orvex::Net::VorlinkComm> comm,
                                             Services::VorlinkProtocolManager* protocol)
    : vorlinkComm(std::move(comm)), vorlinkProtocolManager(protocol) {
    // Without a connection no listener exists, but a direct capture still works and leaves the
    // context at its default.
    if (!vorlinkComm) return;
    collectListener = [this](const game::CollectBotMatchRewardResponse& response, Orvex::Net::MessageId id) {
        if (response.has_success())
            CaptureLevelUpRewards(response.success().user_progression(), response, id);
    };
    upgradeListener = [this](const user::UpgradeProductResponse& response, Orvex::Net::MessageId id) {
        if (response.has_success())
            CaptureLevelUpRewards(response.success().user_progression(), response, id);
    };
    // The same two members are passed to RemoveListener on destruction, so they must not be
    // reassigned in between.
    vorlinkComm->AddMessageListener(collectListener);
    vorlinkComm->AddMessageListener(upgradeListener);
}

LevelUpNetworkManager::~LevelUpNetworkManager() {
    if (!vorlinkComm) return;
    // The connection is shared and may outlive this object, while both listeners capture this;
    // left registered, the next reply would call into a destroyed object.
    vorlinkComm->RemoveListener(collectListener);
    vorlinkComm->RemoveListener(upgradeListener);
}

void LevelUpNetworkManager::CaptureLevelUpRewards(const std::string& userProgression,
                                                  const google::protobuf::Message& message,
                                                  Orvex::Net::MessageId messageId) {
    user::UserProgressionUpdate update;
    if (!update.ParseFromString(userProgression)) {
        Platform::Log::Warning("[LevelUpNetworkManager] A user progression update does not decode; ignored.");
        return;
    }
    if (!update.has_user_profile_update()) return;
    const UserProfileData profile(update.user_profile_update());
    if (profile.ProgressionDelta.DeltaLevel == 0) return;
    if (update.rewards().empty()) return;
    // Built as a local and moved in at the end, so the earlier set stays whole if a step on the
    // way throws.
    Services::LevelUpRewardsData rewards;
    rewards.MessageId = messageId;
    rewards.Rewards.assign(update.rewards().begin(), update.rewards().end());
    // The context is looked up for the enclosing reply, not for the progression update inside it,
    // which is why the listeners pass the whole response along. If none is found, the context is
    // empty.
    if (vorlinkComm)
        rewards.Context = Services::WalletContext(vorlinkComm->GetContextForMessage(message)).value_or("");
    levelUpRewards = std::move(rewards);
}

void LevelUpNetworkManager::UpdateRewardsOnQbx() {
    if (!levelUpRewards) return;
    // Dropped before the hand-over, so that a wallet failure never hands the
    // same rewards over twice.
    Services::LevelUpRewardsData rewards = std::move(*levelUpRewards);
    // Moving the content out leaves the optional engaged; without the reset the next call would
    // pass the check above and hand over a moved-from set.
    levelUpRewards.reset();
    if (vorlinkProtocolManager != nullptr) vorlinkProtocolManager->UpdateQbx(rewards);
}

}  // namespace Corvalis::UI

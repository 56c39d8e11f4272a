#pragma once

#include <memory>
#include <optional>

#include "brelmont_network_protocol_extensions/src/brelmont_vorlink_user.pb.h"
#include "net/comm/CommTypes.h"
#include "net/comm/Delegate.h"
#include "services/game/VorlinkProtocolManager.h"
#include "vorlink_user.pb.h"

namespace Orvex::Net {
class VorlinkComm;
}

namespace Corvalis::UI {

// The network half of the level-up: keeps the level rewards that the last
// successful bot-match claim or product upgrade with a level gain carried,
// and hands them to the wallet when the player collects them.
//
// It holds at most one set; a newer set replaces one not collected, and an
// answer whose level delta comes with no rewards leaves the pending set as
// it is. The set lives in memory only.
//
// Its two typed listeners on the connection (CollectBotMatchRewardResponse
// and UpgradeProductResponse, each with its reply id) live as long as the
// listeners of the connection's default lifetime and are removed when this
// object goes. The connection is shared; the protocol manager is borrowed
// and outlives this object. Main thread (the connection delivers there).
class LevelUpNetworkManager {
public:
    LevelUpNetworkManager(std::shared_ptr<Orvex::Net::VorlinkComm> vorlinkComm,
                          Services::VorlinkProtocolManager* vorlinkProtocolManager);
    ~LevelUpNetworkManager();
    LevelUpNetworkManager(const LevelUpNetworkManager&) = delete;
    LevelUpNetworkManager& operator=(const LevelUpNetworkManager&) = delete;

    // With rewards pending: every payload, in order, to the wallet backend
    // (with the stored reply id and context), then the set is dropped.
    // Nothing otherwise.
    void UpdateRewardsOnQbx();

    [[nodiscard]] const std::optional<Services::LevelUpRewardsData>& PendingRewards() const noexcept {
        return levelUpRewards;
    }

    // The capture of one success's `user_progression` bytes carried by the
    // message `message` with reply id `messageId`: bytes that do not decode,
    // no profile, no level delta or no rewards change nothing.
    void CaptureLevelUpRewards(const std::string& userProgression, const google::protobuf::Message& message,
                               Orvex::Net::MessageId messageId);

private:
    std::shared_ptr<Orvex::Net::VorlinkComm> vorlinkComm;
    Services::VorlinkProtocolManager* vorlinkProtocolManager;
    std::optional<Services::LevelUpRewardsData> levelUpRewards;
    Orvex::Net::Delegate<void(const brelmont::vorlink::user_proto::CollectBotMatchRewardResponse&,
                              Orvex::Net::MessageId)>
        collectListener;
    Orvex::Net::Delegate<void(const vorlink::user_proto::UpgradeProductResponse&, Orvex::Net::MessageId)>
        upgradeListener;
};

}  // namespace Corvalis::UI

#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "brelmont_network_protocol_extensions/src/brelmont_vorlink_user.pb.h"
#include "platform/tasks/Task.h"
#include "services/SaveData.h"
#include "vorlink_user.pb.h"

namespace Orvex::Gacha {
class GachaMatchReward;
}

// The narrow seams through which the game's backend services reach
// subsystems built later: each is implemented by the subsystem that owns it,
// and tests play it with a small fake. Every call comes on the main thread.
namespace Corvalis::Services {

// Builds the session request of a new connection from the stored user
// record, and keeps the credentials a session response issues.
class ISessionCredentials {
public:
    virtual ~ISessionCredentials() = default;
    [[nodiscard]] virtual vorlink::user_proto::CreateSessionRequest CreateSessionRequestInstance() = 0;
    // Called with every session response before the session hooks run.
    virtual void StoreIssuedCredentials(const vorlink::user_proto::CreateSessionResponse& response) = 0;
};

// The A/B-test service: the session's (test id, group id) pairs, in order.
// An implementation may throw; the caller logs it and goes on.
class IABTestService {
public:
    virtual ~IABTestService() = default;
    virtual void SetUserGroups(const std::vector<std::pair<std::string, std::string>>& pairs) = 0;
    // Registers, once, the configuration plug-in that rewrites table rows per
    // test group; called by the start-up before the first table preload. A
    // second call does nothing. The default has no plug-in to register.
    virtual void RegisterConfigurationABTestPlugin() {}
};

// The privacy manager: set up with the session's user id and privacy token.
// Does nothing when either is empty.
class IGdprManager {
public:
    virtual ~IGdprManager() = default;
    virtual void SetupGdpr(const std::string& userId, const std::string& token) = 0;
};

// The card-pack service's reading of a bot match's card-pack award (an
// awarded slot is taken into the card-pack slots). May give null.
class ICardPackRewardParser {
public:
    virtual ~ICardPackRewardParser() = default;
    [[nodiscard]] virtual std::shared_ptr<const Orvex::Gacha::GachaMatchReward> ParseMatchReward(
        const brelmont::vorlink::user_proto::GachaReward& gachaReward) = 0;
};

// The prize road: decodes a prize-road service message, applies an
// add-points success and returns the points added (0 for anything else).
class IPrizeRoadPoints {
public:
    virtual ~IPrizeRoadPoints() = default;
    [[nodiscard]] virtual std::uint32_t ReceiveAddPointsMessage(const std::string& bytes) = 0;
    // The points the road holds may be behind the server's (a reward was
    // paid whose answer never arrived): the next read of the road asks the
    // server instead of answering from what is held.
    virtual void MarkPointsStale() = 0;
};

// What the per-match statistics tracker has recorded of the running match.
struct MatchStatistics {
    std::int32_t MatchDuration = 0;                        // whole seconds
    std::vector<MatchUsedAbilityInfo> MatchAbilitiesInfo;  // the player's, then the opponent's
    std::vector<MatchEquipmentInfo> LocalPlayerMatchEquipmentInfo;
    std::vector<MatchBotDetail> BotMatchBotDetails;
    std::vector<MatchSetResult> MatchSetResults;
    std::int32_t StaminaBellowThresholdLevelCount = 0;
    ConsumableLog ConsumableUsages;
    ConsumableLog OpponentConsumableUsages;
    std::vector<JumpShotTracker> JumpShotTrackers;
    std::int32_t PlayerRating = -1;
    std::int32_t BotRatingPhysical = -1;
    std::int32_t BotRatingVisual = -1;
};

// The per-match statistics tracker, read when a match's outcome is stored.
class IMatchStatisticsTracker {
public:
    virtual ~IMatchStatisticsTracker() = default;
    [[nodiscard]] virtual MatchStatistics Current() const = 0;
};

// The other account of an account-link conflict, as the conflict popup shows it.
struct ConflictUserData {
    std::uint32_t Level = 0;
    std::uint64_t Coins = 0;
    std::uint64_t Gems = 0;
    friend bool operator==(const ConflictUserData&, const ConflictUserData&) = default;
};

// The popups of a failed social sign-in.
class ILoginPopups {
public:
    virtual ~ILoginPopups() = default;
    // Opens the generic popup on top of the current window: title
    // "LOGIN_ERROR", body `bodyKey`, button "OK_BUTTON" running confirm,
    // leaving it running exit. Completes when it is open.
    [[nodiscard]] virtual Platform::Task<void> EnterSocialLoginErrorPopUpAsync(std::function<void()> confirm,
                                                                               std::function<void()> exit,
                                                                               std::string bodyKey) = 0;
    // Closes the top window of the generic popup's layer, without waiting.
    virtual void ExitTopOfPopupLayer() = 0;
    // Replaces the top window with the login conflict popup and, once it is
    // created, awaits its set-up with the other account's summary.
    [[nodiscard]] virtual Platform::Task<void> ReplaceWithLoginConflictPopupAsync(ConflictUserData data) = 0;
};

// The game side of the social sign-in's failures.
enum class SocialLoginError : std::int32_t { Failure = 0, Cancel = 1 };

class ILoginErrorResolver {
public:
    virtual ~ILoginErrorResolver() = default;
    [[nodiscard]] virtual Platform::Task<void> ResolveLoginFailAsync(SocialLoginError error) = 0;
    virtual void ResolveLinkFail(const vorlink::user_proto::LinkAccountResponse& linkAccountResponse) = 0;
};

}  // namespace Corvalis::Services

#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/util/SpareBlockAllocator.h"

// Types of later libraries that records carry without reading them. The core
// only names them: each is defined by the library that owns it, under exactly
// the name declared here, and records hold them by pointer or handle.
class UserProfileData;             // the backend user profile (start-up and game services)
class CharacterData;               // a character definition asset (characters)
class IOnWindowEnterTriggerEvent;  // a window that reports its entry (game windows)
class GameState;                   // one frame of a match (match simulation)
namespace Orvex::Gacha {
class GachaMatchReward;  // the card-pack part of a bot-match reward
class GachaSlotInfo;     // one card-pack slot (card packs)
}  // namespace Orvex::Gacha
namespace Orvex::Qbx {
class IProductPropertyValueChange;  // one product property change of the wallet
}
namespace Orvex::Tornel::Physics {
struct ZRFloat;  // the simulation's fixed-point number
}

// The game's event records, published on GlobalEventDispatcher and received
// by subscribers of the record's exact type. Records carry data only; a record
// is created by its publisher, published once and never changed afterwards.
// The groups (Network, Match, ...) are namespaces that only scope the names.
namespace Orvex::Corvalis::Events {

// The backend's connection-close reason: a value of the user-service
// protocol's close-reason enumeration, which the network layer converts.
using ConnectionCloseReason = std::int32_t;
// An immutable byte string of the protocol run time.
using ByteString = std::string;

namespace Network {

// A backend session was created; the signed-in user's id.
struct OnSessionCreated {
    explicit OnSessionCreated(std::string userId) : userId(std::move(userId)) {}
    std::string userId;
};

// The user is logged out; whether the login window must follow.
struct OnLogout {
    explicit OnLogout(bool forceLoginScreen) : ForceLoginScreen(forceLoginScreen) {}
    bool ForceLoginScreen;
};

// A reconnection starts.
struct OnReconnect {};

// A connection was opened.
struct OnConnectionOpenedEvent {};

// A connection is closing, and why.
struct OnConnectionClosingEvent {
    explicit OnConnectionClosingEvent(ConnectionCloseReason reason) : Reason(reason) {}
    ConnectionCloseReason Reason;
};

// A user profile arrived from the backend; whether it came with a match reward.
struct OnUserProfileUpdateEvent {
    OnUserProfileUpdateEvent(std::shared_ptr<const UserProfileData> userProfileData, bool isFromMatchReward)
        : UserProfile(std::move(userProfileData)), IsFromMatchReward(isFromMatchReward) {}
    std::shared_ptr<const UserProfileData> UserProfile;
    bool IsFromMatchReward;
};

// A bot-match reward was collected. The publisher sets the fields.
struct OnMatchRewardCollectedEvent {
    std::uint32_t DeltaXp = 0;
    std::shared_ptr<const Orvex::Gacha::GachaMatchReward>
        GachaMatchReward;  // the card-pack reward; may be empty
    std::string RewardToken;
    std::uint32_t PrizeRoadPoints = 0;
};

// A reward claim failed for good.
struct OnUnableToCollectMatchRewardEvent {};

// A bot-match reward the server had paid before (its answer never reached
// the client) is settled: the token is no longer stored, and the records the
// payment changed (wallet, experience, prize road) were read again from the
// server before this is published. RewardToken: the token as Base64.
struct OnMatchRewardAlreadyCollectedEvent {
    std::string RewardToken;
};

}  // namespace Network

namespace PlayerProfile {

struct OnXpGainedEvent {
    explicit OnXpGainedEvent(std::uint32_t deltaXp) : DeltaXp(deltaXp) {}
    std::uint32_t DeltaXp;
};

// The level reached.
struct OnLevelUpEvent {
    explicit OnLevelUpEvent(std::uint32_t finalLevel) : FinalLevel(finalLevel) {}
    std::uint32_t FinalLevel;
};

// The user name changed.
struct OnUsernameUpdate {};

}  // namespace PlayerProfile

namespace Game {

// The game's initial start-up state has finished.
struct OnGameInitializedEvent {};

}  // namespace Game

namespace Match {

struct OpponentFound {};
// Matchmaking can no longer be cancelled.
struct OnCancelAllowedTimeExpiredEvent {};
// The peer relay scheduled the match start.
struct OnMatchStartScheduled {};
struct GameViewReady {};
struct Started {};

struct Ended {
    explicit Ended(bool localPlayerWon) : LocalPlayerWon(localPlayerWon) {}
    bool LocalPlayerWon;
};

// A bot match was granted; its reward token.
struct BotMatchTokenReceived {
    explicit BotMatchTokenReceived(ByteString token) : Token(std::move(token)) {}
    ByteString Token;
};

// A match against a person was granted.
struct OnPlayWithHumanReceivedEvent {};

// The side the local player plays on.
struct OnPlayerSideReceivedEvent {
    explicit OnPlayerSideReceivedEvent(bool isLeftPlayer) : IsLeftPlayer(isLeftPlayer) {}
    bool IsLeftPlayer;
};

// A fixed simulation step is starting: a copy of the state at its start and
// its frame number. The copy is taken at construction, so later changes to
// the simulation's state do not reach subscribers. One record is made every
// step, so the copy's memory is reused from step to step.
struct FixedUpdateStarting {
    template <class State>
    requires std::same_as<State, ::GameState> FixedUpdateStarting(const State& gameState,
                                                                  std::int32_t keyFrame)
        : GameState(
              std::allocate_shared<const State>(Platform::SpareBlockAllocator<const State>(), gameState)),
          KeyFrame(keyFrame) {}
    std::shared_ptr<const ::GameState> GameState;
    std::int32_t KeyFrame;
};

// The match time shown changed: elapsed match time. Published every step,
// so the number's memory is reused from step to step.
struct OnDurationUpdateEvent {
    template <class Number>
    requires std::same_as<Number, Orvex::Tornel::Physics::ZRFloat>
    explicit OnDurationUpdateEvent(const Number& matchDuration)
        : MatchDuration(std::allocate_shared<const Number>(Platform::SpareBlockAllocator<const Number>(),
                                                           matchDuration)) {}
    std::shared_ptr<const Orvex::Tornel::Physics::ZRFloat> MatchDuration;
};

// The bot difficulty changed.
struct OnBotDifficultyUpdate {};

// The ratings of the coming match.
struct RatingsDefined {
    RatingsDefined(std::int32_t playerRating, std::int32_t botRatingVisual, std::int32_t botRatingPhysical)
        : PlayerRating(playerRating),
          BotRatingVisual(botRatingVisual),
          BotRatingPhysical(botRatingPhysical) {}
    std::int32_t PlayerRating;
    std::int32_t BotRatingVisual;
    std::int32_t BotRatingPhysical;
};

}  // namespace Match

namespace Economy {

// The card counts changed.
struct CardsUpdate {};

}  // namespace Economy

namespace Upgrade {

struct SuccessfulUpgrade {};

}  // namespace Upgrade

namespace UserSettings {

// A match result to count in a tier's win streak.
struct WinStreakUpdate {
    WinStreakUpdate(std::string tierId, bool gameWon) : TierId(std::move(tierId)), GameWon(gameWon) {}
    std::string TierId;
    bool GameWon;
};

}  // namespace UserSettings

namespace Gacha {

// A card-pack slot changed: the slot table's own record, not a copy (it
// keeps its table alive while held, and stops changing once the table has
// been replaced).
struct SlotUpdate {
    explicit SlotUpdate(std::shared_ptr<::Orvex::Gacha::GachaSlotInfo> gachaSlotInfo)
        : GachaSlotInfo(std::move(gachaSlotInfo)) {}
    std::shared_ptr<::Orvex::Gacha::GachaSlotInfo> GachaSlotInfo;
};

// The pack of a slot was opened, or its lock broken, from the slot popup.
struct PackOpenedThroughPopup {
    explicit PackOpenedThroughPopup(std::uint32_t slotIndex) : SlotIndex(slotIndex) {}
    std::uint32_t SlotIndex;
};

// The pack-opening window closed.
struct PackOpenFinished {};

}  // namespace Gacha

// Debug drawing on or off.
struct ToggleDebugVisuals {
    bool Enable = false;
};

namespace FreeCoins {

enum class FreeCoinsUpdateType : std::int32_t { Update = 0, Collected = 1, ReadyToCollect = 2 };

// The free-coins timed reward changed state.
struct OnFreeCoinsUpdateEvent {
    explicit OnFreeCoinsUpdateEvent(FreeCoinsUpdateType type) : updateType(type) {}
    FreeCoinsUpdateType updateType;
};

}  // namespace FreeCoins

using FreeCoinsUpdateType = FreeCoins::FreeCoinsUpdateType;

// Equip the character just bought.
struct OnPurchaseCompleteEquipButtonPress {
    Platform::Handle<::CharacterData> CharacterData;
};

namespace VideoAds {

// The rewards of a progressive video ad were processed.
struct VideoAdsRewardsProcessed {};
struct OnVideoAdsShownFailed {};

// An extra-card ad reward arrived. The publisher sets the fields.
struct OnExtraCardRewarded {
    std::vector<std::vector<std::uint8_t>> ContextData;  // the wallet context data
    std::vector<std::shared_ptr<const Orvex::Qbx::IProductPropertyValueChange>> QbxChanges;
};

}  // namespace VideoAds

// The path of the button clicked last.
struct LastButtonClickedUpdate {
    explicit LastButtonClickedUpdate(std::string lastButtonClickedPath)
        : LastButtonClickedPath(std::move(lastButtonClickedPath)) {}
    std::string LastButtonClickedPath;
};

namespace Tutorials {

struct OnTutorialFinishedEvent {
    explicit OnTutorialFinishedEvent(bool triggerNextTutorial) : TriggerNextTutorial(triggerNextTutorial) {}
    bool TriggerNextTutorial;
};

}  // namespace Tutorials

namespace Windows {

// A window that reports its entry was entered.
struct OnWindowEnter {
    explicit OnWindowEnter(Platform::Handle<IOnWindowEnterTriggerEvent> window) : Window(std::move(window)) {}
    Platform::Handle<IOnWindowEnterTriggerEvent> Window;
};

}  // namespace Windows

namespace Configuration {

// The change notice of the configuration tables: the content-version manager
// publishes it after new configuration content has been installed and the
// tables reloaded; a service that keeps rows, or values taken from rows,
// subscribes to it and reads them again.
struct ConfigurationLoadedEvent {};

}  // namespace Configuration

}  // namespace Orvex::Corvalis::Events

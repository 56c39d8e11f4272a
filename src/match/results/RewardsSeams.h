#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/tasks/Task.h"
#include "platform/ui/Image.h"
#include "wallet/ProductPropertyContainer.h"
#include "wallet/ProductPropertyValue.h"

namespace Platform {
class GameObject;
}

// The card-pack side of the reward screens: the records the card-pack
// service hands over (reward cards, a match's pack reward, pack definitions)
// and the narrow seams through which the match results reach the card-pack
// service, which is built above the match layer. The card-pack service
// implements the seams; tests install scriptable fakes. Every call comes on
// the main thread, inside a frame.
namespace Orvex::Gacha {

// ---- records ------------------------------------------------------------------------

// One earned product shown as a card.
struct RewardCardData {
    std::string ProductName;    // the wallet product's name ("coin", "char_lynx")
    std::string LocalizedType;  // the product type's shown name
    std::int64_t Amount = 0;    // what the card counts
    std::string Prefix;         // shown before the amount: "+" (coins, gems) or "x"
    std::string Rarity;         // the rarity item's name; empty for currencies
    Platform::SpritePtr Icon;   // may be null
    bool IsDuplicate = false;
    bool IsNew = false;           // a character or equipment piece the player did not own
    bool IsReady = false;         // a character or equipment piece ready to upgrade
    std::int64_t CoinRefund = 0;  // coins given for a duplicate
};

// Why a match did or did not give a card pack. The values are the backend's.
enum class GachaMatchRewardType : std::int32_t {
    Awarded = 0,
    NoSlotsAvailable = 1,
    NotEntitled = 2,
    None = 3,
};

// The card-pack part of a bot match's reward: the outcome and, when awarded,
// the pack's configuration id.
class GachaMatchReward {
public:
    GachaMatchReward() = default;
    GachaMatchReward(GachaMatchRewardType type, std::string gachaId)
        : GachaMatchRewardType(type), GachaId(std::move(gachaId)) {}

    Gacha::GachaMatchRewardType GachaMatchRewardType = Gacha::GachaMatchRewardType::None;
    std::string GachaId;  // empty unless awarded
};

// What a pack looks and sounds like.
struct GachaPackVisual {
    Platform::SpritePtr PackImage;    // the pack's picture; may be null
    std::string OpenMenuModel;        // asset-addressing key of the pack's 3D model template
    std::vector<std::string> Sounds;  // names of the pack's sound events
};

// One card pack as configured.
class GachaPack {
public:
    GachaPack(std::string id, std::shared_ptr<const GachaPackVisual> visual)
        : id_(std::move(id)), visual_(std::move(visual)) {}

    [[nodiscard]] const std::string& Id() const noexcept { return id_; }
    // The pack's visual set; null when the pack has none.
    [[nodiscard]] const GachaPackVisual* GetGachaPackVisual() const noexcept { return visual_.get(); }

private:
    std::string id_;
    std::shared_ptr<const GachaPackVisual> visual_;
};

// ---- the pack catalogue -----------------------------------------------------------------

class IGachaPacks {
public:
    virtual ~IGachaPacks() = default;
    // The pack of that configuration id; null for an unknown id.
    [[nodiscard]] virtual std::shared_ptr<const GachaPack> GetGachaPackFromID(const std::string& id) = 0;
};

// The installed pack catalogue, as the reward screens ask it.
class GachaPacks {
public:
    GachaPacks() = delete;
    // The installed catalogue's pack; null for an unknown id or with no catalogue installed.
    [[nodiscard]] static std::shared_ptr<const GachaPack> GetGachaPackFromID(const std::string& id);
    // Borrowed: stays in use until replaced or removed with Install(nullptr).
    static void Install(IGachaPacks* catalogue) noexcept;
};

// ---- the reward-card provider -----------------------------------------------------------

// Turns wallet changes into reward cards. The contract every implementation
// keeps, since the rewards window shows exactly what it gives:
// - no card for a product of type "token", "gacha" or "gacha_card", for a
//   change of 0, or for a "gem" change equal to minus `gemCost`;
// - each other change gives one card whose amount is `gemCost` (gems only)
//   plus the change's delta, with the prefix "+" for "coin" and "gem" and "x"
//   otherwise;
// - the coin card first, the gem card after it, the rest in input order.
// A change without a product fails the call (the product's type is read).
class IRewardCardProvider {
public:
    virtual ~IRewardCardProvider() = default;
    [[nodiscard]] virtual std::vector<RewardCardData> GetRewardCardsFromProductsEarned(
        const Qbx::ValueCollection<Qbx::IProductPropertyValueChange>& changes, std::int64_t gemCost) = 0;
};

class RewardCardProvider {
public:
    RewardCardProvider() = delete;
    // The installed provider's cards; throws InvalidOperationException
    // ("No reward-card provider is installed.") when none is installed.
    [[nodiscard]] static std::vector<RewardCardData> GetRewardCardsFromProductsEarned(
        const Qbx::ValueCollection<Qbx::IProductPropertyValueChange>& changes, std::int64_t gemCost);
    // Borrowed: stays in use until replaced or removed with Install(nullptr).
    static void Install(IRewardCardProvider* provider) noexcept;
};

// ---- the card-pack service ----------------------------------------------------------------

// The game's card-pack service as the wallet views and the pack model reach
// it. Tasks complete on the main thread; a failed request fails the task.
class ICorvaGachaService {
public:
    virtual ~ICorvaGachaService() = default;
    // Opens the listed packs one after another (one pack-open request each;
    // on success the currency counters refresh and the open animation plays).
    [[nodiscard]] virtual Platform::Task<void> OpenMultipleProductGachaPacks(
        std::vector<std::string> packIds) = 0;
    // Opens the listed packs and yields their reward cards merged into one list.
    [[nodiscard]] virtual Platform::Task<std::vector<RewardCardData>> GetMergedCardDataFromGachaPacksAsync(
        std::vector<std::string> packIds) = 0;
    // Creates a pack model from its asset-addressing key under `parent` (held
    // weakly: the model is made at the root when the parent is gone by then)
    // and yields it.
    [[nodiscard]] virtual Platform::Task<Platform::Handle<Platform::GameObject>> InstantiatePackTemplate(
        std::string reference, Platform::GameObject* parent) = 0;
};

// The sound switch of a pack model: whether the model plays its idle pack
// sound. On the model's root or below it.
class GachaPackSounds : public Platform::Component {
public:
    bool IsEnabled = true;
};

// ---- reward-card displays -----------------------------------------------------------------

// The component of a reward-card display template that shows one card. The
// base keeps the shown card, which is all a headless display does; the card
// views of the card-pack screens derive from it and draw the card.
class RewardCardDisplay : public Platform::Component {
public:
    virtual void Display(const RewardCardData& card) {
        shown_ = card;
        ++displayCount_;
    }
    [[nodiscard]] const RewardCardData& Shown() const noexcept { return shown_; }
    [[nodiscard]] int DisplayCount() const noexcept { return displayCount_; }

private:
    RewardCardData shown_;
    int displayCount_ = 0;
};

}  // namespace Orvex::Gacha

namespace Corvalis::Match {

class RewardsWindow;

// The earned-cards animation of the rewards window: a component of the
// window's template, held by the window weakly.
class IRewardCardEarnedAnimationController {
public:
    virtual ~IRewardCardEarnedAnimationController() = default;
    // Binds the displays to the cards (same order, same count), hides the
    // displays, shows the card count, starts the opening animation and plays
    // the pack-appear sound.
    virtual void Initialize(std::vector<Platform::Handle<Platform::GameObject>> cardDisplays,
                            std::vector<Orvex::Gacha::RewardCardData> cardsData) = 0;
    // A tap: the exit when the animation allows it, else the skip of the
    // current reveal once the reveal has started. The end of the exit
    // animation closes the top window of the rewards window's layer.
    virtual void ScreenTap() = 0;
};

// The rewards window's entry of the window registry.
class IRewardsWindowEntry {
public:
    using SetUp = std::function<Platform::Task<void>(RewardsWindow*)>;
    virtual ~IRewardsWindowEntry() = default;
    // Replaces the top window of the entry's layer with a new rewards window
    // and awaits `setUp` on it before it enters (5-second limit). Completes
    // once the window has entered, not when it closes; fails with the
    // set-up's failure, an empty `setUp` included (ArgumentNullException).
    [[nodiscard]] virtual Platform::Task<void> ReplaceTopAsyncWithParameters(SetUp setUp) = 0;
};

}  // namespace Corvalis::Match

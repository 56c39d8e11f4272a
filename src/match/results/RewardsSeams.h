#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "characters/CollectionCatalogues.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/VectorMath.h"
#include "platform/tasks/Task.h"
#include "platform/ui/Image.h"
#include "wallet/ProductPropertyContainer.h"
#include "wallet/ProductPropertyValue.h"

namespace Platform {
class GameObject;
}

// The card-pack side of the reward screens: the records the card-pack
// service hands over (reward cards, a match's pack reward) and the narrow
// seams through which the match results reach the card-pack catalogue, the
// reward-card provider and the card-pack service, which are built above the
// match layer. The card-pack library implements the seams; tests install
// scriptable fakes. Every call comes on the main thread, inside a frame.
namespace Orvex::Corvalis::RewardCard {

// One earned product shown as a card. Screens extend it with fields of their
// own; copies carry every field.
class RewardCardData {
public:
    RewardCardData() = default;
    RewardCardData(const RewardCardData&) = default;
    RewardCardData& operator=(const RewardCardData&) = default;
    RewardCardData(RewardCardData&&) = default;
    RewardCardData& operator=(RewardCardData&&) = default;
    virtual ~RewardCardData() = default;

    // The wallet product's name ("coin", "character_ace"); also the
    // localization key of the card's title.
    std::string ProductName;
    // The localized name of the product's kind; empty on cards built from
    // configuration bundles.
    std::string LocalizedProductType;
    // The count shown.
    std::int32_t Amount = 0;
    // Shown before the amount: "+" for "coin" and "gem", "x" for other
    // products, empty on the empty card of a currency.
    std::string AmountPrefix;
    // The rarity item that gives the card's background and footer; held
    // weakly (engine-owned), null when none was found.
    Platform::Handle<::Corvalis::Characters::RewardCardRarity> RewardCardRarity;
    // The product's picture; null when the product has no product asset.
    Platform::SpritePtr Icon;
    // The picture's rotation in the card (racket frames are turned).
    Platform::Quaternion IconRotation;
    // The card stands for items taken back and refunded.
    bool IsDuplicate = false;
    // The player got this character or equipment piece for the first time.
    bool IsNew = false;
    // This reward made the locked character or equipment piece unlockable.
    bool IsReady = false;
    // The coins given for a duplicate.
    std::int64_t CoinsRefund = 0;
};

}  // namespace Orvex::Corvalis::RewardCard

namespace Orvex::Gacha {

// The card record under the card-pack library's namespace as well.
using Orvex::Corvalis::RewardCard::RewardCardData;

// ---- records ------------------------------------------------------------------------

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

    // Called by the pack model's idle animation at a set time: when enabled,
    // triggers AudioEvents::PackIdleEvent (volume 1, from the start); nothing
    // when the event is not in the sample list.
    void PlayWiggleSound();
};

// ---- reward-card displays -----------------------------------------------------------------

// The component of a reward-card display template that shows one card, as
// RewardCardDisplayCreator finds it. The base keeps the shown card, which is
// all a headless display does; the card library's generic display
// (Orvex::Corvalis::RewardCard::RewardCardDisplay<T>) derives from it and
// draws the card.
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

// ---- the pack catalogue --------------------------------------------------------------

// What the match results and the promotion pack model show of a card pack:
// the looks of its visual set.
struct GachaPackLooks {
    // The pack's flat picture; null when the set names none.
    Platform::SpritePtr PackSprite;
    // The asset-addressing key of the pack model of the opening window, the
    // pack popups and the promotion pack component.
    std::string OpenMenuTemplate;
};

// The card-pack catalogue as the layers below the card-pack library ask it
// (the card-pack library implements it over its catalogue).
class IGachaPackCatalogue {
public:
    virtual ~IGachaPackCatalogue() = default;
    // Whether a card pack has that identifier.
    [[nodiscard]] virtual bool HasGachaPack(const std::string& gachaId) = 0;
    // The looks of the pack's visual set; nothing for an unknown pack or a
    // pack whose row names no visual set.
    [[nodiscard]] virtual std::optional<GachaPackLooks> GetGachaPackLooks(const std::string& gachaId) = 0;
};

// The installed catalogue.
class GachaPackCatalogue {
public:
    GachaPackCatalogue() = delete;
    // False with no catalogue installed.
    [[nodiscard]] static bool HasGachaPack(const std::string& gachaId);
    // Nothing with no catalogue installed.
    [[nodiscard]] static std::optional<GachaPackLooks> GetGachaPackLooks(const std::string& gachaId);
    // Borrowed: stays in use until replaced or removed with Install(nullptr).
    static void Install(IGachaPackCatalogue* catalogue) noexcept;
};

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

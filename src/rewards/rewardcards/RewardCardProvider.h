#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "match/results/RewardsSeams.h"
#include "wallet/ProductPropertyContainer.h"
#include "wallet/ProductPropertyValue.h"

namespace Orvex::Qbx {
class BundleProduct;
}
namespace Platform {
class DiContainer;
}

// The builder of reward cards: one card per earned product, from wallet
// changes, from rows of the wallet configuration's bundle-products table and
// for single products. Cards read the configuration tables `ProductsExtension`
// (the rarity of every product that can appear in a card) and
// `LevelProgression`, the wallet's catalogue and configuration, the
// characters' and equipment registries, the rarity catalogue and the
// characters model's product catalogue (pictures). Main thread.
namespace Orvex::Corvalis::RewardCard {

class RewardCardProvider {
public:
    RewardCardProvider() = delete;

    // The cards of a list of wallet changes, in this order: the coin card,
    // then the gem card, then every other card in the order of its change.
    // No card for a product of type "token", "gacha" or "gacha_card", for a
    // change of 0, or for a "gem" change equal to minus `gemCost` (the only
    // gem movement was the price paid); a gem card counts the gems gained
    // without the price (`gemCost` + delta). A change without a product
    // fails (Platform::NullReferenceException); so does a product without a
    // `ProductsExtension` row (KeyNotFoundException).
    [[nodiscard]] static std::vector<RewardCardData> GetRewardCardsFromProductsEarned(
        const Qbx::ValueCollection<Qbx::IProductPropertyValueChange>& productsEarned, std::int64_t gemCost);

    // One card from one wallet change: amount `cost` + delta (a sum beyond
    // the 32-bit range shows its nearest 32-bit value, logged as a warning),
    // the new and ready marks of a character or equipment piece, the
    // given duplicate mark and refund, the rarity item named `rarityName`
    // and the product's picture.
    [[nodiscard]] static RewardCardData GetRewardCard(
        const Qbx::IProductPropertyValueChange& propertyValueChange, const std::string& rarityName,
        std::int64_t cost, bool isDuplicate, std::int64_t coinsRefund);

    // One card from one bundle-products row: its product and value, no
    // localized kind, no marks.
    [[nodiscard]] static RewardCardData GetRewardCard(const Qbx::BundleProduct& product,
                                                      const std::string& rarityName);

    // One card per bundle-products row of the bundle of the `Transactions`
    // row named `transactionName`, in the table's order (no coin-first
    // ordering). An unknown transaction fails with KeyNotFoundException.
    [[nodiscard]] static std::vector<RewardCardData> GetRewardsCardsPerTransaction(
        const std::string& transactionName);

    // The cards of a level's reward: the transaction named by the `reward`
    // of the level's progression row (the last row's for a level beyond the
    // table). The LevelProgressionHelper is resolved from the container given
    // to UseContainer; Platform::InvalidOperationException
    // ("No dependency container is set for the reward cards.") without one.
    [[nodiscard]] static std::vector<RewardCardData> GetRewardsForLevel(std::int32_t level);

    // A card without picture for `amount` of the product (the extra card
    // before its ad is watched): no prefix for a product of type "currency",
    // "x" otherwise; rarity from `ProductsExtension`; no marks.
    [[nodiscard]] static RewardCardData GetEmptyRewardCard(const std::string& productId, std::int32_t amount);

    // GetRewardCardDataForProduct("coin", "amount", coinsAmount).
    [[nodiscard]] static RewardCardData GetRewardCardDataForCoins(std::int32_t coinsAmount);

    // The card of the last `amount` of a product's property in the wallet:
    // the first card of GetRewardCardsFromProductsEarned over one change of
    // that product and property from (wallet amount − `amount`) to the
    // wallet amount, with gem cost 0. `amount` 0 gives no card: it fails
    // with Platform::ArgumentException ("A reward card needs a non-zero
    // amount."), as does a product whose type never gives a card
    // ("The product '<id>' gives no reward card."); an unknown product or
    // property fails with Platform::ArgumentException naming it.
    [[nodiscard]] static RewardCardData GetRewardCardDataForProduct(const std::string& productId,
                                                                    const std::string& propertyName,
                                                                    std::int32_t amount);

    // Sets the card's Icon and IconRotation from the product asset named
    // `productId`: without one the card keeps no picture and its rotation;
    // a stack product's stack picture when the card counts 2 or more, else
    // the product's single picture; racket frames turned by their UI
    // rotation, every other picture upright.
    static void SetupCardSpriteData(RewardCardData& rewardCardData, const std::string& productId);

    // The container GetRewardsForLevel resolves LevelProgressionHelper from.
    // Borrowed: the installer keeps it alive while it is set; null unsets it.
    static void UseContainer(Platform::DiContainer* container) noexcept;
};

// The card builder behind the reward screens' seam (RewardsWindow asks
// Orvex::Gacha::RewardCardProvider, which forwards to the installed one).
// Installs itself while it lives, and gives RewardCardProvider the
// container to resolve the level helper from (`container` outlives it: the
// installer binds it in that container). Main thread.
class InstalledRewardCardProvider final : public Orvex::Gacha::IRewardCardProvider {
public:
    explicit InstalledRewardCardProvider(Platform::DiContainer* container = nullptr);
    ~InstalledRewardCardProvider() override;
    InstalledRewardCardProvider(const InstalledRewardCardProvider&) = delete;
    InstalledRewardCardProvider& operator=(const InstalledRewardCardProvider&) = delete;

    [[nodiscard]] std::vector<RewardCardData> GetRewardCardsFromProductsEarned(
        const Qbx::ValueCollection<Qbx::IProductPropertyValueChange>& changes, std::int64_t gemCost) override;
};

}  // namespace Orvex::Corvalis::RewardCard

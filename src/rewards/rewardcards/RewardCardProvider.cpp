/*
 * Turns wallet changes, bundle rows and single products into the records a card view shows. The
 * two GetRewardCard overloads build a record and finish with SetupCardSpriteData, which needs the
 * amount already set; the list methods choose which inputs become cards and in what order.
 * GetRewardsForLevel goes from a level's transaction to its bundle rows, and
 * GetRewardCardDataForProduct builds a wallet change and sends it through the list method. The
 * state kept here between calls is one borrowed container pointer.
 */
#include "rewards/rewardcards/RewardCardProvider.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "characters/CharacterData.h"
#include "characters/CharacterServices.h"
#include "characters/CollectionCatalogues.h"
#include "characters/Equipment.h"
#include "platform/di/DiContainer.h"
#include "platform/log/Log.h"
#include "platform/util/Exceptions.h"
#include "rewards/rewardcards/LevelProgressionHelper.h"
#include "tables/GameTables.h"
#include "wallet/QbxHelper.h"
#include "wallet/QbxTables.h"
#include "windowscore/ProductLocalizationUtils.h"

namespace Orvex::Corvalis::RewardCard {

namespace {

namespace Tables = ::Corvalis::Configuration;
namespace Characters = ::Corvalis::Characters;

constexpr const char* Coin = "coin";
constexpr const char* Gem = "gem";

// Null until UseContainer sets it; GetRewardsForLevel is its one reader and throws while it is
// null.
Platform::DiContainer* container = nullptr;

// The match is exact, unlike the title lookup in RewardCardDisplay.cpp, which ignores case: "coin"
// gets the prefix "+", while "Coin" would get "x".
bool IsCurrencyCard(const std::string& productName) { return productName == Coin || productName == Gem; }

const char* PrefixFor(const std::string& productName) { return IsCurrencyCard(productName) ? "+" : "x"; }

// The card's count of `cost` + `delta`: a card counts in 32 bits, so a sum
// beyond that range shows the nearest count it can hold, and the cut is
// logged once per card.
std::int32_t CardAmount(const std::string& productName, std::int64_t cost, std::int64_t delta) {
    std::int64_t total = 0;
    // A 64-bit sum can overflow only when both terms have the same sign, so the sign of `delta`
    // alone tells which limit to take.
    if (__builtin_add_overflow(cost, delta, &total))
        total =
            delta < 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    // For example, cost 0 and delta 3000000000 give a total of 3000000000, which is shown as
    // 2147483647 and logged.
    const std::int64_t shown = std::clamp<std::int64_t>(total, std::numeric_limits<std::int32_t>::min(),
                                                        std::numeric_limits<std::int32_t>::max());
    if (shown != total) {
        Platform::Log::Warning("[RewardCardProvider] The card of " + productName + " cannot count " +
                               std::to_string(total) + "; it shows " + std::to_string(shown) + ".");
    }
    return static_cast<std::int32_t>(shown);
}

// The `rarity` of the product's ProductsExtension row; KeyNotFoundException
// without a row.
std::string RarityName(const std::string& productName) {
    std::shared_ptr<Tables::ProductsExtensionEntity> row =
        Tables::ReadRow<Tables::ProductsExtension>(productName);
    return row->Rarity().value_or("");
}

}  // namespace

std::vector<RewardCardData> RewardCardProvider::GetRewardCardsFromProductsEarned(
    const Qbx::ValueCollection<Qbx::IProductPropertyValueChange>& productsEarned, std::int64_t gemCost) {
    std::vector<RewardCardData> cards;
    bool coinCardPlaced = false;
    for (const auto& change : productsEarned) {
        // The throw drops the cards built so far: the caller gets the whole list or none of it.
        if (change == nullptr || change->Product() == nullptr) throw Platform::NullReferenceException();
        const std::string type = change->Product()->Type().value_or("");
        if (type == "token" || type == "gacha" || type == "gacha_card") continue;
        const std::string& name = change->Product()->Name();
        // The rarity is read before the checks for an unchanged amount, so a product that ends up
        // without a card still needs its row. The types skipped above need none.
        const std::string rarityName = RarityName(name);
        RewardCardData card;
        if (name == Gem) {
            // With gemCost 100, a delta of -100 means that only the price moved and gives no card,
            // while a delta of -60 gives a card of 100 - 60 = 40 gems.
            if (change->DeltaValue() == -gemCost) continue;
            card = GetRewardCard(*change, rarityName, gemCost, false, 0);
        } else {
            if (change->DeltaValue() == 0) continue;
            card = GetRewardCard(*change, rarityName, 0, false, 0);
        }
        if (name == Coin) {
            cards.insert(cards.begin(), std::move(card));
            coinCardPlaced = true;
        } else if (name == Gem) {
            // The gem card goes right behind a coin card already placed, else to the front, where
            // a later coin card pushes it to second place. Changes in the order racket, gem, coin
            // grow the list as racket; gem, racket; coin, gem, racket.
            cards.insert(cards.begin() + (coinCardPlaced ? 1 : 0), std::move(card));
        } else {
            cards.push_back(std::move(card));
        }
    }
    return cards;
}

RewardCardData RewardCardProvider::GetRewardCard(const Qbx::IProductPropertyValueChange& propertyValueChange,
                                                 const std::string& rarityName, std::int64_t cost,
                                                 bool isDuplicate, std::int64_t coinsRefund) {
    const Qbx::ProductPtr& product = propertyValueChange.Product();
    if (product == nullptr) throw Platform::NullReferenceException();
    const std::string& name = product->Name();
    // Worked out first because the ready and new marks below are asked for with this amount,
    // already limited to 32 bits.
    const std::int32_t amount = CardAmount(name, cost, propertyValueChange.DeltaValue());
    RewardCardData card;
    const std::string type = product->Type().value_or("");
    if (type == "character") {
        // An ID that the registry does not know is no error: the card is still built and its marks
        // keep their defaults. The same holds for equipment.
        if (const ::CharacterData* character = Characters::Characters::GetCharacterFromID(name)) {
            card.IsReady = character->IsReady(amount);
            card.IsNew = character->IsNew(amount);
        }
    } else if (type == "equipment") {
        if (const Characters::Equipment* equipment = Characters::Equipments::GetEquipmentFromID(name)) {
            card.IsReady = equipment->IsReady(amount);
            card.IsNew = equipment->IsNew(amount);
        }
    }
    card.ProductName = name;
    card.LocalizedProductType =
        ::Corvalis::UI::ProductLocalizationUtils::GetLocalizedProductType(*product).value_or("");
    card.Amount = amount;
    card.IsDuplicate = isDuplicate;
    card.CoinsRefund = coinsRefund;
    card.AmountPrefix = PrefixFor(name);
    card.RewardCardRarity = Characters::RewardCardRarities::GetItem(rarityName);
    // Must come after Amount is set, since the amount decides between the stack and the single
    // picture.
    SetupCardSpriteData(card, name);
    return card;
}

RewardCardData RewardCardProvider::GetRewardCard(const Qbx::BundleProduct& product,
                                                 const std::string& rarityName) {
    RewardCardData card;
    card.ProductName = product.ProductName().value_or("");
    card.Amount = product.Value();
    card.AmountPrefix = PrefixFor(card.ProductName);
    card.RewardCardRarity = Characters::RewardCardRarities::GetItem(rarityName);
    SetupCardSpriteData(card, card.ProductName);
    return card;
}

std::vector<RewardCardData> RewardCardProvider::GetRewardsCardsPerTransaction(
    const std::string& transactionName) {
    const std::shared_ptr<Qbx::Transaction> transaction =
        Tables::ReadTable<Qbx::Transactions>()->At(transactionName);
    const Qbx::Text& bundle = transaction->BundleName();
    std::vector<RewardCardData> cards;
    // A transaction that names no bundle gives an empty list, not an error.
    if (!bundle) return cards;
    for (const auto& entry : *Tables::ReadTable<Qbx::BundleProducts>()) {
        const Qbx::BundleProduct& row = *entry.Row;
        // The whole table is scanned, as a bundle's rows need not be next to each other. A row
        // without a bundle name never matches, because `bundle` is known to be set here.
        if (row.BundleName() != bundle) continue;
        cards.push_back(GetRewardCard(row, RarityName(row.ProductName().value_or(""))));
    }
    return cards;
}

std::vector<RewardCardData> RewardCardProvider::GetRewardsForLevel(std::int32_t level) {
    if (container == nullptr) {
        throw Platform::InvalidOperationException("No dependency container is set for the reward cards.");
    }
    // Resolved on each call and not kept, so a container set later by UseContainer takes effect at
    // once.
    auto& helper = container->Resolve<LevelProgressionHelper>();
    const std::shared_ptr<Tables::LevelProgressionEntity> row = helper.GetProgressionByLevel(level);
    // A level without a reward (the first one) has no cards.
    if (!row->Reward() || row->Reward()->empty()) return {};
    return GetRewardsCardsPerTransaction(*row->Reward());
}

RewardCardData RewardCardProvider::GetEmptyRewardCard(const std::string& productId, std::int32_t amount) {
    const Qbx::ProductPtr product = Qbx::QbxHelper::GetProduct(Qbx::Text(productId));
    if (product == nullptr)
        throw Platform::ArgumentException("No wallet product is named '" + productId + "'.");
    RewardCardData card;
    card.ProductName = product->Name();
    card.LocalizedProductType =
        ::Corvalis::UI::ProductLocalizationUtils::GetLocalizedProductType(*product).value_or("");
    card.Amount = amount;
    // The choice goes by the product's type, not by its name as in PrefixFor, and currencies get
    // no "+": an amount of 3 reads "3" for a currency and "x3" otherwise. A product without a type
    // also gets "x".
    card.AmountPrefix = product->Type() == "currency" ? "" : "x";
    card.RewardCardRarity = Characters::RewardCardRarities::GetItem(RarityName(product->Name()));
    return card;
}

RewardCardData RewardCardProvider::GetRewardCardDataForCoins(std::int32_t coinsAmount) {
    return GetRewardCardDataForProduct(Coin, "amount", coinsAmount);
}

RewardCardData RewardCardProvider::GetRewardCardDataForProduct(const std::string& productId,
                                                               const std::string& propertyName,
                                                               std::int32_t amount) {
    // Checked up front because a change of 0 gives no card in the list method.
    if (amount == 0) throw Platform::ArgumentException("A reward card needs a non-zero amount.");
    Qbx::ProductPtr product = Qbx::QbxHelper::GetProduct(Qbx::Text(productId));
    if (product == nullptr)
        throw Platform::ArgumentException("No wallet product is named '" + productId + "'.");
    Qbx::PropertyPtr property = Qbx::QbxHelper::GetProperty(Qbx::Text(propertyName));
    if (property == nullptr) {
        throw Platform::ArgumentException("No wallet property is named '" + propertyName + "'.");
    }
    // Read before the next statement moves `product` away. With 500 in the wallet and an amount of
    // 200, the change runs from 300 to 500, so its delta is 200.
    const std::int64_t newValue = Qbx::QbxHelper::GetProductAmountInWallet(product);
    auto change = std::make_shared<const Qbx::DefaultProductPropertyValueChange>(
        std::move(product), std::move(property), newValue - amount, newValue);
    // With a gem cost of 0 the card's amount is the delta itself, for gems too.
    std::vector<RewardCardData> cards = GetRewardCardsFromProductsEarned(
        Qbx::ValueCollection<Qbx::IProductPropertyValueChange>::Of({change}), 0);
    // Since the amount is not 0, the list is empty only for the types that the list method skips.
    if (cards.empty())
        throw Platform::ArgumentException("The product '" + productId + "' gives no reward card.");
    return std::move(cards.front());
}

void RewardCardProvider::SetupCardSpriteData(RewardCardData& rewardCardData, const std::string& productId) {
    Characters::IProductCatalogue* products = Characters::CharacterServices::Current().Products;
    // Leaves before anything is written, so the card keeps the icon and rotation it came with.
    if (products == nullptr || !products->HasProductAsset(productId)) return;
    // A stack product with amount 1 shows the single picture, and from 2 on the stack picture.
    rewardCardData.Icon = products->IsStackProduct(productId) && rewardCardData.Amount >= 2
                              ? products->StackProductSprite(productId)
                              : products->SingleProductSprite(productId);
    rewardCardData.IconRotation = Platform::Quaternion::Identity();
    // Looks for the equipment piece with this product ID and stops at the first match. A product
    // that is no equipment matches nothing and stays upright.
    for (Characters::Equipment* equipment : Characters::Equipments::Values()) {
        if (equipment->ProductId() != productId) continue;
        if (equipment->GetTabID() == Characters::TabID::RacketFrame) {
            rewardCardData.IconRotation =
                Platform::Quaternion::Euler({0, 0, Characters::RacketFrame::UISpriteRotationZ});
        }
        break;
    }
}

void RewardCardProvider::UseContainer(Platform::DiContainer* diContainer) noexcept {
    container = diContainer;
}

InstalledRewardCardProvider::InstalledRewardCardProvider(Platform::DiContainer* diContainer) {
    Orvex::Gacha::RewardCardProvider::Install(this);
    // A null argument leaves a container set earlier by UseContainer in place.
    if (diContainer != nullptr) RewardCardProvider::UseContainer(diContainer);
}

// Unsets both the seam and the container, so the seam keeps no pointer to this object and
// GetRewardsForLevel throws until UseContainer is given a container again.
InstalledRewardCardProvider::~InstalledRewardCardProvider() {
    Orvex::Gacha::RewardCardProvider::Install(nullptr);
    RewardCardProvider::UseContainer(nullptr);
}

std::vector<RewardCardData> InstalledRewardCardProvider::GetRewardCardsFromProductsEarned(
    const Qbx::ValueCollection<Qbx::IProductPropertyValueChange>& changes, std::int64_t gemCost) {
    return RewardCardProvider::GetRewardCardsFromProductsEarned(changes, gemCost);
}

}  // namespace Orvex::Corvalis::RewardCard

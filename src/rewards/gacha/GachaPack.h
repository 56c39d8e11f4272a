#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "match/results/RewardsSeams.h"
#include "platform/assets/DataAssetRegistry.h"

namespace Corvalis::Configuration {
class GachaPackEntity;
class GachaPackType;
class TierInfoEntity;
}  // namespace Corvalis::Configuration

// The pack catalogue: every card pack of the game, an item of a data-asset
// collection whose asset name is the pack's identifier. The identifier is
// one string throughout the game: the key of the pack's `GachaPack`
// configuration row, the `chest_id` of a card-pack slot and the name of the
// wallet product of type "gacha" that stands for an unopened pack. An item
// holds nothing else: its type, loot group, visual set, price, unlock time
// and contents are read from the configuration tables at every call, so a
// content update of the tables changes them without touching the catalogue.
// Main thread, in the engine that holds the collection.
namespace Orvex::Gacha {

class GachaPackPremium;
class GachaPacks;
class GachaPackVisual;

// What a pack can hold, for the pack popups.
struct GachaPackContents {
    // The localized name of the pack (its visual set's localization tag).
    std::string PackName;
    // The localized name of its tier, or of the premium group.
    std::string TierName;
    // Sums over the pack's card rules: of `amount_max`, then of each
    // guaranteed rarity's amount.
    std::int32_t CardAmount = 0;
    std::int32_t CommonCardAmount = 0;
    std::int32_t RareCardAmount = 0;
    std::int32_t EpicCardAmount = 0;
    std::int32_t LegendaryCardAmount = 0;
    // The coin rule's (`amount_min`, `amount_max`); nothing without one.
    std::optional<std::pair<std::int32_t, std::int32_t>> MinMaxCoins;
    // The gem rule's (`amount_min`, `amount_max`); nothing without one.
    std::optional<std::pair<std::int32_t, std::int32_t>> MinMaxGems;
};

// One card pack. Data: none of its own (the premium kind adds its
// transaction). The configuration table `GachaPack`
// (Corvalis::Configuration::GachaPack) is another type of the same name.
//
// Every pack of the collection must have its `GachaPack` row, and the row's
// `type` its `GachaPackTypes` row: the readers of the rows' columns fail
// with Platform::InvalidOperationException ("The card pack '<id>' has no
// GachaPack row." / "... no GachaPackTypes row.") when a row is missing,
// except gachaPackEntity and gachaPackTypeEntity themselves, which give
// nothing. A table that cannot be read now fails as ReadRow does.
class GachaPack : public Platform::Assets::DataAssetItem {
public:
    static constexpr const char* TypeName = "GachaPack";
    // The loot group of premium packs.
    static constexpr const char* PremiumGroup = "premium";
    // The pack type of gold packs.
    static constexpr const char* GoldPackType = "gold";

    static constexpr const char* PackBasicTier1Identifier = "009ac4a7000000000000000000000001";
    static constexpr const char* PackBasicTier2Identifier = "009ac4a7000000000000000000000002";
    static constexpr const char* PackBasicTier3Identifier = "009ac4a7000000000000000000000003";
    static constexpr const char* PackBasicTier4Identifier = "009ac4a7000000000000000000000004";
    static constexpr const char* PackBasicTier5Identifier = "009ac4a7000000000000000000000005";
    static constexpr const char* PackBasicTier6Identifier = "009ac4a7000000000000000000000006";
    static constexpr const char* PackSilverTier1Identifier = "009ac4a7000000000000000000000007";
    static constexpr const char* PackSilverTier2Identifier = "009ac4a7000000000000000000000008";
    static constexpr const char* PackSilverTier3Identifier = "009ac4a7000000000000000000000009";
    static constexpr const char* PackSilverTier4Identifier = "009ac4a700000000000000000000000a";
    static constexpr const char* PackSilverTier5Identifier = "009ac4a700000000000000000000000b";
    static constexpr const char* PackSilverTier6Identifier = "009ac4a700000000000000000000000c";
    static constexpr const char* PackGoldTier1Identifier = "009ac4a700000000000000000000000d";
    static constexpr const char* PackGoldTier2Identifier = "009ac4a700000000000000000000000e";
    static constexpr const char* PackGoldTier3Identifier = "009ac4a700000000000000000000000f";
    static constexpr const char* PackGoldTier4Identifier = "009ac4a7000000000000000000000010";
    static constexpr const char* PackGoldTier5Identifier = "009ac4a7000000000000000000000011";
    static constexpr const char* PackGoldTier6Identifier = "009ac4a7000000000000000000000012";
    static constexpr const char* PackPremiumSuperIdentifier = "009ac4a7000000000000000000000013";
    static constexpr const char* PackPremiumMegaIdentifier = "009ac4a7000000000000000000000014";
    static constexpr const char* PackPremiumUltraIdentifier = "009ac4a7000000000000000000000015";
    static constexpr const char* PackPremiumSuperSmallIdentifier = "009ac4a7000000000000000000000016";
    static constexpr const char* PackPremiumMegaSmallIdentifier = "009ac4a7000000000000000000000017";
    static constexpr const char* PackPremiumUltraSmallIdentifier = "009ac4a7000000000000000000000018";
    static constexpr const char* PackFtue1Identifier = "009ac4a7000000000000000000000019";
    static constexpr const char* PackFtue2Identifier = "009ac4a700000000000000000000001a";
    static constexpr const char* PackFtue3Identifier = "009ac4a700000000000000000000001b";
    static constexpr const char* PackFtue4Identifier = "009ac4a700000000000000000000001c";
    static constexpr const char* PackFtue5Identifier = "009ac4a700000000000000000000001d";
    static constexpr const char* PackFtue6Identifier = "009ac4a700000000000000000000001e";
    static constexpr const char* PackFtue7Identifier = "009ac4a700000000000000000000001f";
    static constexpr const char* PackFtue8Identifier = "009ac4a7000000000000000000000020";
    static constexpr const char* PackFtue9Identifier = "009ac4a7000000000000000000000021";
    static constexpr const char* PackFtue10Identifier = "009ac4a7000000000000000000000022";
    static constexpr const char* PackCrownIdentifier = "009ac4a7000000000000000000000023";

    // The fixed items, each found on first use and kept while its engine
    // lives; null when the current engine has no such item. The game code
    // finds packs by identifier (GachaPacks::GetGachaPackFromID) instead.
    [[nodiscard]] static GachaPack* PackBasicTier1();
    [[nodiscard]] static GachaPack* PackBasicTier2();
    [[nodiscard]] static GachaPack* PackBasicTier3();
    [[nodiscard]] static GachaPack* PackBasicTier4();
    [[nodiscard]] static GachaPack* PackBasicTier5();
    [[nodiscard]] static GachaPack* PackBasicTier6();
    [[nodiscard]] static GachaPack* PackSilverTier1();
    [[nodiscard]] static GachaPack* PackSilverTier2();
    [[nodiscard]] static GachaPack* PackSilverTier3();
    [[nodiscard]] static GachaPack* PackSilverTier4();
    [[nodiscard]] static GachaPack* PackSilverTier5();
    [[nodiscard]] static GachaPack* PackSilverTier6();
    [[nodiscard]] static GachaPack* PackGoldTier1();
    [[nodiscard]] static GachaPack* PackGoldTier2();
    [[nodiscard]] static GachaPack* PackGoldTier3();
    [[nodiscard]] static GachaPack* PackGoldTier4();
    [[nodiscard]] static GachaPack* PackGoldTier5();
    [[nodiscard]] static GachaPack* PackGoldTier6();
    [[nodiscard]] static GachaPackPremium* PackPremiumSuper();
    [[nodiscard]] static GachaPackPremium* PackPremiumMega();
    [[nodiscard]] static GachaPackPremium* PackPremiumUltra();
    [[nodiscard]] static GachaPackPremium* PackPremiumSuperSmall();
    [[nodiscard]] static GachaPackPremium* PackPremiumMegaSmall();
    [[nodiscard]] static GachaPackPremium* PackPremiumUltraSmall();
    [[nodiscard]] static GachaPack* PackFtue1();
    [[nodiscard]] static GachaPack* PackFtue2();
    [[nodiscard]] static GachaPack* PackFtue3();
    [[nodiscard]] static GachaPack* PackFtue4();
    [[nodiscard]] static GachaPack* PackFtue5();
    [[nodiscard]] static GachaPack* PackFtue6();
    [[nodiscard]] static GachaPack* PackFtue7();
    [[nodiscard]] static GachaPack* PackFtue8();
    [[nodiscard]] static GachaPack* PackFtue9();
    [[nodiscard]] static GachaPack* PackFtue10();
    [[nodiscard]] static GachaPackPremium* PackCrown();

    // The pack collection; null when the current engine has none.
    [[nodiscard]] static GachaPacks* Values();
    // The packs that are a T (for instance every GachaPackPremium), in
    // collection order.
    template <class T>
    [[nodiscard]] static std::vector<T*> GetValues();

    // The pack's identifier: its asset name.
    [[nodiscard]] const std::string& Id() const noexcept { return Name(); }

    // The `GachaPack` row whose key is Id; null when there is none.
    [[nodiscard]] std::shared_ptr<::Corvalis::Configuration::GachaPackEntity> gachaPackEntity() const;
    // The `GachaPackTypes` row whose key is the pack row's `type`; null when
    // either row is missing.
    [[nodiscard]] std::shared_ptr<::Corvalis::Configuration::GachaPackType> gachaPackTypeEntity() const;
    // The type row's `unlock_time_sec`.
    [[nodiscard]] float UnlockTimeSeconds() const;
    // The type row's `break_unlock_minutes_multiplier`; with the unlock time
    // it prices breaking a slot's lock.
    [[nodiscard]] std::int32_t GetBreakUnlockMinutesMultiplier() const;
    // The pack row's `loot_group` is PremiumGroup.
    [[nodiscard]] bool IsPremium() const;
    // The pack row's `type` is GoldPackType exactly.
    [[nodiscard]] bool IsGoldPack() const;
    // For a premium pack, the "gem" amount in the cost of the wallet
    // transaction that the row's `transaction_id` names (0 when the cost
    // holds no gems or the row names no transaction); 0 for any other pack,
    // without reading the transaction.
    [[nodiscard]] std::int64_t GetPremiumPackCost() const;
    // The visual set that the row's `visual_id` names; null when none has it.
    [[nodiscard]] GachaPackVisual* GetGachaPackVisual() const;
    // For a premium pack the localized text of "gacha_premium_pack"; else,
    // with a tier row, the localized text whose key is its `id`; else empty.
    [[nodiscard]] std::string GetPackTierName(const ::Corvalis::Configuration::TierInfoEntity* tierInfoEntity) const;
    // What the pack can hold: the sums over its `GachaPackItemRules` rows (in
    // table order; a category containing "coin" is the coin rule, else one
    // containing "gem" the gem rule, a later one replacing an earlier one;
    // any other a card rule), its localized name (its visual set's tag;
    // empty text without a visual set) and its tier name (the `TierInfo` row
    // at the pack row's `loot_group`, when there is one).
    [[nodiscard]] GachaPackContents GetGachaPackContents() const;

protected:
    // The pack row; InvalidOperationException when missing.
    [[nodiscard]] std::shared_ptr<::Corvalis::Configuration::GachaPackEntity> RequirePackRow() const;
};

// A pack bought with gems. Data: {"TransactionId": "<wallet transaction>"}.
class GachaPackPremium final : public GachaPack {
public:
    static constexpr const char* TypeName = "GachaPackPremium";

    // The wallet transaction that buys the pack (the premium-pack popup's).
    // The gem price the catalogue reports comes from the pack row instead
    // (GetPremiumPackCost).
    [[nodiscard]] const std::string& TransactionId() const noexcept { return transactionId; }

    void ReadData(const nlohmann::json& data) override;

private:
    std::string transactionId;
};

// The collection of packs, with the lookup by identifier.
class GachaPacks final : public Platform::Assets::DataAssetCollection {
public:
    static constexpr const char* TypeName = "GachaPacks";
    static constexpr const char* CollectionIdentifier = "6ac7a9b2f3d04c1e9b5a7d2e8f1c0a01";

    // The pack whose asset name is `gachaPackId`; null for an identifier no
    // pack has. The first lookup builds the map from the collection as it
    // then is, in collection order, and keeps it while that collection lives:
    // later additions are not seen. Two packs with one asset name fail the
    // build with Platform::ArgumentException ("An item with the same key has
    // already been added. Key: <id>"), and every lookup after fails the
    // same way (nothing half built is kept).
    [[nodiscard]] static GachaPack* GetGachaPackFromID(const std::string& gachaPackId);
    // Builds the map now (what GetGachaPackFromID does first); the same failure.
    static void Initialize();
    // Whether the map has been built for the living collection.
    [[nodiscard]] static bool HasInitialized();
    // Forgets the map.
    static void ResetForTests();
};

// The catalogue behind the seam of the layers below the card-pack library
// (Corvalis::Match::GachaPackCatalogue): a pack's looks are its visual set's
// picture and opening-window template. Installs itself while it lives. Main
// thread.
class InstalledGachaPackCatalogue final : public ::Corvalis::Match::IGachaPackCatalogue {
public:
    InstalledGachaPackCatalogue();
    ~InstalledGachaPackCatalogue() override;
    InstalledGachaPackCatalogue(const InstalledGachaPackCatalogue&) = delete;
    InstalledGachaPackCatalogue& operator=(const InstalledGachaPackCatalogue&) = delete;

    [[nodiscard]] bool HasGachaPack(const std::string& gachaId) override;
    [[nodiscard]] std::optional<::Corvalis::Match::GachaPackLooks> GetGachaPackLooks(
        const std::string& gachaId) override;
};

// Registers the pack and visual-set item and collection kinds with the
// data-asset registry. Idempotent; any thread.
void RegisterGachaDataAssetTypes();

template <class T>
std::vector<T*> GachaPack::GetValues() {
    GachaPacks* values = Values();
    return values != nullptr ? values->ItemsOf<T>() : std::vector<T*>{};
}

}  // namespace Orvex::Gacha

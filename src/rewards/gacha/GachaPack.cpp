/*
 * Answers questions about a card pack by joining configuration rows at call time: the pack's Id
 * finds its pack row, whose columns lead on to the type row, the tier row and the visual set.
 * Readers that need a row go through RequirePackRow or RequireTypeRow and throw without it, while
 * the two entity getters return null. Packs themselves come from one shared lookup, built from the
 * collection on first use. The installed catalogue serves the match layer from that same lookup
 * and registers the asset kinds before it installs itself.
 */
#include "rewards/gacha/GachaPack.h"

#include <mutex>
#include <string>

#include "core/localization/LocalizationService.h"
#include "platform/assets/DataAssetReading.h"
#include "platform/util/Exceptions.h"
#include "rewards/gacha/GachaPackVisual.h"
#include "rewards/gacha/IdLookup.h"
#include "tables/GameTables.h"
#include "wallet/QbxHelper.h"
#include "windowscore/LocalizationKeys.h"

namespace Orvex::Gacha {

namespace {

namespace Tables = ::Corvalis::Configuration;

using Platform::Assets::DataAssetRegistry;
using Platform::Assets::FixedDataAsset;

// The row of table T under `key`, or null; the table itself must be
// readable now (ReadTable).
template <class T>
std::shared_ptr<typename T::EntityType> FindRow(const typename T::KeyType& key) {
    return Tables::ReadTable<T>()->Find(key);
}

// Turns a null text into an empty string, so callers can use a missing column as a lookup key
// without a check. Otherwise the reference points into the text itself, so the row that owns the
// text must outlive its use.
const std::string& TextOf(const Orvex::Configuration::Text& text) {
    static const std::string empty;
    return text ? *text : empty;
}

using PackLookup = IdLookup<GachaPacks, GachaPack>;

// The function-local static is created on the first call, so the lookup does not depend on the
// initialization order of other globals.
PackLookup& Lookup() {
    static PackLookup lookup;
    return lookup;
}

}  // namespace

// Each expansion defines one accessor with its own static item. The identifier constant is formed
// by pasting: PackGoldTier1 uses PackGoldTier1Identifier. A new pack therefore needs that constant
// and a declaration whose return type equals Kind, besides its line in the list.
#define CORVA_FIXED_PACK(Kind, Accessor)                                                          \
    Kind* GachaPack::Accessor() {                                                                 \
        static FixedDataAsset<Kind> item(GachaPacks::CollectionIdentifier, Accessor##Identifier); \
        return item.Get();                                                                        \
    }

CORVA_FIXED_PACK(GachaPack, PackBasicTier1)
CORVA_FIXED_PACK(GachaPack, PackBasicTier2)
CORVA_FIXED_PACK(GachaPack, PackBasicTier3)
CORVA_FIXED_PACK(GachaPack, PackBasicTier4)
CORVA_FIXED_PACK(GachaPack, PackBasicTier5)
CORVA_FIXED_PACK(GachaPack, PackBasicTier6)
CORVA_FIXED_PACK(GachaPack, PackSilverTier1)
CORVA_FIXED_PACK(GachaPack, PackSilverTier2)
CORVA_FIXED_PACK(GachaPack, PackSilverTier3)
CORVA_FIXED_PACK(GachaPack, PackSilverTier4)
CORVA_FIXED_PACK(GachaPack, PackSilverTier5)
CORVA_FIXED_PACK(GachaPack, PackSilverTier6)
CORVA_FIXED_PACK(GachaPack, PackGoldTier1)
CORVA_FIXED_PACK(GachaPack, PackGoldTier2)
CORVA_FIXED_PACK(GachaPack, PackGoldTier3)
CORVA_FIXED_PACK(GachaPack, PackGoldTier4)
CORVA_FIXED_PACK(GachaPack, PackGoldTier5)
CORVA_FIXED_PACK(GachaPack, PackGoldTier6)
CORVA_FIXED_PACK(GachaPackPremium, PackPremiumSuper)
CORVA_FIXED_PACK(GachaPackPremium, PackPremiumMega)
CORVA_FIXED_PACK(GachaPackPremium, PackPremiumUltra)
CORVA_FIXED_PACK(GachaPackPremium, PackPremiumSuperSmall)
CORVA_FIXED_PACK(GachaPackPremium, PackPremiumMegaSmall)
CORVA_FIXED_PACK(GachaPackPremium, PackPremiumUltraSmall)
CORVA_FIXED_PACK(GachaPack, PackFtue1)
CORVA_FIXED_PACK(GachaPack, PackFtue2)
CORVA_FIXED_PACK(GachaPack, PackFtue3)
CORVA_FIXED_PACK(GachaPack, PackFtue4)
CORVA_FIXED_PACK(GachaPack, PackFtue5)
CORVA_FIXED_PACK(GachaPack, PackFtue6)
CORVA_FIXED_PACK(GachaPack, PackFtue7)
CORVA_FIXED_PACK(GachaPack, PackFtue8)
CORVA_FIXED_PACK(GachaPack, PackFtue9)
CORVA_FIXED_PACK(GachaPack, PackFtue10)
CORVA_FIXED_PACK(GachaPackPremium, PackCrown)

#undef CORVA_FIXED_PACK

GachaPacks* GachaPack::Values() {
    return DataAssetRegistry::FindCollection<GachaPacks>(GachaPacks::CollectionIdentifier);
}

std::shared_ptr<Tables::GachaPackEntity> GachaPack::gachaPackEntity() const {
    return FindRow<Tables::GachaPack>(Id());
}

std::shared_ptr<Tables::GachaPackType> GachaPack::gachaPackTypeEntity() const {
    std::shared_ptr<Tables::GachaPackEntity> row = gachaPackEntity();
    if (row == nullptr) return nullptr;
    // The local `row` keeps the pack row alive while its type text serves as the key.
    return FindRow<Tables::GachaPackTypes>(TextOf(row->Type()));
}

// Gives callers a row they can dereference unchecked, and puts the pack's id in the error when
// there is none.
std::shared_ptr<Tables::GachaPackEntity> GachaPack::RequirePackRow() const {
    std::shared_ptr<Tables::GachaPackEntity> row = gachaPackEntity();
    if (row == nullptr) {
        throw Platform::InvalidOperationException("The card pack '" + Id() + "' has no GachaPack row.");
    }
    return row;
}

namespace {

std::shared_ptr<Tables::GachaPackType> RequireTypeRow(const GachaPack& pack) {
    std::shared_ptr<Tables::GachaPackType> row = pack.gachaPackTypeEntity();
    // gachaPackTypeEntity returns null for a missing pack row as well as for a missing type row,
    // so both cases end in this one message.
    if (row == nullptr) {
        throw Platform::InvalidOperationException("The card pack '" + pack.Id() +
                                                  "' has no GachaPackTypes row.");
    }
    return row;
}

}  // namespace

float GachaPack::UnlockTimeSeconds() const {
    return static_cast<float>(RequireTypeRow(*this)->UnlockTimeSec());
}

std::int32_t GachaPack::GetBreakUnlockMinutesMultiplier() const {
    return RequireTypeRow(*this)->BreakUnlockMinutesMultiplier();
}

// The row decides, not the C++ class: a plain GachaPack whose loot group is "premium" counts as
// premium, and a GachaPackPremium with another loot group does not.
bool GachaPack::IsPremium() const { return RequirePackRow()->LootGroup() == PremiumGroup; }

bool GachaPack::IsGoldPack() const { return RequirePackRow()->Type() == GoldPackType; }

std::int64_t GachaPack::GetPremiumPackCost() const {
    std::shared_ptr<Tables::GachaPackEntity> row = RequirePackRow();
    // Tests the loot group on the row already in hand; calling IsPremium would read the row a
    // second time.
    if (row->LootGroup() != PremiumGroup) return 0;
    const Orvex::Configuration::Text& transaction = row->TransactionId();
    // A null and an empty transaction id both mean that there is no price to look up.
    if (!transaction || transaction->empty()) return 0;
    return Qbx::QbxHelper::GetTransactionCostProductAmount(Qbx::Text("gem"), transaction);
}

GachaPackVisual* GachaPack::GetGachaPackVisual() const {
    return GachaPackVisuals::Get(TextOf(RequirePackRow()->VisualId()));
}

std::string GachaPack::GetPackTierName(const Tables::TierInfoEntity* tierInfoEntity) const {
    // The premium test comes first, so a premium pack ignores the tier row it is given. The test
    // also needs the pack row, so this method throws without one even when a tier is passed.
    if (IsPremium()) return ::Corvalis::UI::LocalizationKeys::GACHA_PREMIUM_PACK().Localize();
    if (tierInfoEntity != nullptr) {
        return Localization::LocalizationService::GetLocalizedText(TextOf(tierInfoEntity->Id()));
    }
    return {};
}

GachaPackContents GachaPack::GetGachaPackContents() const {
    // Fetched first, so a pack without its row throws before any rule is scanned.
    std::shared_ptr<Tables::GachaPackEntity> row = RequirePackRow();
    std::shared_ptr<Tables::TierInfoEntity> tier = FindRow<Tables::TierInfo>(TextOf(row->LootGroup()));
    std::shared_ptr<Tables::GachaPackItemRules> rules = Tables::ReadTable<Tables::GachaPackItemRules>();
    GachaPackContents contents;
    for (const auto& entry : *rules) {
        const Tables::GachaPackItemRule& rule = *entry.Row;
        // The rules of all packs share one table, so every call walks the whole table and keeps
        // the rows that name this pack.
        if (rule.PackId() != Id()) continue;
        const std::string& category = TextOf(rule.ItemCategory());
        // The match is a case-sensitive substring test, so "Coin" would fall through to the card
        // branch, and a category holding both words counts as coins.
        if (category.find("coin") != std::string::npos) {
            // emplace replaces a value already held: coin rules of (10, 20) and then (50, 80)
            // leave (50, 80), not a sum.
            contents.MinMaxCoins.emplace(rule.AmountMin(), rule.AmountMax());
        } else if (category.find("gem") != std::string::npos) {
            contents.MinMaxGems.emplace(rule.AmountMin(), rule.AmountMax());
        } else {
            // Card rules add up and their minimum is not used. Two rules with maxima 3 and 5 and
            // guaranteed rares 1 and 2 give CardAmount 8 and RareCardAmount 3.
            contents.CardAmount += rule.AmountMax();
            contents.CommonCardAmount += rule.GuaranteedCommonAmount();
            contents.RareCardAmount += rule.GuaranteedRareAmount();
            contents.EpicCardAmount += rule.GuaranteedEpicAmount();
            contents.LegendaryCardAmount += rule.GuaranteedLegendaryAmount();
        }
    }
    if (GachaPackVisual* visual = GachaPackVisuals::Get(TextOf(row->VisualId()))) {
        contents.PackName = Localization::LocalizationService::GetLocalizedText(visual->LocalizationTag());
    }
    // `tier` may be null here; GetPackTierName then returns empty text unless the pack is premium.
    contents.TierName = GetPackTierName(tier.get());
    return contents;
}

void GachaPackPremium::ReadData(const nlohmann::json& data) {
    Platform::Assets::ReadMember(data, "TransactionId", transactionId);
}

void GachaPacks::Initialize() { Lookup().Build(GachaPack::Values()); }

bool GachaPacks::HasInitialized() { return Lookup().HasInitialized(); }

GachaPack* GachaPacks::GetGachaPackFromID(const std::string& gachaPackId) {
    // Checked on every lookup instead of once, so the map is built again after a reset. A failed
    // build throws from here, before Find runs.
    if (!HasInitialized()) Initialize();
    return Lookup().Find(gachaPackId);
}

void GachaPacks::ResetForTests() { Lookup() = PackLookup{}; }

InstalledGachaPackCatalogue::InstalledGachaPackCatalogue() {
    RegisterGachaDataAssetTypes();
    ::Corvalis::Match::GachaPackCatalogue::Install(this);
}

// Passes null without checking which catalogue is installed, so keep only one instance alive at a
// time.
InstalledGachaPackCatalogue::~InstalledGachaPackCatalogue() {
    ::Corvalis::Match::GachaPackCatalogue::Install(nullptr);
}

// Looks only at the collection, not at the tables: a pack without its row gives true here and
// still has no looks.
bool InstalledGachaPackCatalogue::HasGachaPack(const std::string& gachaId) {
    return GachaPacks::GetGachaPackFromID(gachaId) != nullptr;
}

std::optional<::Corvalis::Match::GachaPackLooks> InstalledGachaPackCatalogue::GetGachaPackLooks(
    const std::string& gachaId) {
    GachaPack* pack = GachaPacks::GetGachaPackFromID(gachaId);
    // A pack without its row shows as one without a visual set.
    if (pack == nullptr || pack->gachaPackEntity() == nullptr) return std::nullopt;
    // GetGachaPackVisual throws without a pack row; the row check above turns that case into an
    // empty result.
    GachaPackVisual* visual = pack->GetGachaPackVisual();
    if (visual == nullptr) return std::nullopt;
    return ::Corvalis::Match::GachaPackLooks{visual->PackSprite(), visual->OpenMenuTemplate()};
}

void RegisterGachaDataAssetTypes() {
    static std::once_flag once;
    // Concurrent callers wait until the first has registered everything. If a registration throws,
    // the flag stays unset and the next call starts again from the first kind.
    std::call_once(once, [] {
        DataAssetRegistry::RegisterItemType<GachaPack>(GachaPack::TypeName);
        DataAssetRegistry::RegisterItemType<GachaPackPremium>(GachaPackPremium::TypeName);
        DataAssetRegistry::RegisterCollectionType<GachaPacks>(GachaPacks::TypeName);
        DataAssetRegistry::RegisterItemType<GachaPackVisual>(GachaPackVisual::TypeName);
        DataAssetRegistry::RegisterCollectionType<GachaPackVisuals>(GachaPackVisuals::TypeName);
    });
}

}  // namespace Orvex::Gacha

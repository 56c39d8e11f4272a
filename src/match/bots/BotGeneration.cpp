/*
 * Picks a character and a set of equipment for a bot, and builds its picture address. A
 * WeightedRandomTierSelector reads the chance row of a tier and draws a tier id from it; the
 * generators then ask the character catalogues for items of that tier and choose one uniformly.
 * BotGenerationHelpers decides whether the choice is limited to common rarity. Since a drawn tier
 * may hold no matching item, both generators have fallbacks, and callers still have to expect an
 * empty id or a null piece when those find nothing.
 */
#include "match/bots/BotGeneration.h"

#include <array>

#include "characters/CharacterManager.h"
#include "characters/CollectionCatalogues.h"
#include "characters/view/TierCardVisual.h"
#include "core/config/ConfigurationService.h"
#include "platform/engine/Random.h"
#include "tables/DataAssets.h"
#include "tables/GameTables.h"

namespace Corvalis::Match {

namespace {

using Characters::TabID;
using Configuration::TierInfoEntity;
using Orvex::Configuration::ConfigurationService;

std::string TierTextOf(const Orvex::Configuration::Text& text) { return text.value_or(std::string()); }

template <class T>
T* PickUniform(const std::vector<T*>& candidates) {
    if (candidates.empty()) return nullptr;
    // The result indexes the vector directly, so this relies on an exclusive upper bound: three
    // candidates give Range(0, 3) and an index from 0 to 2.
    const std::int32_t index = Platform::Random::Range(0, static_cast<std::int32_t>(candidates.size()));
    return candidates[static_cast<std::size_t>(index)];
}

std::vector<Characters::CharacterRarity*> CommonOnly() { return {Characters::CharacterRarity::Common()}; }

}  // namespace

// ---- tier draw --------------------------------------------------------------------

WeightedRandomTierSelector::WeightedRandomTierSelector(std::string tierId,
                                                       bool isBotRatingLowerThanRecommended,
                                                       std::optional<std::int32_t> maxTierOrder)
    : tierId(std::move(tierId)), isBotRatingLowerThanRecommended(isBotRatingLowerThanRecommended) {
    // The row is read through this->tierId because the parameter of the same name has already been
    // moved from.
    const auto row = Configuration::ReadRow<Configuration::BotTierAvatarChances>(this->tierId);
    isPremiumAllowed = row->IsPremiumAllowed();
    const std::array<Characters::TierCardVisual*, 6> visuals = {
        Characters::TiersCardVisualStatic::Tier1(), Characters::TiersCardVisualStatic::Tier2(),
        Characters::TiersCardVisualStatic::Tier3(), Characters::TiersCardVisualStatic::Tier4(),
        Characters::TiersCardVisualStatic::Tier5(), Characters::TiersCardVisualStatic::Tier6()};
    // Weights and visuals are matched by index, so both arrays must stay in the same tier order.
    const std::array<float, 6> weights = {row->Tier1Percentage(), row->Tier2Percentage(),
                                          row->Tier3Percentage(), row->Tier4Percentage(),
                                          row->Tier5Percentage(), row->Tier6Percentage()};
    for (std::size_t i = 0; i < visuals.size(); ++i) {
        // The cap is inclusive and counts from zero: a maxTierOrder of 2 keeps the first three
        // tiers. A negative cap keeps none, and NextValue then returns an empty string.
        if (maxTierOrder.has_value() && static_cast<std::int32_t>(i) > *maxTierOrder) break;
        // Without a visual the id is built from the position counted from one, so index 0 gives
        // "tier1".
        const std::string id = visuals[i] != nullptr ? visuals[i]->TierId() : "tier" + std::to_string(i + 1);
        randomTierOptions.push_back({id, weights[i]});
    }
}

// For a bot rated below the recommendation nothing is random: the lowest tier with a non-zero
// weight wins. Weights of 0, 0, 30 and 70 give the third tier at every call. If all weights are
// zero, the result is empty.
std::string WeightedRandomTierSelector::NextValue() const {
    if (isBotRatingLowerThanRecommended) {
        for (const auto& option : randomTierOptions) {
            if (option.Second != 0) return option.First;
        }
        return {};
    }
    if (randomTierOptions.empty()) return {};
    return Orvex::Core::Random::GetWeightedRandom(randomTierOptions);
}

// ---- reduced choice ---------------------------------------------------------------

bool BotGenerationHelpers::IsFirstTier(const TierInfoEntity& tier) { return tier.Order() == 0; }

// One true condition is enough to limit the choice to common items.
bool BotGenerationHelpers::IsIgnoreHighRarity(const TierInfoEntity& tier, bool isFtue,
                                              bool isBotRatingLowerThanRecommended,
                                              bool onlyHasTier1Unlocked) {
    return IsFirstTier(tier) || isFtue || isBotRatingLowerThanRecommended || onlyHasTier1Unlocked;
}

// ---- character --------------------------------------------------------------------

std::string BotCharacterIdGenerator::GetRandomCharacterId(const TierInfoEntity& highestTier, bool isFtue,
                                                          bool onlyHasTier1Unlocked,
                                                          bool isBotRatingLowerThanRecommended) {
    const std::string highestId = TierTextOf(highestTier.Id());
    const WeightedRandomTierSelector selector(highestId, isBotRatingLowerThanRecommended);
    const std::string drawnTier = selector.NextValue();
    const bool reduced = BotGenerationHelpers::IsIgnoreHighRarity(
        highestTier, isFtue, isBotRatingLowerThanRecommended, onlyHasTier1Unlocked);
    const bool premium = selector.IsPremiumAllowed();
    std::vector<CharacterData*> candidates =
        reduced ? Characters::CharacterHandler::GetCharactersByTier(drawnTier, premium, CommonOnly())
                : Characters::CharacterHandler::GetCharactersByTier(drawnTier, premium);
    // The first fallback leaves the drawn tier for the player's highest one and takes common
    // characters only, even when the choice was not reduced. The premium setting stays as the row
    // gave it.
    if (candidates.empty()) {
        candidates = Characters::CharacterHandler::GetCharactersByTier(highestId, premium, CommonOnly());
    }
    if (CharacterData* chosen = PickUniform(candidates)) return chosen->ProductId();
    // The last resort ignores tier, rarity and the premium setting and takes the first character
    // in the catalogue; the id is empty only if the catalogue is empty or that character's own id
    // is.
    const std::vector<CharacterData*> all = Characters::Characters::Values();
    return all.empty() ? std::string() : all.front()->ProductId();
}

// ---- equipment --------------------------------------------------------------------

const std::vector<std::int32_t>& BotEquipmentGenerator::TabOrder() {
    static const std::vector<std::int32_t> tabs = {
        static_cast<std::int32_t>(TabID::Jersey), static_cast<std::int32_t>(TabID::Shorts),
        static_cast<std::int32_t>(TabID::Shoes), static_cast<std::int32_t>(TabID::RacketFrame),
        static_cast<std::int32_t>(TabID::Wrists)};
    return tabs;
}

// Gives the inclusive tier cap for equipment. The restriction still holds at exactly
// EquipmentRestrictionMaxLevel: with a limit of 10, level 10 is capped and level 11 is not. A
// restriction tier missing from the table lifts the cap to the highest tier.
std::int32_t BotEquipmentGenerator::MaximumTierOrder(std::uint32_t playerLevel) {
    const auto settings = Configuration::ReadRow<Configuration::BotGeneralSettings>(0);
    const auto tiers = ConfigurationService::Get<Configuration::TierInfo>();
    // Orders count from zero, so six rows give 5. Without a tier table the cap is 0, which leaves
    // only the first tier.
    const std::int32_t highest = tiers != nullptr ? static_cast<std::int32_t>(tiers->Count()) - 1 : 0;
    if (static_cast<std::int64_t>(playerLevel) > settings->EquipmentRestrictionMaxLevel()) return highest;
    const auto restriction =
        tiers != nullptr ? tiers->Find(TierTextOf(settings->EquipmentRestrictionMaxTier())) : nullptr;
    return restriction != nullptr ? restriction->Order() : highest;
}

std::vector<Characters::Equipment*> BotEquipmentGenerator::GetRandomBotEquipments(
    const TierInfoEntity& tier, bool isFtue, bool onlyHasTier1Unlocked, bool isBotRatingLowerThanRecommended,
    std::uint32_t playerLevel) {
    const WeightedRandomTierSelector selector(TierTextOf(tier.Id()), isBotRatingLowerThanRecommended,
                                              MaximumTierOrder(playerLevel));
    const bool reduced = BotGenerationHelpers::IsIgnoreHighRarity(
        tier, isFtue, isBotRatingLowerThanRecommended, onlyHasTier1Unlocked);
    Characters::CharacterManager& manager = Characters::CharacterManager::Instance();
    std::vector<Characters::Equipment*> pieces;
    for (const std::int32_t tabValue : TabOrder()) {
        const auto tab = static_cast<TabID>(tabValue);
        // Each tab makes its own draw, so the pieces of one bot can come from different tiers.
        const std::string drawnTier = selector.NextValue();
        std::vector<Characters::Equipment*> candidates =
            reduced ? manager.GetEquipmentsByTier(tab, drawnTier, selector.IsPremiumAllowed(), CommonOnly())
                    : manager.GetEquipmentsByTier(tab, drawnTier, selector.IsPremiumAllowed());
        if (candidates.empty()) candidates = manager.GetDefaultEquipmentForTabs({tab});
        // A null is pushed when even the defaults are empty, which keeps one entry per tab and
        // each piece at its tab's position.
        pieces.push_back(PickUniform(candidates));
    }
    return pieces;
}

// ---- picture address --------------------------------------------------------------

std::string BotMatcherUtils::EncodePathSegment(const std::string& segment) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    // A segment of one or two dots alone would be read as a step within the path, so its dots are
    // encoded: ".." becomes "%2E%2E", while "a.b" stays as it is.
    const bool dotsOnly = segment == "." || segment == "..";
    std::string out;
    for (const char c : segment) {
        // As an unsigned value the byte shifts to an index from 0 to 15; a negative char would
        // index before the table. A space, 0x20, becomes "%20".
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '_' || byte == '~' ||
                                (byte == '.' && !dotsOnly);
        if (unreserved) {
            out += c;
        } else {
            out += '%';
            out += Hex[byte >> 4];
            out += Hex[byte & 0x0F];
        }
    }
    return out;
}

std::string BotMatcherUtils::GetBotImageURLFromId(const std::string& imageId) {
    const Configuration::ScriptableString* base = Configuration::ScriptableString::ProfilePic();
    // With no base address the result is empty, not a bare "/" and id.
    if (base == nullptr || base->String().empty()) return {};
    return base->String() + "/" + EncodePathSegment(imageId);
}

}  // namespace Corvalis::Match

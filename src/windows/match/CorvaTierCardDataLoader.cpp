/*
 * Joins the tier table, the gameplay settings table and the style registry into carousel cards,
 * and answers level questions straight from the tier table. The tables are read anew on each call;
 * the state kept here is one profile manager pointer, which supplies the player's level and is
 * handed to new cards. A card keeps the pointer it was built with, so installing another manager
 * doesn't reach cards already made.
 */
#include "windows/match/CorvaTierCardDataLoader.h"

#include <algorithm>

#include "characters/view/TierCardVisual.h"
#include "core/config/ConfigurationService.h"
#include "match/driver/MatchSeams.h"
#include "services/UserProfileData.h"

namespace Corvalis::UI {

namespace {

using Orvex::Configuration::ConfigurationService;
using TierRow = std::shared_ptr<const Configuration::TierInfoEntity>;

// Returns the pointer by reference so that installing a manager and finding one on first use write
// the same slot.
Match::IPlayerProfileManager*& InstalledProfileManager() {
    static Match::IPlayerProfileManager* manager = nullptr;
    return manager;
}

// The tier rows in table order.
std::vector<TierRow> TierRows() {
    std::vector<TierRow> rows;
    const auto table = ConfigurationService::Get<Configuration::TierInfo>();
    if (table == nullptr) return rows;
    for (const auto& entry : *table) rows.push_back(entry.Row);
    return rows;
}

// `items` ordered by `key`, equal keys keeping their order.
template <class T, class Key>
std::vector<T> StableOrder(const std::vector<T>& items, Key key) {
    std::vector<std::size_t> order(items.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const auto ka = key(items[a]);
        const auto kb = key(items[b]);
        // The index breaks ties, because std::sort alone doesn't keep equal keys in order: keys 2,
        // 1, 2 at indices 0, 1, 2 give the order 1, 0, 2.
        return ka != kb ? ka < kb : a < b;
    });
    std::vector<T> sorted;
    sorted.reserve(items.size());
    for (std::size_t i : order) sorted.push_back(items[i]);
    return sorted;
}

template <class Key>
std::vector<TierRow> SortedBy(Key key) {
    return StableOrder(TierRows(), [&](const TierRow& row) { return key(*row); });
}

std::shared_ptr<const Configuration::GameplayTierSetting> SettingOf(const std::string& id) {
    const auto table = ConfigurationService::Get<Configuration::GameplayTierSettings>();
    return table != nullptr ? table->Find(id) : nullptr;
}

}  // namespace

void CorvaTierCardDataLoader::InstallPlayerProfileManager(
    Match::IPlayerProfileManager* profileManager) noexcept {
    InstalledProfileManager() = profileManager;
}

Match::IPlayerProfileManager* CorvaTierCardDataLoader::PlayerProfileManager() {
    Match::IPlayerProfileManager*& manager = InstalledProfileManager();
    // A null result isn't final: the lookup is repeated on the next call until the match services
    // have a manager.
    if (manager == nullptr) manager = Match::MatchServices::Current().ProfileManager;
    return manager;
}

std::uint32_t CorvaTierCardDataLoader::PlayerLevel() {
    Match::IPlayerProfileManager* manager = PlayerProfileManager();
    // Level 0 without a manager leaves open just the tiers whose unlock level is 0 or lower.
    return manager != nullptr ? manager->PlayerProfile().Level : 0;
}

std::vector<std::shared_ptr<const Orvex::ZQTierSelector::ITierCardData>>
CorvaTierCardDataLoader::LoadTierCardData() {
    const Characters::TiersCardVisual* visuals = Characters::TiersCardVisualStatic::Values();
    std::vector<std::shared_ptr<const CorvaTierCardData>> cards;
    for (const TierRow& row : TierRows()) {
        const Characters::TierCardVisual* visual =
            visuals != nullptr ? visuals->GetTierCardVisual(row->Id().value_or(std::string())) : nullptr;
        // Styles are matched in table order, before the sort below: with rows A, B, C and no style
        // for B, only A is loaded, even if C has the lowest display order. Without a registry the
        // list is empty.
        if (visual == nullptr) break;
        cards.push_back(std::make_shared<CorvaTierCardData>(row, SettingOf(row->Id().value_or(std::string())),
                                                            visual, PlayerProfileManager()));
    }
    // Reading the row unchecked relies on each card here being built from a row; cards from
    // GetTierCardData may lack one.
    const auto sorted = StableOrder(cards, [](const auto& card) { return card->TierInfoEntity()->Order(); });
    return {sorted.begin(), sorted.end()};
}

std::shared_ptr<const Configuration::TierInfoEntity> CorvaTierCardDataLoader::GetHighestUnlockedTier() {
    const std::int64_t level = PlayerLevel();
    TierRow highest;
    for (const TierRow& row : SortedBy([](const Configuration::TierInfoEntity& r) { return r.Order(); })) {
        // Stops at the first locked row instead of looking for the best open one: unlock levels 1,
        // 5, 3 in display order at player level 4 give the first row, although the third is open
        // too.
        if (row->LevelUnlock() > level) break;
        highest = row;
    }
    return highest;
}

bool CorvaTierCardDataLoader::OnlyHasTier1Unlocked() {
    const std::vector<TierRow> rows =
        SortedBy([](const Configuration::TierInfoEntity& r) { return r.LevelUnlock(); });
    if (rows.size() < 2) return true;
    // The sort makes rows[1] the second-lowest unlock level, whatever the display order: levels
    // 10, 1, 5 become 1, 5, 10, so player level 4 gives true and 5 gives false.
    return static_cast<std::int64_t>(PlayerLevel()) < rows[1]->LevelUnlock();
}

std::shared_ptr<const CorvaTierCardData> CorvaTierCardDataLoader::GetTierCardData(std::int32_t index) {
    const Characters::TiersCardVisual* visuals = Characters::TiersCardVisualStatic::Values();
    if (visuals == nullptr || index < 0) return nullptr;
    const std::vector<Characters::TierCardVisual*> items = visuals->ItemsOf<Characters::TierCardVisual>();
    if (static_cast<std::size_t>(index) >= items.size()) return nullptr;
    const Characters::TierCardVisual* visual = items[static_cast<std::size_t>(index)];
    const std::string& id = visual->TierId();
    const auto tiers = ConfigurationService::Get<Configuration::TierInfo>();
    // The index counts styles in the registry, not tiers in table or display order; the style's
    // tier id then finds both rows. A card left without a tier row has unlock level 0 and so
    // counts as unlocked.
    return std::make_shared<CorvaTierCardData>(tiers != nullptr ? tiers->Find(id) : nullptr, SettingOf(id),
                                               visual, PlayerProfileManager());
}

// Follows the registry's first style, so reordering the styles changes the tutorial's tier, while
// changing the rows' display order doesn't.
std::shared_ptr<const Match::CorvaTierCardData> CorvaTierCardDataLoader::GetTutorialTier() {
    const auto card = GetTierCardData(0);
    return card != nullptr ? card->ToMatchCard() : nullptr;
}

}  // namespace Corvalis::UI

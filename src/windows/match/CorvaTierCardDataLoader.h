#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "tables/GameTables.h"
#include "ui/widgets/TierCard.h"
#include "windows/match/CorvaTierCardData.h"

namespace Corvalis::UI {

// The tier carousel's card loader: one card per tier row that has a card
// style, ordered by the rows' display order. Its static queries tell the bot
// generator the highest unlocked tier and whether only the first tier is
// unlocked, and give the tutorial and the developer tools a card by the
// style registry's index. The player's level comes from the profile manager
// installed here, else the match services' one, found on first use and kept.
// Main thread.
class CorvaTierCardDataLoader final : public Orvex::ZQTierSelector::TierCardDataLoader {
public:
    // The cards in display order (stable by TierInfo order). A tier row
    // without a card style ends the list there, in table order; a tier
    // without its gameplay row keeps a card without rules.
    [[nodiscard]] std::vector<std::shared_ptr<const Orvex::ZQTierSelector::ITierCardData>> LoadTierCardData()
        override;

    // The last row, in display order, reached before the first locked one;
    // null when the first row is locked or there are no rows.
    [[nodiscard]] static std::shared_ptr<const Configuration::TierInfoEntity> GetHighestUnlockedTier();
    // By unlock level: true with fewer than two rows, else the player's
    // level is below the second row's unlock level.
    [[nodiscard]] static bool OnlyHasTier1Unlocked();
    // A new card for the style at `index` of the style registry, with the
    // rows of its tier id (each absent when its table lacks the id); null
    // when there is no style at the index.
    [[nodiscard]] static std::shared_ptr<const CorvaTierCardData> GetTierCardData(std::int32_t index);
    // The tutorial's tier: the card at index 0, as the match reads it; null
    // without one.
    [[nodiscard]] static std::shared_ptr<const Match::CorvaTierCardData> GetTutorialTier();

    // The profile manager the cards and queries read (borrowed; null: the
    // match services' one on next use).
    static void InstallPlayerProfileManager(Match::IPlayerProfileManager* profileManager) noexcept;
    [[nodiscard]] static Match::IPlayerProfileManager* PlayerProfileManager();

private:
    [[nodiscard]] static std::uint32_t PlayerLevel();
};

}  // namespace Corvalis::UI

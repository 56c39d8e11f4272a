#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "characters/CollectionTypes.h"
#include "core/runtime/Singleton.h"
#include "platform/tasks/Task.h"

namespace Corvalis::Characters {

// Level-ups of characters and pieces: the prices (wallet transactions
// "<product>_upgrade_level_<target level>"), the backend's upgrade requests
// and their answers, the tab counts, and the bulk unlock of every item that
// has collected the cards of its first level. Main thread; answers arrive on
// later frames.
class UpgradeManager : public Orvex::Core::Singleton<UpgradeManager> {
public:
    [[nodiscard]] static std::string GetTransactionID(const std::string& itemID, std::int32_t level);
    // Cards held now, and the cards and coins of the transaction of `level`.
    [[nodiscard]] UpgradeInfo GetUpgradeInfo(const std::string& itemID, std::int32_t level) const;
    // GetUpgradeInfo at the wallet level + 1.
    [[nodiscard]] UpgradeInfo GetNextUpgradeInfo(const std::string& productID) const;

    // Sends the upgrade request and handles its answer; the task ends when
    // the answer has been handled. Every answer counts down the bulk counter
    // (calling and dropping the bulk callback when it reaches 0), then
    // onCompleteCallback (may be empty) gets true for a performed upgrade,
    // false otherwise, exactly once:
    // - success (or no result): true, then "currency_updater" is published;
    // - failure: false, then the reason's popup or event (an unlisted reason
    //   as Unspecified);
    // - no answer object: false;
    // - a failed request (send error, time-out): counted like an answer,
    //   false, and the task ends with that error.
    [[nodiscard]] Platform::Task<void> UpgradeProduct(std::string productId,
                                                      std::function<void(bool)> onCompleteCallback);

    void ShowUnspecifiedPopup();
    void ShowNotUpgradablePopup();
    void ShowInsufficientCoinsPopup(const std::string& productId);
    // The button sound, then the popup layer's top window closes.
    void ExitPopUp();

    [[nodiscard]] bool HasLevelZeroItemsToUnlock() const;
    // Upgrades every piece, then every character, that can be unlocked;
    // true when a request was sent (the callback is then called once, when
    // the last answer is in), false when none was (the callback is dropped).
    bool UnlockAllLevelZeroItems(std::function<void()> onUpgradesCompletedCallback);
    [[nodiscard]] std::int32_t GetTotalAvailableUpgradesForTab(TabID tabId) const;
    [[nodiscard]] std::vector<IAvatarItem*> GetAllUpgradeReadyItems(TabID tabId) const;
    [[nodiscard]] std::vector<IAvatarItem*> GetAllUpgradedItems(TabID tabId) const;

    // The answers a bulk unlock still awaits.
    [[nodiscard]] std::int32_t OngoingUpgrades() const noexcept { return ongoingUpgrades; }
    // Forgets the counter and the bulk callback.
    void ResetForTests();

private:
    void CountAnswer();

    std::int32_t ongoingUpgrades = 0;
    std::function<void()> multipleUpgradesCompletedCallback;
};

}  // namespace Corvalis::Characters

#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "match/results/RewardsSeams.h"
#include "platform/tasks/Task.h"

namespace Orvex::Gacha {

class GachaPackPremium;
class GachaPackVisual;

// What one pack opening gives, as the opening window shows it: the cards in
// their display order (coin card, gem card, the other products, then the
// duplicate cards).
class GachaOpenPackReward {
public:
    explicit GachaOpenPackReward(std::vector<RewardCardData> rewards) : Rewards(std::move(rewards)) {}

    std::vector<RewardCardData> Rewards;
};

// The set-up contract of the pack-opening window, the window of the
// registry entry Window::GachaOpenPack(). The card-pack service replaces the
// top window of the entry's layer with that window and, before it enters,
// awaits SetupAsync on the new instance (at most the registry's set-up limit
// of 5 s of game time; a late or failed set-up fails the opening request).
//
// Called once per instance, on the main thread, by CorvaGachaService's
// ShowGachaOpenAnimation forms:
// - `gachaPackVisual`: the opened pack's visual set (a catalogue asset that
//   outlives the window); never null.
// - `reward`: the opening's cards, already taken from the service's last
//   opening record (the record's duplicate cards are handed out once).
// - `onAnimationFinish`: to be called once when the player leaves the window
//   after the last pack; may be empty.
// - `additionalGachaPacks`: pack identifiers still to open, in order; the
//   window opens each itself (one product-open request per pack, through
//   CorvaGachaService::CorvaInstance()->SendProductChestOpenRequest, when the
//   previous pack's animation reaches its reopen step) and shows the cards
//   that GetLastGachaRewards() gives after that answer. Empty: one pack.
// The task completes when the window is ready to enter; a failure fails the
// opening request.
class IGachaOpenPackWindow {
public:
    virtual ~IGachaOpenPackWindow() = default;
    [[nodiscard]] virtual Platform::Task<void> SetupAsync(const GachaPackVisual* gachaPackVisual,
                                                          GachaOpenPackReward reward,
                                                          std::function<void()> onAnimationFinish,
                                                          std::vector<std::string> additionalGachaPacks) = 0;
};

// The set-up contract of the premium-pack popup, the window of the registry
// entry Window::GachaPremiumPackPopup(), under the same rules: the service
// replaces the top window of the entry's layer with it and awaits
// SetupAsync(gachaPack) before it enters. `gachaPack` is a catalogue asset
// that outlives the popup. Main thread.
class IGachaPremiumPackPopup {
public:
    virtual ~IGachaPremiumPackPopup() = default;
    [[nodiscard]] virtual Platform::Task<void> SetupAsync(const GachaPackPremium& gachaPack) = 0;
};

}  // namespace Orvex::Gacha

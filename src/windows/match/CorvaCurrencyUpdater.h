#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Object.h"
#include "platform/tasks/Task.h"
#include "ui/widgets/BindActionToButton.h"
#include "ui/widgets/CurrencyUpdater.h"

namespace Corvalis::UI {

// The shop opened at a section (its display type) as the currency counters
// ask for it. Installed by whoever owns the shop; borrowed. Main thread.
class ICurrencyShopEntry {
public:
    virtual ~ICurrencyShopEntry() = default;
    // Opens the shop at `displayTypeId`, segment `segment`, no target offer, no callback.
    [[nodiscard]] virtual Platform::Task<void> EnterShopAsync(std::int32_t displayTypeId,
                                                              std::int32_t segment) = 0;

    static void Install(ICurrencyShopEntry* entry) noexcept;
    [[nodiscard]] static ICurrencyShopEntry* Current() noexcept;
};

// The game's coin and gem counter (result screens, menus). At each
// activation it picks what to show from the wallet history's last change of
// its product:
// - fetchWinner (result screens): with a recorded change, that change is
//   pending; the counter shows the change's new amount when the last match's
//   winner is not player 0 and its old amount when player 0 (the local
//   player of a bot match) won, so it counts up on "currency_updater";
// - delaySetup: the last change is pending; the counter shows the old amount
//   (gems: the wallet's amount when there is no change or it is below 1;
//   any product without a change: the wallet's amount);
// - otherwise the wallet's amount.
// Counting up plays the roll-up sound unless the main menu is open; a tap
// opens the shop at the gem section (display type 80) for "gem", else at
// the coin section (70). Main thread.
class CorvaCurrencyUpdater final : public Orvex::UI::CurrencyUpdater {
public:
    static constexpr std::int32_t shopCoinsDisplayTypeId = 70;
    static constexpr std::int32_t shopGemsDisplayTypeId = 80;

    // The product counted (its wallet product name).
    std::string product;
    bool fetchWinner = false;
    bool delaySetup = false;

    [[nodiscard]] std::string ProductId() const override { return product; }
    void OnClick() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnCurrencyUpdateStarted(bool isIncreasing) override;
    void OnCurrencyUpdateEnded() override;
};

// A counter's button (the counter itself or its plus button): a tap passes
// to the counter's OnClick. The counter is held weakly (the template's).
class CurrencyCounterButton final : public Orvex::UI::OnClickButton {
public:
    Platform::Handle<CorvaCurrencyUpdater> counter;

    void OnClick() override {
        if (CorvaCurrencyUpdater* target = counter.Get()) target->OnClick();
    }
};

}  // namespace Corvalis::UI

/*
 * Chooses, at each activation, the number a currency counter shows and the change it holds
 * pending. OnEnable reads the product's last recorded change and, for result screens, the last
 * match's winner. The start and end hooks play and stop the roll-up sound, and OnDisable runs the
 * end hook too. Taps go to the installed shop entry, which is borrowed and may be null.
 */
#include "windows/match/CorvaCurrencyUpdater.h"

#include <memory>
#include <optional>
#include <utility>

#include "core/audio/AudioManager.h"
#include "match/hud/HudSupport.h"
#include "match/view/AudioEvents.h"
#include "services/WalletHistoryManager.h"
#include "simulation/state/GameState.h"
#include "simulation/state/IMatchDriver.h"
#include "simulation/state/StatesManager.h"
#include "windowscore/Window.h"

namespace Corvalis::UI {

namespace {

ICurrencyShopEntry* installedShop = nullptr;

// A recorded wallet change as the counter's pending change.
class HistoryChange final : public Orvex::UI::IProductPropertyValueChange {
public:
    // The change must not be null, since both getters dereference it; OnEnable tests for that
    // before it makes one.
    explicit HistoryChange(Services::WalletHistoryManager::ChangePtr change) : change_(std::move(change)) {}
    [[nodiscard]] const Orvex::UI::IProduct& Product() const override { return *change_->Product(); }
    [[nodiscard]] std::int64_t Value() const override { return change_->Value(); }

private:
    Services::WalletHistoryManager::ChangePtr change_;
};

// Null both for a product without an entry and for one with an empty list, so callers need a
// single test.
Services::WalletHistoryManager::ChangePtr LastChange(const std::string& productId) {
    const auto& history = Services::WalletHistoryManager::ProductIdToAmountChangeHistory();
    const auto found = history.find(productId);
    if (found == history.end() || found->second.empty()) return nullptr;
    return found->second.back();
}

// The last match state's winner; empty without a match history.
std::optional<std::int32_t> LastWinner() {
    const Simulation::IMatchDriver* driver = Simulation::IMatchDriver::Current();
    const Simulation::StatesManager* history = driver != nullptr ? driver->StateManager() : nullptr;
    if (history == nullptr) return std::nullopt;
    return history->GetLastGameStateReadonly().WinnerID;
}

}  // namespace

void ICurrencyShopEntry::Install(ICurrencyShopEntry* entry) noexcept { installedShop = entry; }
ICurrencyShopEntry* ICurrencyShopEntry::Current() noexcept { return installedShop; }

void CorvaCurrencyUpdater::OnEnable() {
    // The base subscribes to "currency_updater"; what it shows is chosen here
    // (an inactive counter has no amount set, so the shown value always
    // differs from a change's new amount at activation).
    SetCurrencyCurrentValue(0);
    CurrencyUpdater::OnEnable();
    const auto last = LastChange(ProductId());
    // Without a recorded change, a fetchWinner counter falls through to the delaySetup branch if
    // that is set, else to the wallet's amount.
    if (fetchWinner && last != nullptr) {
        SetAmountChange(std::make_shared<HistoryChange>(last));
        const std::optional<std::int32_t> winner = LastWinner();
        // An unknown winner counts as not won. For a change from 100 to 150, a win shows 100 with
        // 150 pending, so there is something to count up; otherwise 150 shows at once.
        const bool localWon = winner.has_value() && *winner == 0;
        SetCurrencyCurrentValue(localWon ? last->FromValue() : last->Value());
    } else if (delaySetup) {
        if (last != nullptr) SetAmountChange(std::make_shared<HistoryChange>(last));
        // Only gems need a gain: a last change of -20 shows the wallet's amount for gems, but the
        // old amount for coins.
        const bool gemWithoutGain = ProductId() == "gem" && (last == nullptr || last->DeltaValue() < 1);
        // The null test also protects the FromValue call below, for products other than gems.
        if (last == nullptr || gemWithoutGain) {
            ShowWalletAmount();
            return;
        }
        SetCurrencyCurrentValue(last->FromValue());
    } else {
        ShowWalletAmount();
        return;
    }
    // Reached only when a value was set from the history; the wallet branches have returned by
    // now.
    UpdateText(CurrencyCurrentValue());
}

void CorvaCurrencyUpdater::OnDisable() {
    // Stops the roll-up sound when the counter is disabled in the middle of a count.
    OnCurrencyUpdateEnded();
    CurrencyUpdater::OnDisable();
}

void CorvaCurrencyUpdater::OnCurrencyUpdateStarted(bool isIncreasing) {
    if (!isIncreasing) return;
    if (const Window* menu = Window::MainMenu(); menu != nullptr && menu->IsOpen()) return;
    Match::PlaySound(Match::AudioEvents::CurrencyRollupEvent());
}

void CorvaCurrencyUpdater::OnCurrencyUpdateEnded() {
    if (Orvex::Audio::AudioManager::Instance() == nullptr) return;
    if (Orvex::Audio::AudioEvent* event = Match::AudioEvents::CurrencyRollupEvent()) event->Stop();
}

// Does nothing without a shop. The returned task is dropped, so nothing here waits for the shop to
// open.
void CorvaCurrencyUpdater::OnClick() {
    ICurrencyShopEntry* shop = ICurrencyShopEntry::Current();
    if (shop == nullptr) return;
    (void)shop->EnterShopAsync(ProductId() == "gem" ? shopGemsDisplayTypeId : shopCoinsDisplayTypeId, 0);
}

}  // namespace Corvalis::UI

#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/routines/Coroutine.h"
#include "platform/text/TextComponents.h"
#include "platform/util/EventSource.h"
#include "ui/widgets/IWallet.h"

namespace Orvex::UI {

// Shows how much of one wallet product the player holds. A wallet change is
// only noted; the counter counts to the new amount once the game announces
// "currency_updater" on the text-keyed event bus (when the reward icons have
// landed, a purchase has completed, ...), over one second of game time
// whatever the difference. A subclass names the product and reacts to the
// start and end of a count and to taps.
//
// Counting is exact in 64-bit integers: after t seconds of the count the
// amount shown is the start plus (target − start) × t, truncated towards
// the start, with frame durations taken in whole microseconds; the count
// shows the target exactly in the frame in which the second is over and
// ends in the frame after. Main thread only.
class CurrencyUpdater : public Platform::Component {
public:
    // The event key on which counters start counting.
    static constexpr const char* CurrencyUpdateEventId = "currency_updater";
    // Announces CurrencyUpdateEventId (no arguments) on the text-keyed bus:
    // every counter counts to the wallet's amount.
    static void PublishCurrencyUpdate();
    // CurrencyCurrentValue before the amount has been read from the wallet.
    static constexpr std::int64_t UnreadAmount = std::numeric_limits<std::int64_t>::min();

    // The text that shows the amount, set in the object template (a UiText or RichText).
    Platform::Handle<Platform::ITextComponent> currencyText;

    // The amount on display; UnreadAmount when created and after each disabling.
    [[nodiscard]] std::int64_t CurrencyCurrentValue() const noexcept { return currencyCurrentValue_; }
    // The last change of this product that is not shown yet, or null.
    [[nodiscard]] const std::shared_ptr<const IProductPropertyValueChange>& AmountChange() const noexcept {
        return amountChange_;
    }
    // Whether a count runs.
    [[nodiscard]] bool IsCounting() const noexcept {
        return currencyEnumerator_.IsValid() && !currencyEnumerator_.IsDone();
    }

    // The counter was tapped (bound to the counter's button; the base never calls it).
    virtual void OnClick() = 0;

protected:
    // The wallet product's name.
    [[nodiscard]] virtual std::string ProductId() const = 0;
    // Subscribes to the wallet's changes for the counter's whole life.
    void Awake() override;
    // Listens to "currency_updater" and shows the wallet's amount at once.
    void OnEnable() override;
    // Stops listening, cuts a running count short and forgets the shown
    // amount and the pending change.
    void OnDisable() override;
    void OnDestroy() override;

    // Writes the amount's short text (StringUtils::ConvertToCurrencyString) into currencyText.
    virtual void UpdateText(std::int64_t currencyValue);
    // A count begins; true when it counts up.
    virtual void OnCurrencyUpdateStarted(bool isIncreasing) = 0;
    // A count has ended or was cut short.
    virtual void OnCurrencyUpdateEnded() = 0;

    // For subclasses that pick what to show at activation: the amount on
    // display (not written to the text), the pending change, and the
    // wallet's amount read and shown now.
    void SetCurrencyCurrentValue(std::int64_t value) noexcept { currencyCurrentValue_ = value; }
    void SetAmountChange(std::shared_ptr<const IProductPropertyValueChange> change) {
        amountChange_ = std::move(change);
    }
    void ShowWalletAmount() { ReadInitialAmount(); }

private:
    void OnWalletChanged(const IProductPropertyContainer& changes);
    void OnCurrencyUpdateEvent();
    void ReadInitialAmount();
    static Platform::Enumerator Count(Platform::Handle<CurrencyUpdater> self, std::int64_t target);

    std::int64_t currencyCurrentValue_ = UnreadAmount;
    std::shared_ptr<const IProductPropertyValueChange> amountChange_;
    Platform::Coroutine currencyEnumerator_;
    Platform::Subscription walletChanged_;
    Platform::Subscription currencyUpdateEvent_;
};

}  // namespace Orvex::UI

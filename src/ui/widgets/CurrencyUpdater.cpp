/*
 * Keeps a text in step with one product's wallet amount by counting towards it. The wallet's
 * subscription only fills amountChange_; the dispatcher's event then starts Count, which consumes
 * that change and moves currencyCurrentValue_ frame by frame. OnEnable and OnDisable bracket the
 * event subscription, while the wallet subscription runs from Awake to OnDestroy.
 * currencyEnumerator_ marks a count in progress, and whoever ends that count clears it and calls
 * OnCurrencyUpdateEnded.
 */
#include "ui/widgets/CurrencyUpdater.h"

#include <cmath>

#include "core/events/EventDispatcher.h"
#include "core/util/StringUtils.h"
#include "platform/engine/Time.h"
#include "platform/log/Log.h"

namespace Orvex::UI {

namespace {

constexpr std::int64_t MicrosPerSecond = 1'000'000;

// The scaled duration of the last frame in whole microseconds.
std::int64_t FrameMicros() {
    // A frame of 0.0167 s gives 16700. Negative durations become 0, so the elapsed time cannot run
    // backwards.
    const long long micros = std::llround(static_cast<double>(Platform::Time::DeltaTime()) * 1e6);
    return micros > 0 ? static_cast<std::int64_t>(micros) : 0;
}

}  // namespace

void CurrencyUpdater::Awake() {
    IWallet* wallet = Wallet::Implementation();
    if (wallet == nullptr) {
        Platform::Log::Warning("[CurrencyUpdater] No wallet is installed: the counter of " + ProductId() +
                               " shows 0 and follows no changes.");
        return;
    }
    // The handler captures this, so the subscription must be dropped before the object goes;
    // OnDestroy does that.
    walletChanged_ = wallet->SubscribeOnChanged(
        [this](IWallet&, const IProductPropertyContainer& changes) { OnWalletChanged(changes); });
}

void CurrencyUpdater::PublishCurrencyUpdate() {
    Core::EventDispatcher<>::GlobalInstance().Publish(CurrencyUpdateEventId, Core::ObjectArray{});
}

void CurrencyUpdater::OnEnable() {
    currencyUpdateEvent_ = Core::EventDispatcher<>::GlobalInstance().Subscribe(
        CurrencyUpdateEventId,
        [this](const std::string&, const Core::ObjectArray&) { OnCurrencyUpdateEvent(); });
    // A subclass that has already set an amount keeps it; only the unread marker triggers a read
    // from the wallet.
    if (currencyCurrentValue_ == UnreadAmount) ReadInitialAmount();
}

void CurrencyUpdater::OnDisable() {
    currencyUpdateEvent_.Reset();
    if (currencyEnumerator_.IsValid()) {
        StopCoroutine(currencyEnumerator_);
        // Cleared before the hook, so IsCounting is already false when the subclass reacts.
        currencyEnumerator_ = {};
        OnCurrencyUpdateEnded();
    }
    // The marker makes the next OnEnable read the wallet afresh, which also covers the pending
    // change dropped below.
    currencyCurrentValue_ = UnreadAmount;
    amountChange_.reset();
}

void CurrencyUpdater::OnDestroy() { walletChanged_.Reset(); }

void CurrencyUpdater::UpdateText(std::int64_t currencyValue) {
    if (Platform::ITextComponent* text = currencyText.Get()) {
        text->SetText(Core::StringUtils::ConvertToCurrencyString(currencyValue));
    }
}

void CurrencyUpdater::ReadInitialAmount() {
    const IQbxDataModelEntityProvider* catalogue = QbxDataModelEntityProvider::Implementation();
    const IProduct* product = catalogue != nullptr ? catalogue->GetProduct(ProductId()) : nullptr;
    IWallet* wallet = Wallet::Implementation();
    // An unknown product arrives as null, for which the wallet answers null, and the counter then
    // shows 0.
    const auto amount = wallet != nullptr ? wallet->GetAmountValue(product) : nullptr;
    currencyCurrentValue_ = amount ? amount->Value() : 0;
    UpdateText(currencyCurrentValue_);
}

void CurrencyUpdater::OnWalletChanged(const IProductPropertyContainer& changes) {
    const std::string productId = ProductId();
    amountChange_.reset();
    for (const auto& change : changes.GetValues()) {
        if (change && change->Product().Name() == productId) {
            amountChange_ = change;
            break;
        }
    }
}

void CurrencyUpdater::OnCurrencyUpdateEvent() {
    // Without a noted change for this product the announcement is ignored, and a count already
    // running goes on undisturbed.
    if (!IsActiveAndEnabled() || !amountChange_) return;
    if (currencyEnumerator_.IsValid()) {
        StopCoroutine(currencyEnumerator_);
        currencyEnumerator_ = {};
        OnCurrencyUpdateEnded();
    }
    Platform::Coroutine count =
        StartCoroutine(Count(Platform::Handle<CurrencyUpdater>(this), amountChange_->Value()));
    // A count that had nothing to do ended inside StartCoroutine.
    if (!count.IsDone()) currencyEnumerator_ = count;
}

Platform::Enumerator CurrencyUpdater::Count(Platform::Handle<CurrencyUpdater> self, std::int64_t target) {
    CurrencyUpdater* counter = self.Get();
    if (counter == nullptr) co_return;
    // A count that replaces a running one starts from the amount on display, so the text does not
    // jump.
    const std::int64_t start = counter->currencyCurrentValue_;
    const bool increasing = start < target;
    counter->OnCurrencyUpdateStarted(increasing);
    // Cleared after the start hook, which can therefore still read AmountChange. From here on a
    // repeated announcement does not restart this count.
    counter->amountChange_.reset();
    // The whole difference, which may exceed the signed range.
    const std::uint64_t distance =
        increasing ? static_cast<std::uint64_t>(target) - static_cast<std::uint64_t>(start)
                   : static_cast<std::uint64_t>(start) - static_cast<std::uint64_t>(target);
    std::int64_t elapsedMicros = 0;
    for (;;) {
        // Resolved again on each pass, because the component may have been destroyed while the
        // routine was suspended.
        counter = self.Get();
        if (counter == nullptr) co_return;
        // If start equals target, this ends the count in the first pass, with both hooks called
        // and no text written.
        if (counter->currencyCurrentValue_ == target) {
            counter->currencyEnumerator_ = {};
            counter->OnCurrencyUpdateEnded();
            co_return;
        }
        elapsedMicros += FrameMicros();
        std::int64_t value = target;
        if (elapsedMicros < MicrosPerSecond) {
            // Below 2^84: the distance is below 2^64, the microseconds below 2^20.
            const auto moved =
                static_cast<std::uint64_t>(static_cast<unsigned __int128>(distance) *
                                           static_cast<std::uint64_t>(elapsedMicros) / MicrosPerSecond);
            const std::uint64_t from = static_cast<std::uint64_t>(start);
            // Unsigned arithmetic wraps instead of overflowing. From 100 to 400 at 250000
            // microseconds, moved is 300 × 250000 / 1000000 = 75, so 175 is shown; from 400 down
            // to 100 it is 325.
            value = static_cast<std::int64_t>(increasing ? from + moved : from - moved);
        }
        counter->currencyCurrentValue_ = value;
        counter->UpdateText(value);
        co_yield nullptr;
    }
}

}  // namespace Orvex::UI

/*
 * Fills and drives the pack popups from a pack's data: a shared base writes the titles, contents,
 * model and glow, and the premium and button-less popups add their own button wiring on top. Setup
 * calls lay a popup out, while the enter and exit hooks handle what belongs to its time on screen,
 * such as the blur and the purchase listener. Template objects are reached through weak handles
 * that are checked at each use, so a missing node leaves its part untouched instead of failing the
 * setup. Callbacks and code resumed after a wait look the popup up again the same way, because it
 * may be gone by then.
 */
#include "rewards/screens/GachaPackPopup.h"

#include <any>
#include <cmath>
#include <utility>

#include "core/events/EventDispatcher.h"
#include "core/util/StringUtils.h"
#include "match/hud/HudSupport.h"
#include "match/view/AudioEvents.h"
#include "match/view/BlurController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "rewards/gacha/GachaPack.h"
#include "rewards/gacha/GachaPackVisual.h"
#include "rewards/screens/CardPackScreenSupport.h"
#include "ui/widgets/StandardTimer.h"
#include "wallet/QbxHelper.h"
#include "windowscore/LocalizationKeys.h"
#include "windowscore/PendingPurchaseEvents.h"
#include "windowscore/Window.h"

namespace Corvalis::UI {

namespace {

void SetPopupText(const Platform::Handle<Platform::TextComponentBase>& field, std::string text) {
    if (Platform::TextComponentBase* component = field.Get()) component->SetText(std::move(text));
}

// A missing component reads as an empty label; the write that follows in the callers then does
// nothing either.
std::string TextOf(const Platform::Handle<Platform::TextComponentBase>& field) {
    const Platform::TextComponentBase* component = field.Get();
    return component != nullptr ? component->GetText() : std::string();
}

void SetPopupShown(const Platform::Handle<Platform::GameObject>& node, bool shown) {
    if (Platform::GameObject* object = node.Get()) object->SetActive(shown);
}

// A coin or gem row from its range (see GachaPackPopupContents::Setup).
void SetupRange(const std::optional<std::pair<std::int32_t, std::int32_t>>& range,
                const Platform::Handle<Platform::TextComponentBase>& text,
                const Platform::Handle<Platform::GameObject>& container) {
    // Only the maximum decides whether the row shows, so a range of 0 to 5 is still written, as
    // "0-5".
    if (!range || range->second == 0) {
        SetPopupShown(container, false);
        return;
    }
    // The label is whatever the field shows now. With the label "Coins", the range 50 to 50 gives
    // "Coins 50" and 50 to 120 gives "Coins 50-120".
    const std::string label = TextOf(text);
    if (range->first == range->second) {
        SetPopupText(text, label + " " + std::to_string(range->first));
    } else {
        SetPopupText(text, label + " " + std::to_string(range->first) + "-" + std::to_string(range->second));
    }
}

// The fraction is cut, not rounded: 59.9 seconds is formatted as 59.
std::string TruncatedTime(float seconds) {
    return Orvex::Core::StringUtils::SecondsToTimeString(static_cast<std::int64_t>(std::trunc(seconds)));
}

}  // namespace

// ---- contents ---------------------------------------------------------------------------

void GachaPackPopupContents::Setup(const Orvex::Gacha::GachaPackContents& contents) {
    // The number is appended to the text already in the field and rows are only ever hidden here,
    // so this expects the fields and containers as the template set them. Unlike the coin and gem
    // rows, no space is added: the label has to end with its own separator.
    SetPopupText(cardsText, TextOf(cardsText) + std::to_string(contents.CardAmount));
    // One non-zero amount is enough to keep the block. With 0 common, 2 rare and 0 epic cards, the
    // rare row reads "x2" and the other two rows are hidden one by one.
    if (contents.RareCardAmount != 0 || contents.EpicCardAmount != 0 || contents.CommonCardAmount != 0) {
        const auto row = [](std::int32_t amount, const Platform::Handle<Platform::TextComponentBase>& text,
                            const Platform::Handle<Platform::GameObject>& container) {
            if (amount < 1) {
                SetPopupShown(container, false);
            } else {
                SetPopupText(text, "x" + std::to_string(amount));
            }
        };
        row(contents.CommonCardAmount, commonText, commonContainer);
        row(contents.RareCardAmount, raresText, raresContainer);
        row(contents.EpicCardAmount, epicsText, epicsContainer);
    } else {
        SetPopupShown(rarityCardsContainer, false);
    }
    SetupRange(contents.MinMaxCoins, coinsText, coinsContainer);
    SetupRange(contents.MinMaxGems, gemsText, gemsContainer);
}

// ---- timer ------------------------------------------------------------------------------

void GachaPackPopupTimer::SetupForLocked(float unlockTimeSeconds) {
    // A countdown still waiting for the node to become active must be dropped, or Update would
    // later start it over the fixed time written below.
    pendingCountdown.reset();
    ShowTimer(true);
    SetPopupText(unlockText, LocalizationKeys::GACHA_UNLOCKING_TAKES().Localize());
    if (Orvex::UI::StandardTimer* timer = gachaTimer.Get()) {
        // Cancelled before the text is written, so that a countdown already running does not go on
        // refreshing over it.
        timer->Cancel();
        timer->SetTimerText(TruncatedTime(unlockTimeSeconds));
    }
}

void GachaPackPopupTimer::SetupForUnlocking(float unlockTimeSeconds, std::function<void()> onTimerUpdate) {
    // The container is switched on before the timer's active state is tested below, since that
    // test also depends on the node's parents.
    ShowTimer(true);
    SetPopupText(unlockText, LocalizationKeys::GACHA_UNLOCK_IN().Localize());
    pendingCountdown.reset();
    Orvex::UI::StandardTimer* timer = gachaTimer.Get();
    if (timer == nullptr) return;
    const float seconds = std::trunc(unlockTimeSeconds);
    if (timer->GetGameObject()->ActiveInHierarchy()) {
        timer->StartTimer(seconds, nullptr, std::move(onTimerUpdate));
        return;
    }
    // The node is not active yet: the full time is written as a still text, and the request is
    // kept with the moment it was made for Update to start. A later request replaces it.
    timer->SetTimerText(Orvex::Core::StringUtils::SecondsToTimeString(static_cast<std::int64_t>(seconds)));
    pendingCountdown = PendingCountdown{seconds, Platform::Time::UnscaledTime(), std::move(onTimerUpdate)};
}

void GachaPackPopupTimer::Update() {
    if (!pendingCountdown) return;
    Orvex::UI::StandardTimer* timer = gachaTimer.Get();
    if (timer == nullptr || !timer->GetGameObject()->ActiveInHierarchy()) return;
    // Moved out and cleared before the timer starts, so the countdown is started once, and a new
    // request made from the timer's callback would not be wiped by this one.
    PendingCountdown countdown = std::move(*pendingCountdown);
    pendingCountdown.reset();
    // Time spent hidden counts as elapsed. A 90 second countdown asked for at 100.0 and first
    // active at 102.5 starts with 87.5 seconds. Both readings must come from the unscaled clock
    // for the difference to hold.
    const float waited = Platform::Time::UnscaledTime() - countdown.askedAt;
    timer->StartTimer(countdown.seconds - waited, nullptr, std::move(countdown.onTimerUpdate));
}

void GachaPackPopupTimer::SetupForAnotherUnlock() {
    pendingCountdown.reset();
    ShowTimer(false);
}

// The timer and the notice are always switched as opposites, so every setup path goes through here
// to keep exactly one of them on.
void GachaPackPopupTimer::ShowTimer(bool shown) {
    SetPopupShown(timerContainer, shown);
    SetPopupShown(anotherUnlockText, !shown);
}

// ---- the base ---------------------------------------------------------------------------

Platform::Task<void> GachaPackPopup::OnUIEnter() {
    // The flag is set only when a blur was really requested. It pairs one activation with one
    // deactivation, even if the popup is entered twice or there is no blur controller.
    if (Match::BlurController* blur = Match::BlurController::Existing(); blur != nullptr && !blurRequested) {
        blur->Activate(true, false);
        blurRequested = true;
    }
    Match::PlaySound(Match::AudioEvents::PopUpEvent());
    return UIFoundationComponent::OnUIEnter();
}

Platform::Task<void> GachaPackPopup::OnUIExit(bool fromTopOfStack) {
    if (blurRequested) {
        // Cleared even when the controller no longer exists, so the next entry can request the
        // blur again.
        blurRequested = false;
        if (Match::BlurController* blur = Match::BlurController::Existing()) blur->Deactivate(true);
    }
    return UIFoundationComponent::OnUIExit(fromTopOfStack);
}

void GachaPackPopup::SetupTitles(const Orvex::Gacha::GachaPackContents& contents) {
    SetPopupText(packNameText, contents.PackName);
    SetPopupText(tierNameText, contents.TierName);
}

void GachaPackPopup::SetupGachaPack(const Orvex::Gacha::GachaPack& pack) {
    const Orvex::Gacha::GachaPackVisual* visual = pack.GetGachaPackVisual();
    // Without a visual set, the holder gets no model and the glow keeps its present colour;
    // contents and titles are already written by then.
    if (visual == nullptr) return;
    // Not awaited: a failure reaches the unobserved-task handler.
    static_cast<void>(CardPackScreens::InstantiatePackModel(visual->OpenMenuTemplate(), packHolder.Get()));
    if (Platform::Image* glow = packGlow.Get()) glow->SetColor(visual->PackGlowColor());
}

void GachaPackPopup::SetupPack(const Orvex::Gacha::GachaPack& pack) {
    const Orvex::Gacha::GachaPackContents contents = pack.GetGachaPackContents();
    if (GachaPackPopupContents* shown = gachaPackPopupContents.Get()) shown->Setup(contents);
    SetupTitles(contents);
    SetupGachaPack(pack);
}

// ---- premium ----------------------------------------------------------------------------

Platform::Task<void> GachaPremiumPackPopup::SetupAsync(const Orvex::Gacha::GachaPackPremium& pack) {
    SetupPack(pack);
    // Only the address is kept, and it is read again at the tap, during the purchase and in the
    // event listener, so the pack has to outlive the popup.
    gachaPack = &pack;
    if (GachaOpenButton* open = openButton.Get()) {
        if (Platform::TextComponentBase* price = open->GemsText())
            price->SetText(std::to_string(pack.GetPremiumPackCost()));
        if (Platform::Button* button = open->Button()) {
            // The listener captures a weak handle rather than the popup itself, so a click
            // arriving after its destruction does nothing.
            Platform::Handle<GachaPremiumPackPopup> self(this);
            openSubscription = button->SubscribeClick([self] {
                if (GachaPremiumPackPopup* popup = self.Get()) popup->OpenPack();
            });
        }
    }
    return Platform::Task<void>::CompletedTask();
}

void GachaPremiumPackPopup::OpenPack() {
    // The flag is also what makes the button usable again: Purchase clears it on success, refusal
    // and failure alike.
    if (isPurchasing || gachaPack == nullptr) return;
    static_cast<void>(Purchase());
}

Platform::Task<void> GachaPremiumPackPopup::Purchase() {
    // Taken before the wait, because the popup can be destroyed while the transaction runs; after
    // the wait its members are reached only through this handle.
    Platform::Handle<GachaPremiumPackPopup> self(this);
    isPurchasing = true;
    Window* entry = Window::GachaPremiumPackPopup();
    const std::string placement = entry != nullptr ? entry->Name() : std::string("GachaPremiumPackPopup");
    Platform::Task<bool> purchase = Orvex::Qbx::QbxHelper::CheckIfEnoughCurrencyAndPerformTransaction(
        gachaPack->TransactionId(), [](const Orvex::Qbx::TransactionResultPtr&) {}, placement, "");
    try {
        // The result is dropped on purpose: closing depends on the success event handled in
        // OnUIEnter, so a purchase that returns without that event leaves the popup open for
        // another try.
        static_cast<void>(co_await purchase);
    } catch (...) {
        // The flag is released before the exception goes on, otherwise one failed purchase would
        // block every later tap.
        if (GachaPremiumPackPopup* popup = self.Get()) popup->isPurchasing = false;
        throw;
    }
    if (GachaPremiumPackPopup* popup = self.Get()) popup->isPurchasing = false;
}

Platform::Task<void> GachaPremiumPackPopup::OnUIEnter() {
    Platform::Handle<GachaPremiumPackPopup> self(this);
    transactionSuccessSubscription = Orvex::Core::EventDispatcher<>::GlobalInstance().Subscribe(
        TransactionPendingSuccessEvent, [self](const std::string&, const Orvex::Core::ObjectArray& args) {
            GachaPremiumPackPopup* popup = self.Get();
            if (popup == nullptr || popup->gachaPack == nullptr || args.empty()) return;
            std::string transaction;
            // The cast matches the exact stored type, so a transaction id sent as a string object
            // and one sent as a character pointer need separate checks. A null pointer or any
            // other type is ignored.
            if (const auto* text = std::any_cast<std::string>(&args[0])) {
                transaction = *text;
            } else if (const auto* chars = std::any_cast<const char*>(&args[0]); chars != nullptr && *chars) {
                transaction = *chars;
            } else {
                return;
            }
            if (transaction != popup->gachaPack->TransactionId()) return;
            if (Window* entry = Window::GachaPremiumPackPopup()) static_cast<void>(entry->ExitTopAsync());
        });
    return GachaPackPopup::OnUIEnter();
}

Platform::Task<void> GachaPremiumPackPopup::OnUIExit(bool fromTopOfStack) {
    // The listener lasts from entry to exit, so a success event that arrives after the popup has
    // left cannot make it exit the window again.
    transactionSuccessSubscription = {};
    return GachaPackPopup::OnUIExit(fromTopOfStack);
}

// ---- no buttons ---------------------------------------------------------------------------

Platform::Task<void> GachaPopupNoButtons::SetupAsync(const Orvex::Gacha::GachaPack& pack,
                                                     std::function<void()> onClose) {
    SetupPack(pack);
    // An empty action is not subscribed, since calling an empty function on a click would throw.
    if (onClose) {
        if (Platform::Button* close = closeButton.Get())
            closeSubscription = close->SubscribeClick(std::move(onClose));
    }
    return Platform::Task<void>::CompletedTask();
}

}  // namespace Corvalis::UI

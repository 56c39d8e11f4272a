#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/tasks/Task.h"
#include "platform/util/EventSource.h"
#include "rewards/cardpacks/GachaWindowSeams.h"
#include "rewards/gacha/GachaPack.h"
#include "ui/UICanvasBasedUIComponent.h"

namespace Platform {
class Button;
class GameObject;
class Image;
class TextComponentBase;
}  // namespace Platform
namespace Orvex::UI {
class StandardTimer;
}

namespace Corvalis::UI {

// The open button of a pack popup: its gem price and the price's container.
class GachaOpenButton final : public Platform::Component {
public:
    // Set in the template; held weakly.
    Platform::Handle<Platform::TextComponentBase> gemsText;
    Platform::Handle<Platform::GameObject> gemsContainer;
    Platform::Handle<Platform::Button> button;

    [[nodiscard]] Platform::TextComponentBase* GemsText() const noexcept { return gemsText.Get(); }
    [[nodiscard]] Platform::GameObject* GemsContainer() const noexcept { return gemsContainer.Get(); }
    [[nodiscard]] Platform::Button* Button() const noexcept { return button.Get(); }
};

// What a pack holds, in the popups: cards (with the guaranteed common, rare
// and epic rows), coins and gems. Each text keeps the label the template
// gives it and gets the numbers appended.
class GachaPackPopupContents final : public Platform::Component {
public:
    Platform::Handle<Platform::TextComponentBase> cardsText;
    Platform::Handle<Platform::TextComponentBase> coinsText;
    Platform::Handle<Platform::TextComponentBase> gemsText;
    Platform::Handle<Platform::GameObject> coinsContainer;
    Platform::Handle<Platform::GameObject> gemsContainer;
    Platform::Handle<Platform::GameObject> rarityCardsContainer;
    Platform::Handle<Platform::TextComponentBase> commonText;
    Platform::Handle<Platform::TextComponentBase> raresText;
    Platform::Handle<Platform::TextComponentBase> epicsText;
    Platform::Handle<Platform::GameObject> commonContainer;
    Platform::Handle<Platform::GameObject> raresContainer;
    Platform::Handle<Platform::GameObject> epicsContainer;

    // Cards: "{label}{CardAmount}". Rarity rows "x{n}" (a row below 1
    // hidden; all three 0 hide the block). Coins, then gems: a missing range
    // or a maximum of 0 hides the row; equal ends "{label} {n}", otherwise
    // "{label} {min}-{max}".
    void Setup(const Orvex::Gacha::GachaPackContents& contents);
};

// The timer area of the slot popup: "gacha_unlocking_takes" with the full
// unlock time, "gacha_unlock_in" with a countdown, or the notice that
// another slot is unlocking.
class GachaPackPopupTimer final : public Platform::Component {
public:
    Platform::Handle<Platform::TextComponentBase> unlockText;
    Platform::Handle<Platform::GameObject> timerContainer;
    Platform::Handle<Platform::GameObject> anotherUnlockText;
    Platform::Handle<Orvex::UI::StandardTimer> gachaTimer;

    // The time written once, truncated to whole seconds; no countdown runs.
    void SetupForLocked(float unlockTimeSeconds);
    // A countdown from the truncated seconds; `onTimerUpdate` (may be
    // empty) runs at each of the timer's refreshes. A popup is laid out
    // before it is shown: a countdown asked for while the timer's node is
    // inactive starts at its first frame shown, less the time since.
    void SetupForUnlocking(float unlockTimeSeconds, std::function<void()> onTimerUpdate);
    void SetupForAnotherUnlock();

protected:
    void Update() override;

private:
    // A layout shown after the another-unlock notice shows the timer again.
    void ShowTimer(bool shown);

    struct PendingCountdown {
        float seconds = 0;
        float askedAt = 0;  // unscaled engine seconds
        std::function<void()> onTimerUpdate;
    };
    std::optional<PendingCountdown> pendingCountdown;
};

// The base of the three pack popups: the pack's name, tier, model, glow and
// contents. Entering turns the full-screen blur on (fading in) and plays the
// pop-up sound, then the base enter; exiting turns the blur off again. Main
// thread; the template's objects are held weakly.
class GachaPackPopup : public Orvex::UI::UIFoundationComponent {
public:
    Platform::Handle<GachaPackPopupContents> gachaPackPopupContents;
    Platform::Handle<Platform::TextComponentBase> tierNameText;
    Platform::Handle<Platform::TextComponentBase> packNameText;
    Platform::Handle<Platform::Image> packGlow;
    Platform::Handle<Platform::GameObject> packHolder;
    Platform::Handle<GachaOpenButton> openButton;

    [[nodiscard]] GachaOpenButton* OpenButton() const noexcept { return openButton.Get(); }
    [[nodiscard]] Platform::Task<void> OnUIEnter() override;
    [[nodiscard]] Platform::Task<void> OnUIExit(bool fromTopOfStack) override;

protected:
    GachaPackPopup() = default;

    void SetupTitles(const Orvex::Gacha::GachaPackContents& contents);
    // Starts making the pack's opening-window model under `packHolder` (not
    // awaited) and tints the glow with the visual's colour.
    void SetupGachaPack(const Orvex::Gacha::GachaPack& pack);
    // Contents, titles and model of `pack`.
    void SetupPack(const Orvex::Gacha::GachaPack& pack);

private:
    bool blurRequested = false;
};

// A premium pack the player can buy with gems. Its open button runs the
// pack's wallet transaction; a second tap while the purchase runs is
// ignored. It closes itself on "TransactionPendingSuccessEvent" of its own
// transaction only; opening the bought pack belongs to the purchase flow.
class GachaPremiumPackPopup final : public GachaPackPopup, public Orvex::Gacha::IGachaPremiumPackPopup {
public:
    // Contents, titles and model; the open button shows the pack's gem
    // price and buys the pack. Completes at once.
    [[nodiscard]] Platform::Task<void> SetupAsync(const Orvex::Gacha::GachaPackPremium& gachaPack) override;
    void OpenPack();

    [[nodiscard]] Platform::Task<void> OnUIEnter() override;
    [[nodiscard]] Platform::Task<void> OnUIExit(bool fromTopOfStack) override;

    [[nodiscard]] bool IsPurchasing() const noexcept { return isPurchasing; }

private:
    Platform::Task<void> Purchase();

    const Orvex::Gacha::GachaPackPremium* gachaPack = nullptr;  // catalogue items live for the process
    bool isPurchasing = false;
    Platform::Subscription openSubscription;
    Platform::Subscription transactionSuccessSubscription;
};

// The contents of a pack with a close button only (the prize road's pack
// information).
class GachaPopupNoButtons final : public GachaPackPopup {
public:
    Platform::Handle<Platform::Button> closeButton;

    // Contents, titles and model; `onClose`, when given, becomes a listener
    // of the close button. Completes at once.
    Platform::Task<void> SetupAsync(const Orvex::Gacha::GachaPack& gachaPack, std::function<void()> onClose);

private:
    Platform::Subscription closeSubscription;
};

}  // namespace Corvalis::UI

/*
 * Shows one of two button faces, depending on whether the cycle of progressive videos is depleted,
 * and opens the currency shop when either is clicked. Start reads the current state, subscribes to
 * updates and wires both faces. Each update is stored and passed to RefreshUI, which swaps the
 * faces, while LateUpdate reads the stored state to keep the countdown text current.
 */
#include "commerce/ads/ProgressiveAdsReminderButton.h"

#include <cmath>

#include "core/util/StringUtils.h"
#include "platform/engine/GameObject.h"
#include "tables/Feature.h"
#include "tables/KillSwitchChecker.h"
#include "windows/match/CorvaCurrencyUpdater.h"

namespace Corvalis::Ads {

namespace {

// Looks for the button on the face's own node and stores it in the caller's handle. The result is
// an empty subscription when there is no button or no callback; the caller keeps it in `click` to
// hold the connection.
Platform::Subscription ListenToOwnButton(Platform::Component& face,
                                         Platform::Handle<Platform::Button>& button,
                                         std::function<void()> onClick) {
    button = Platform::Handle<Platform::Button>(face.GetGameObject()->GetComponent<Platform::Button>());
    Platform::Button* target = button.Get();
    if (target == nullptr || !onClick) return {};
    return target->SubscribeClick(std::move(onClick));
}

}  // namespace

void ProgressiveAdsReminderAvailableButton::Initialize(std::function<void()> onClick) {
    click = ListenToOwnButton(*this, button, std::move(onClick));
}

void ProgressiveAdsReminderAvailableButton::Active(bool active) { GetGameObject()->SetActive(active); }

void ProgressiveAdsReminderUnavailableButton::Initialize(std::function<void()> onClick) {
    click = ListenToOwnButton(*this, button, std::move(onClick));
}

void ProgressiveAdsReminderUnavailableButton::Active(bool active) { GetGameObject()->SetActive(active); }

void ProgressiveAdsReminderUnavailableButton::UpdateTimer(float seconds) {
    if (Platform::RichText* text = timerText.Get()) {
        // Rounds down to whole seconds before formatting, so 59.9 is shown as 59 seconds.
        text->SetText(
            Orvex::Core::StringUtils::SecondsToTimeString(static_cast<std::int64_t>(std::floor(seconds))));
    }
}

// With the feature switched off the whole node is deactivated, which hides both faces together.
void ProgressiveAdsReminderButton::Awake() {
    using Configuration::Feature;
    if (!Configuration::KillSwitchChecker::IsFeatureActive(Feature::ProgressiveAds())) {
        GetGameObject()->SetActive(false);
    }
}

void ProgressiveAdsReminderButton::Start() {
    Platform::Handle<ProgressiveAdsReminderButton> self(this);
    // The source is read here once, so it must be set before Start runs. Without it the faces
    // still open the shop, but no updates arrive.
    if (progressiveAdsManager != nullptr) {
        currentProgressionState = progressiveAdsManager->CurrentProgressionState();
        stateUpdated = progressiveAdsManager->OnAdsStateUpdated().Subscribe(
            [self](bool, std::shared_ptr<ProgressiveAdsState> state) {
                ProgressiveAdsReminderButton* owner = self.Get();
                if (owner == nullptr) return;
                // Stored as well as drawn, because LateUpdate takes the remaining time from this
                // member.
                owner->currentProgressionState = state;
                owner->RefreshUI(state);
            });
    }
    const auto openShop = [self] {
        if (ProgressiveAdsReminderButton* owner = self.Get()) owner->OpenShop();
    };
    if (auto* face = AvailableButton.Get()) face->Initialize(openShop);
    if (auto* face = UnavailableButton.Get()) face->Initialize(openShop);
    RefreshUI(currentProgressionState);
}

void ProgressiveAdsReminderButton::RefreshUI(const std::shared_ptr<ProgressiveAdsState>& state) {
    // With no state yet, both faces stay as they were.
    if (IsStateNull(state)) return;
    const bool depleted = state->IsCycleDepleted();
    if (auto* face = UnavailableButton.Get()) face->Active(depleted);
    if (auto* face = AvailableButton.Get()) face->Active(!depleted);
}

void ProgressiveAdsReminderButton::LateUpdate() {
    if (IsStateNull(currentProgressionState)) return;
    const float remaining = static_cast<float>(currentProgressionState->RemainingCycleDuration());
    const auto seconds = static_cast<std::int32_t>(std::floor(remaining));
    // The text is rebuilt only when the whole second changes: 12.9 and 12.1 both give 12 and cause
    // one update, then 11.9 gives 11 and the next.
    if (seconds == lastRemainingCycleDuration) return;
    lastRemainingCycleDuration = seconds;
    // Runs whichever face is showing, so the time is already right when the unavailable face
    // appears.
    if (auto* face = UnavailableButton.Get()) face->UpdateTimer(static_cast<float>(seconds));
}

void ProgressiveAdsReminderButton::OpenShop() {
    UI::ICurrencyShopEntry* shop = UI::ICurrencyShopEntry::Current();
    if (shop == nullptr) return;
    // The task is dropped on purpose: the click doesn't wait for the shop to open.
    static_cast<void>(shop->EnterShopAsync(shopProgressiveRewardDisplayTypeId, 0));
}

}  // namespace Corvalis::Ads

/*
 * Drives the prize-road widget from the server's answer to the screen and back. Start requests the
 * road; the answer is kept in prizeRoadState, drawn as in progress or completed, then given to the
 * badge. Either button claims the prize once isReadyToCollect is set, and a reset event slides the
 * widget out and requests the road again. The routines that wait take a handle to the widget,
 * because it can be destroyed meanwhile, and test it before using the widget again. Inject or
 * Construct must supply a client and profiles before Start for the widget to appear.
 */
#include "commerce/promo/PrizeRoadUIController.h"

#include <exception>
#include <utility>

#include "commerce/promo/GachaPrizeRoadReward.h"
#include "commerce/promo/PrizeRoadEventReporter.h"
#include "commerce/promo/PrizeRoadNotificationController.h"
#include "core/environment/ZQAddressedAssets.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/localization/LocalizationService.h"
#include "match/driver/MatchSeams.h"
#include "platform/animation/Tween.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/VectorMath.h"
#include "platform/log/Log.h"
#include "platform/tasks/Tasks.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/util/Exceptions.h"
#include "rewards/gacha/GachaPack.h"
#include "rewards/gacha/GachaPackVisual.h"
#include "rewards/prizeroad/PrizeRoadManager.h"
#include "rewards/prizeroad/PrizeRoadState.h"
#include "rewards/screens/GachaPackPopup.h"
#include "services/UserProfileData.h"
#include "tables/GameTables.h"
#include "ui/widgets/StandardTimer.h"
#include "windowscore/Window.h"

namespace Corvalis::Commerce {

namespace {

using Self = Platform::Handle<PrizeRoadUIController>;

constexpr float BackOvershoot = 1.70158F;

// Back eases: InBack pulls back before it starts, OutBack overshoots the end.
float InBack(float t) { return (BackOvershoot + 1) * t * t * t - BackOvershoot * t * t; }
// The mirror image of InBack: OutBack(t) equals 1 - InBack(1 - t), so it starts at 0 and ends at
// 1.
float OutBack(float t) {
    const float u = t - 1;
    return 1 + (BackOvershoot + 1) * u * u * u + BackOvershoot * u * u;
}

std::string Localized(const char* key) {
    return Orvex::Localization::LocalizationService::GetLocalizedText(key);
}

// An unset or vanished node is skipped, so the setup methods can call this without checking their
// parts first.
void SetShown(const Platform::Handle<Platform::GameObject>& node, bool shown) {
    if (Platform::GameObject* target = node.Get()) target->SetActive(shown);
}

void SetText(const Platform::Handle<Platform::ITextComponent>& label, std::string text) {
    if (Platform::ITextComponent* target = label.Get()) target->SetText(std::move(text));
}

// Runs a task nobody waits for, logging its failure.
Platform::Task<void> Logged(Platform::Task<void> task, const char* what) {
    // A task's exception surfaces at the co_await, so the await has to be inside the try. The task
    // is a by-value parameter, which keeps it alive in this coroutine's frame while it runs.
    try {
        co_await task;
    } catch (const std::exception& error) {
        Platform::Log::Warning(std::string("[PrizeRoadUIController] ") + what + " failed: " + error.what());
    }
}

}  // namespace

// ---- the client and the pack popup --------------------------------------------------

Platform::Task<IPrizeRoadClient::Result> PrizeRoadManagerClient::SendGetPrizeRoadRequest(
    std::string prizeRoadId) {
    return manager_.SendGetPrizeRoadRequest(std::move(prizeRoadId));
}

Platform::Task<IPrizeRoadClient::Result> PrizeRoadManagerClient::SendClaimRequest(std::string prizeRoadId) {
    return manager_.SendClaimRequest(std::move(prizeRoadId));
}

Platform::Task<void> WindowPrizeRoadPackInfo::ShowPackInfo(const Orvex::Gacha::GachaPack& pack,
                                                           std::function<void()> onClose) {
    UI::Window* entry = UI::Window::GachaWindowNoButtons();
    if (entry == nullptr) {
        // This function is no coroutine, so the exception leaves the call itself and not the
        // returned task; PrizeRoadUIController::ShowPackInfo catches around the call for this
        // reason.
        throw Platform::InvalidOperationException("The window registry has no GachaWindowNoButtons entry.");
    }
    // The set-up callback keeps just the pack's address and may run after this function has
    // returned, so the pack has to outlive the popup's set-up.
    const Orvex::Gacha::GachaPack* shown = &pack;
    UI::Window::SetUp<UI::GachaPopupNoButtons> setUp = [shown, onClose](UI::GachaPopupNoButtons* popup) {
        if (popup == nullptr) throw Platform::ArgumentNullException("popup");
        return popup->SetupAsync(*shown, onClose);
    };
    return entry->ReplaceTopWithSetUpAsync<UI::GachaPopupNoButtons>(std::move(setUp));
}

// ---- construction and life -----------------------------------------------------------

PrizeRoadUIController* PrizeRoadUIController::Build(Platform::GameObject& parent) {
    // The component sits on the root and the visible parts below Container, so hiding or sliding
    // the container leaves the component's own node alone.
    Platform::GameObject* root = Platform::Prefab::CreateChild(parent, "PrizeRoad");
    auto* widget = root->AddComponent<PrizeRoadUIController>();
    Platform::GameObject* box = Platform::Prefab::CreateChild(*root, "Container");
    const auto child = [box](const char* name) { return Platform::Prefab::CreateChild(*box, name); };
    widget->container = box;
    widget->progressText =
        Platform::Handle<Platform::ITextComponent>(child("Progress")->AddComponent<Platform::UiText>());
    widget->timerText =
        Platform::Handle<Platform::ITextComponent>(child("TimerText")->AddComponent<Platform::UiText>());
    widget->endTimer = child("Timer")->AddComponent<Orvex::UI::StandardTimer>();
    widget->slider = child("Slider")->AddComponent<Platform::Slider>();
    widget->barFill = child("BarFill");
    widget->fullBar = child("FullBar");
    Platform::GameObject* reward = child("Reward");
    widget->rewardContainer = reward;
    widget->packParent = Platform::Prefab::CreateChild(*reward, "PackParent");
    Platform::GameObject* glow = Platform::Prefab::CreateChild(*reward, "PackGlow");
    // Dark until SetupRewardRoutine has made a pack model and the prize is ready to collect.
    glow->SetActive(false);
    widget->packGlow = glow;
    widget->prizeRoadButton = child("RoadButton")->AddComponent<Platform::Button>();
    widget->packButton =
        Platform::Prefab::CreateChild(*reward, "PackButton")->AddComponent<Platform::Button>();
    widget->prizeRoadNotificationController = child("Badge")->AddComponent<PrizeRoadNotificationController>();
    return widget;
}

// Until constructed: no client or profile (the widget stays hidden), the default pop-up and models.
PrizeRoadUIController::PrizeRoadUIController() { Construct({}); }
PrizeRoadUIController::~PrizeRoadUIController() = default;

void PrizeRoadUIController::Inject(Platform::DiContainer& resolver) {
    PrizeRoadUIServices services;
    if (auto* manager = resolver.TryResolve<Orvex::PrizeRoad::PrizeRoadManager>()) {
        // The services carry a bare pointer, so the widget owns the adapter behind it. Without a
        // manager Client stays null, and InitializeRoutine ends before sending a request.
        ownedClient_ = std::make_unique<PrizeRoadManagerClient>(*manager);
        services.Client = ownedClient_.get();
    }
    services.Profiles = resolver.TryResolve<Match::IPlayerProfileManager>();
    Construct(std::move(services));
}

// Replaces the whole set of services and fills two gaps: PackInfo and InstantiateModel are set
// afterwards whatever was passed in. Client and Profiles may remain null and are checked where
// they are used.
void PrizeRoadUIController::Construct(PrizeRoadUIServices services) {
    services_ = std::move(services);
    if (services_.PackInfo == nullptr) services_.PackInfo = &windowPackInfo_;
    if (!services_.InstantiateModel) {
        services_.InstantiateModel = [](std::string key, Platform::GameObject* parent) {
            return Orvex::AddressedAssets::ZQAddressedAssets::InstantiateAsync(key, parent, false, true)
                .GetTask();
        };
    }
}

void PrizeRoadUIController::Awake() {
    if (Platform::GameObject* root = container.Get()) {
        root->SetActive(false);
        // The resting place has to be read before a slide moves the container, since PlayAnimation
        // starts from it or returns to it each time.
        initialLocalPosition = root->LocalPosition();
    }
    // Held from Awake to OnDestroy, while the click subscriptions last from OnEnable to OnDisable,
    // so disabling the widget does not end this one. The callback holds a handle, which makes a
    // late event on a destroyed widget do nothing.
    resetSubscription_ =
        Orvex::Core::GlobalEventDispatcher::Subscribe<Orvex::PrizeRoad::PrizeRoadEvents::OnPrizeRoadReset>(
            [self = Self(this)](const Orvex::PrizeRoad::PrizeRoadEvents::OnPrizeRoadReset&) {
                if (PrizeRoadUIController* widget = self.Get()) (void)widget->OnPrizeRoadReset();
            });
}

void PrizeRoadUIController::OnEnable() {
    if (Platform::Button* button = prizeRoadButton.Get()) {
        // OnDisable switches this button's node off, so it has to be switched on again here.
        button->GetGameObject()->SetActive(true);
        buttonClick_ = button->SubscribeClick([self = Self(this)] {
            if (PrizeRoadUIController* widget = self.Get()) widget->ButtonCallback();
        });
    }
    if (Platform::Button* button = packButton.Get()) {
        packClick_ = button->SubscribeClick([self = Self(this)] {
            if (PrizeRoadUIController* widget = self.Get()) widget->PackButtonCallback();
        });
    }
}

// Nobody awaits this task, so InitializeRoutine catches and logs a failed request itself.
void PrizeRoadUIController::Start() { (void)Initialize(); }

void PrizeRoadUIController::OnDisable() {
    if (Platform::Button* button = prizeRoadButton.Get()) button->GetGameObject()->SetActive(false);
    buttonClick_ = {};
    packClick_ = {};
}

void PrizeRoadUIController::OnDestroy() { resetSubscription_ = {}; }

// ---- the road ---------------------------------------------------------------------------

bool PrizeRoadUIController::IsActive() const {
    if (services_.Profiles == nullptr) return false;
    // A settings lookup that throws counts as a locked road, so the exception does not escape into
    // the task that Start drops.
    try {
        const auto settings = Configuration::PrizeRoadSettings::Default();
        return static_cast<std::int64_t>(services_.Profiles->PlayerProfile().Level) >=
               settings->LevelUnlock();
    } catch (const std::exception& error) {
        Platform::Log::Warning(std::string("[PrizeRoadUIController] No unlock level: ") + error.what());
        return false;
    }
}

std::uint32_t PrizeRoadUIController::CurrentPoints() const noexcept {
    return prizeRoadState != nullptr ? prizeRoadState->CurrentPoints : 0;
}

Platform::Task<void> PrizeRoadUIController::Initialize() { return InitializeRoutine(Self(this)); }

// Checks the unlock level, requests the road, draws it and then sets up the badge. A failed
// request, a negative answer or one without a state ends the routine before prizeRoadState
// changes, so the widget stays as it was.
Platform::Task<void> PrizeRoadUIController::InitializeRoutine(Self self) {
    if (!self->IsActive() || self->services_.Client == nullptr) co_return;
    IPrizeRoadClient::Result answer{false, nullptr};
    try {
        answer = co_await self->services_.Client->SendGetPrizeRoadRequest(prizeRoadId);
    } catch (const std::exception& error) {
        Platform::Log::Warning(std::string("[PrizeRoadUIController] The road request failed: ") +
                               error.what());
        co_return;
    }
    // The handle is tested first because the widget may have gone during the request; the
    // short-circuit keeps IsUsable from being called on nothing.
    if (!self || !self->IsUsable() || !answer.first || answer.second == nullptr) co_return;
    self->prizeRoadState = answer.second;
    co_await SetupUIRoutine(self);
    if (!self) co_return;
    // The badge decides from the new state's points and time left, so it comes after the state is
    // stored. It is set up for a completed road too.
    if (PrizeRoadNotificationController* badge = self->prizeRoadNotificationController.Get()) {
        badge->Setup(self->prizeRoadState);
    }
}

Platform::Task<void> PrizeRoadUIController::SetupUI() { return SetupUIRoutine(Self(this)); }

Platform::Task<void> PrizeRoadUIController::SetupUIRoutine(Self self) {
    const auto state = self->prizeRoadState;
    if (state == nullptr) co_return;
    const std::int32_t maxPoints = state->GetMaxPoints();
    // The points are widened to 64 bits to keep the comparison signed. With a target of 300, 250
    // points are not ready and 300 are; with a target of 0, even 0 points are.
    self->isReadyToCollect = static_cast<std::int64_t>(state->CurrentPoints) >= maxPoints;
    const bool complete = state->IsPrizeRoadCompleted();
    self->SetupComponentsVisibility(complete);
    if (complete) {
        self->SetupForProgressionCompleted();
        co_return;
    }
    co_await SetupForInProgressRoutine(self, maxPoints);
}

void PrizeRoadUIController::SetupComponentsVisibility(bool complete) {
    SetShown(barFill, !complete);
    // Shown for now on a road in progress; SetupBar later decides whether it stays, depending on
    // isReadyToCollect.
    SetShown(fullBar, !complete);
    SetShown(rewardContainer, !complete);
    if (Platform::Component* effect = iconGrayScaleEffect.Get()) effect->SetEnabled(complete);
    // isReadyToCollect stays set after a claim, so it is the disabled buttons that keep a
    // completed road from being claimed again.
    if (Platform::Button* button = prizeRoadButton.Get()) button->SetInteractable(!complete);
    if (Platform::Button* button = packButton.Get()) button->SetInteractable(!complete);
}

void PrizeRoadUIController::SetupForProgressionCompleted() {
    SetShown(container, true);
    PlayAnimation(true);
    // The same time left that SetupTimer runs under the EndsInKey label runs here under
    // StartsInKey: the end of this road is taken as the start of the next.
    if (Orvex::UI::StandardTimer* timer = endTimer.Get(); timer != nullptr && prizeRoadState != nullptr) {
        timer->StartTimer(static_cast<float>(prizeRoadState->GetTimeLeftInSeconds()));
    }
    SetText(progressText, Localized(CollectedKey));
    SetText(timerText, Localized(StartsInKey));
}

Platform::Task<void> PrizeRoadUIController::SetupForInProgress(std::int32_t maxPoints) {
    return SetupForInProgressRoutine(Self(this), maxPoints);
}

Platform::Task<void> PrizeRoadUIController::SetupForInProgressRoutine(Self self, std::int32_t maxPoints) {
    // The shared copy keeps this state, and the tier pointer taken from it, alive through the wait
    // below. The progress text thus uses the points this setup began with, even if another answer
    // replaces the member; SetupTimer and SetupBar read the member itself.
    const auto state = self->prizeRoadState;
    if (state == nullptr) co_return;
    const Orvex::PrizeRoad::PrizeRoadTierState* tier = state->GetCurrentTierState();
    // The pack model is awaited before the container is shown, so the widget slides in with its
    // reward in place. When the model cannot be made, SetupRewardRoutine logs that and returns,
    // and the rest is still drawn.
    co_await SetupRewardRoutine(self, tier != nullptr ? tier->PrizeRoadReward : nullptr);
    if (!self || !self->IsUsable()) co_return;
    SetShown(self->container, true);
    self->PlayAnimation(true);
    self->SetupProgressText(state->CurrentPoints, maxPoints);
    self->SetupTimer();
    self->SetupBar(maxPoints);
}

Platform::Task<void> PrizeRoadUIController::SetupReward(
    const Orvex::PrizeRoad::PrizeRoadTierState* tierState) {
    return SetupRewardRoutine(Self(this), tierState != nullptr ? tierState->PrizeRoadReward : nullptr);
}

Platform::Task<void> PrizeRoadUIController::SetupRewardRoutine(
    Self self, std::shared_ptr<Orvex::PrizeRoad::IPrizeRoadReward> reward) {
    // A reward of another type becomes null here; then no model is made and ShowPackInfo opens
    // nothing.
    self->prizeRoadReward = std::dynamic_pointer_cast<GachaPrizeRoadReward>(reward);
    if (self->instantiatedPack) co_return;
    const Orvex::Gacha::GachaPack* pack =
        self->prizeRoadReward != nullptr ? self->prizeRoadReward->GachaPack() : nullptr;
    const Orvex::Gacha::GachaPackVisual* visual = pack != nullptr ? pack->GetGachaPackVisual() : nullptr;
    // A pack without a visual, or a visual without a slot template, is not an error: the widget
    // goes on without a model.
    if (visual == nullptr || visual->SlotTemplate().empty()) co_return;
    Platform::Handle<Platform::GameObject> model;
    try {
        model = co_await self->InstantiatePackModel(visual->SlotTemplate());
    } catch (const std::exception& error) {
        Platform::Log::Warning("[PrizeRoadUIController] The pack model " + visual->SlotTemplate() +
                               " was not made: " + error.what());
        co_return;
    }
    if (!self) co_return;
    self->instantiatedPack = model;
    // The glow follows the model, so it is not lit around an empty place when the making failed.
    SetShown(self->packGlow, self->isReadyToCollect);
}

Platform::Task<Platform::Handle<Platform::GameObject>> PrizeRoadUIController::InstantiatePackModel(
    std::string reference) {
    return services_.InstantiateModel(std::move(reference), packParent.Get());
}

void PrizeRoadUIController::SetupProgressText(std::uint32_t currentPoints, std::int32_t maxPoints) {
    // 120 points of 300 read "120 / 300"; from 300 on the collect text replaces the numbers.
    SetText(progressText, isReadyToCollect
                              ? Localized(CollectNowKey)
                              : std::to_string(currentPoints) + " / " + std::to_string(maxPoints));
}

void PrizeRoadUIController::SetupTimer() {
    if (Orvex::UI::StandardTimer* timer = endTimer.Get(); timer != nullptr && prizeRoadState != nullptr) {
        timer->StartTimer(static_cast<float>(prizeRoadState->GetTimeLeftInSeconds()));
    }
    SetText(timerText, Localized(EndsInKey));
}

void PrizeRoadUIController::SetupBar(std::int32_t maxPoints) {
    // A ready road shows the full bar and leaves the slider's value alone.
    if (isReadyToCollect) {
        SetShown(fullBar, true);
        return;
    }
    // 150 points of 300 set the slider to 0.5. The test on maxPoints keeps the division away from
    // a target of 0.
    if (Platform::Slider* bar = slider.Get(); bar != nullptr && maxPoints > 0) {
        bar->SetValue(static_cast<float>(CurrentPoints()) / static_cast<float>(maxPoints));
    }
    SetShown(fullBar, false);
}

// ---- the buttons, the claim and the reset -------------------------------------------------

void PrizeRoadUIController::ButtonCallback() {
    // ClaimRoutine reports its own collect event, so a press that claims sends no click event.
    if (isReadyToCollect) {
        (void)ClaimPrize();
        return;
    }
    if (PrizeRoadNotificationController* badge = prizeRoadNotificationController.Get())
        badge->ShowBubbleInfo();
    PrizeRoadEventReporter::ReportPrizeRoadClickEvent(prizeRoadId, CurrentPoints());
}

void PrizeRoadUIController::PackButtonCallback() {
    // As with the road button, a ready prize takes precedence: the press claims it and the popup
    // is not opened.
    if (isReadyToCollect) {
        (void)ClaimPrize();
        return;
    }
    ShowPackInfo();
    PrizeRoadEventReporter::ReportPrizeRoadOpenEvent(prizeRoadId, CurrentPoints());
}

void PrizeRoadUIController::ShowPackInfo() {
    const Orvex::Gacha::GachaPack* pack = prizeRoadReward != nullptr ? prizeRoadReward->GachaPack() : nullptr;
    if (pack == nullptr) return;
    // The popup may close after the widget is gone, so the callback holds a handle and reports 0
    // points in that case.
    std::function<void()> onClose = [self = Self(this)] {
        const PrizeRoadUIController* widget = self.Get();
        PrizeRoadEventReporter::ReportPrizeRoadCloseEvent(prizeRoadId,
                                                          widget != nullptr ? widget->CurrentPoints() : 0);
    };
    Platform::Task<void> shown;
    // There are two ways to fail: the call can throw before there is a task, which is caught here,
    // and the task can fail later, which Logged handles.
    try {
        shown = services_.PackInfo->ShowPackInfo(*pack, std::move(onClose));
    } catch (const std::exception& error) {
        Platform::Log::Warning(std::string("[PrizeRoadUIController] The pack popup failed: ") + error.what());
        return;
    }
    (void)Logged(std::move(shown), "The pack popup");
}

Platform::Task<void> PrizeRoadUIController::ClaimPrize() { return ClaimRoutine(Self(this)); }

Platform::Task<void> PrizeRoadUIController::ClaimRoutine(Self self) {
    // Reported before the request, so the event marks the attempt, whatever its outcome, and
    // carries the points held before the claim.
    PrizeRoadEventReporter::ReportPrizeRoadCollectEvent(prizeRoadId, self->CurrentPoints());
    if (self->services_.Client == nullptr) co_return;
    IPrizeRoadClient::Result answer{false, nullptr};
    try {
        answer = co_await self->services_.Client->SendClaimRequest(prizeRoadId);
    } catch (const std::exception& error) {
        Platform::Log::Warning(std::string("[PrizeRoadUIController] The claim failed: ") + error.what());
        co_return;
    }
    // A negative answer leaves the widget as it is, with isReadyToCollect still set, so the player
    // can press again.
    if (!answer.first) co_return;
    co_await Platform::Tasks::Delay(ClaimDelaySeconds);
    if (!self || !self->IsUsable()) co_return;
    // A positive answer without a state keeps the old one. The widget is drawn as completed either
    // way, without asking IsPrizeRoadCompleted.
    if (answer.second != nullptr) self->prizeRoadState = answer.second;
    self->SetupComponentsVisibility(true);
    self->SetupForProgressionCompleted();
}

Platform::Task<void> PrizeRoadUIController::OnPrizeRoadReset() { return ResetRoutine(Self(this)); }

Platform::Task<void> PrizeRoadUIController::ResetRoutine(Self self) {
    // The old road starts sliding out first; after the delay InitializeRoutine requests the new
    // one, and its setup slides the container back in. If that request brings no road, the
    // container is not slid in again.
    self->PlayAnimation(false);
    co_await Platform::Tasks::Delay(ResetDelaySeconds);
    if (!self || !self->IsUsable()) co_return;
    co_await InitializeRoutine(self);
}

// ---- the slide ----------------------------------------------------------------------------

Platform::Tween* PrizeRoadUIController::Slide() const noexcept {
    Platform::Tween* tween = slide_.Get();
    // The handle can still lead to a tween that has stopped, so a slide counts only while it is
    // playing.
    return tween != nullptr && tween->IsPlaying() ? tween : nullptr;
}

void PrizeRoadUIController::PlayAnimation(bool playFrom) {
    Platform::GameObject* root = container.Get();
    if (root == nullptr) return;
    // A slide still under way is stopped first, or two tweens would set the same position. It may
    // stop halfway, so the container is then put back to its resting place.
    if (Platform::Tween* running = slide_.Get()) running->Kill(false);
    root->SetLocalPosition(initialLocalPosition);
    // True slides in from SlideOutPosition and settles with OutBack; false starts at rest and
    // leaves with InBack.
    const Platform::Vector3 from = playFrom ? SlideOutPosition : initialLocalPosition;
    const Platform::Vector3 to = playFrom ? initialLocalPosition : SlideOutPosition;
    Platform::Handle<Platform::GameObject> node(root);
    Platform::Tween* tween =
        Platform::Tween::Start(*root, SlideSeconds, [node, from, to, playFrom](float share) {
            // The node can vanish while the tween runs, so each step looks it up through the
            // handle.
            if (Platform::GameObject* target = node.Get()) {
                target->SetLocalPosition(Platform::Lerp(from, to, playFrom ? OutBack(share) : InBack(share)));
            }
        });
    tween->SetTarget(root);
    // Kept so that the next PlayAnimation can stop this slide and Slide() can report it.
    slide_ = Platform::Handle<Platform::Tween>(tween);
}

}  // namespace Corvalis::Commerce

/*
 * Keeps the state of the rate prompt: one installed manager, the native implementation on its
 * node, a showing flag and a stored count of prompts. Calls from the game go through the manager
 * to the implementation, and the native steps come back through the Popup...Behaviour methods,
 * which update the flag and count and then call the subclass's hooks. Awake has to run before any
 * other call, because it creates the implementation that the forwarding methods use without a null
 * check.
 */
#include "accounts/services/RateManager.h"

#include <utility>

#include "accounts/services/CApiRateImplementation.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerPrefs.h"

namespace Vox_ZrServices::Rate {

namespace {

RateManager* instance = nullptr;

}  // namespace

RateManager* RateManager::Instance() noexcept { return instance; }

void RateManager::Awake() {
    instance = this;
    Platform::Object::DontDestroyOnLoad(GetGameObject());
    isShowingPopup = false;
    SetImplementation();
    // CountKey calls the subclass's GetVersionString, so that override has to work this early,
    // before GameRate::Awake has filled in its settings.
    numPopupsShownInCurrentVersion = Platform::PlayerPrefs::GetInt(CountKey(), 0);
}

void RateManager::OnDestroy() {
    // A newer manager may have taken the slot in its own Awake; destroying the older one must not
    // clear it.
    if (instance == this) instance = nullptr;
}

void RateManager::SetImplementation() {
    implementation = GetGameObject()->AddComponent<Implementations::CApiRateImplementation>();
}

void RateManager::Initialize() {
    implementation->StartWithDelegate(Platform::Handle<ManagerDelegate::RateManagerDeleagate>(this));
}

void RateManager::ShowPopupOnConditions() {
    if (!RateIsEnabled() || !ConditionsAreMet()) return;
    isShowingPopup = implementation->CanShowRatePopup();
    (void)implementation->ShowRatePopup();
}

void RateManager::ShowPopupOnConditions(const std::string& identifier) {
    if (!RateIsEnabled() || !ConditionsAreMet()) return;
    isShowingPopup = implementation->CanShowRatePopup();
    (void)implementation->ShowRatePopupWithId(identifier);
}

void RateManager::Disable() { implementation->Disable(); }
void RateManager::Enable() { implementation->Enable(); }
void RateManager::ExperienceCompleted() { implementation->ExperienceCompleted(); }
bool RateManager::RequestIgnoreAppOnBackgroundOnce() {
    return implementation->RequestIgnoreAppOnBackgroundOnce();
}
void RateManager::SetNativeLogsEnabled(bool isEnabled) { implementation->SetLogsEnabled(isEnabled); }

void RateManager::PopupWillAppearBehaviour() { isShowingPopup = true; }

// The count is raised and stored before OnPopupShown runs, so the hook already sees the new value:
// a stored 2 becomes 3 in memory and in the preferences first.
void RateManager::PopupDidAppearBehaviour() {
    isShowingPopup = true;
    ++numPopupsShownInCurrentVersion;
    Platform::PlayerPrefs::SetInt(CountKey(), numPopupsShownInCurrentVersion);
    OnPopupShown();
}

void RateManager::PopupWillDisappearBehaviour() {}

void RateManager::PopupDidDisappearBehaviour() {
    isShowingPopup = false;
    OnPopupDismissed();
}

void RateManager::ShowRatePopupBehaviour(std::function<void()> rateBehaviour,
                                         std::function<void()> cancelBehaviour) {
    CustomRatePopupBehaviour(std::move(rateBehaviour), std::move(cancelBehaviour));
}

// The cast gives null both when there is no manager and when the manager is another subclass.
GameRate* GameRate::Instance() noexcept { return dynamic_cast<GameRate*>(RateManager::Instance()); }

// The order matters: the base Awake creates the implementation that Initialize calls, and the
// settings must be filled in before GetSettings can be asked for them.
void GameRate::Awake() {
    RateManager::Awake();
    SetupTestSettings();
    Initialize();
}

void GameRate::SetupTestSettings() {
    willUseNativePopup = true;
    rateTitle = "rate_descr";
    rateMsg = "rate_invite";
    rateBtnLater = "rate_later";
    rateBtnOk = "rate_ok";
    minimumActiveTimePerSession = 100;
    questionLimitPerVersion = 1;
    minimumSessionStarts = 2;
    minimumDaysInterval = 0;
    minimumPositiveExperiences = 0;
    shouldUseIOSNativePopup = false;
}

Settings::RateSettings GameRate::GetSettings() {
    // Each call builds a fresh copy from the fields, so later changes to the fields reach only
    // callers that ask again.
    Settings::RateSettings settings;
    settings.WillUseNativePopup = willUseNativePopup;
    settings.Texts = Settings::RateTexts(rateTitle, rateMsg, rateBtnLater, rateBtnOk);
    settings.MinimumActiveTimePerSession = minimumActiveTimePerSession;
    settings.QuestionLimitPerVersion = questionLimitPerVersion;
    settings.MinimumSessionStarts = minimumSessionStarts;
    settings.MinimumDaysInterval = minimumDaysInterval;
    settings.MinimumPositiveExperiences = minimumPositiveExperiences;
    settings.ShouldUseIOSNativePopup = shouldUseIOSNativePopup;
    return settings;
}

}  // namespace Vox_ZrServices::Rate

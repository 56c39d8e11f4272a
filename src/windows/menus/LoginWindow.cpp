/*
 * Runs the sign-in screen: a tap on a login button locks the window, extends the heartbeat timeout
 * and passes the choice to the social login service. The answer comes back through one callback,
 * which undoes both steps and raises a static event shared by all login windows. The page links
 * take a separate path through the company and analytics services. Services may be null and are
 * checked before use, and the click subscriptions last from OnUIEnter to OnUIExit.
 */
#include "windows/menus/LoginWindow.h"

#include <memory>

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "windowscore/GenericPopupUtils.h"

namespace Corvalis::UI {

// Created on first use and independent of a window instance, so subscribers stay connected when
// the window is replaced.
Platform::EventSource<bool>& LoginWindow::OnSocialLoginCompleted() {
    static Platform::EventSource<bool> event;
    return event;
}

void LoginWindow::Inject(Platform::DiContainer& container) {
    services_.Social = container.TryResolve<ILoginSocialServices>();
    services_.Heartbeat = container.TryResolve<IConnectionHeartbeat>();
    services_.Company = container.TryResolve<ICompanyInfo>();
    services_.Analytics = container.TryResolve<IAnalyticsInitializer>();
    services_.Reporter = container.TryResolve<IPrivacyConsentReporter>();
}

void LoginWindow::ChangeInteractable(bool isInteractable) {
    if (Platform::CanvasGroup* group = canvasGroup()) group->SetInteractable(isInteractable);
}

void LoginWindow::HandleLoginClicked(LoginChoice choice) {
    if (services_.Heartbeat != nullptr) services_.Heartbeat->ExtendHeartbeatTimeout();
    ChangeInteractable(false);
    if (services_.Social == nullptr) return;
    // The manager may answer after the window is gone: the answer still
    // restores the heartbeat and reaches the subscribers.
    Platform::Handle<LoginWindow> self(this);
    // Copied out because services_ cannot be reached once the window is gone; the pointer must
    // stay valid until the answer comes.
    IConnectionHeartbeat* heartbeat = services_.Heartbeat;
    // Takes exactly one of two paths, so an answer is raised once: a living window handles it in
    // HandleLoginResult, otherwise the same steps run here without the unlocking.
    auto onResult = [self, heartbeat](bool isSuccess) {
        if (LoginWindow* window = self.Get()) {
            window->HandleLoginResult(isSuccess);
            return;
        }
        if (heartbeat != nullptr) heartbeat->ResetHeartbeatTimeout();
        OnSocialLoginCompleted().Raise(isSuccess);
    };
    switch (choice) {
        case LoginChoice::Facebook:
            services_.Social->LoginFacebook(onResult);
            break;
        case LoginChoice::Apple:
            services_.Social->LoginApple(onResult);
            break;
        case LoginChoice::Guest:
            services_.Social->LoginGuest(onResult);
            break;
    }
}

// The event is raised last: subscribers find the window usable again, and since nothing of the
// window is touched afterwards, one of them may close it.
void LoginWindow::HandleLoginResult(bool isSuccess) {
    if (services_.Heartbeat != nullptr) services_.Heartbeat->ResetHeartbeatTimeout();
    ChangeInteractable(true);
    OnSocialLoginCompleted().Raise(isSuccess);
}

void LoginWindow::OpenCompanyPage(bool privacyPolicy) {
    if (services_.Company != nullptr) {
        if (privacyPolicy)
            services_.Company->DisplayPrivacyPolicy();
        else
            services_.Company->DisplayTermsAndConditions();
    }
    // The report does not depend on the page: it is queued even without company info, but needs
    // both analytics and the reporter.
    if (services_.Analytics == nullptr || services_.Reporter == nullptr) return;
    IPrivacyConsentReporter* reporter = services_.Reporter;
    // The callback may run much later, so it captures the reporter and the flag by value and
    // nothing of the window. A terms tap reports "click", "terms_and_conditions", "login_menu".
    services_.Analytics->AddOnInitializeEvent([reporter, privacyPolicy] {
        reporter->ReportPrivacyPolicyConsent(ConsentStep, privacyPolicy ? PrivacyPolicyResult : TermsResult,
                                             ConsentContext);
    });
}

Platform::Task<void> LoginWindow::OnUIEnter() {
    // The Apple button is shown or hidden before the layouts run, so they work on the final set of
    // buttons. Without the social service it is hidden.
    if (Platform::Button* apple = appleButton.Get()) {
        const bool supported = services_.Social != nullptr && services_.Social->IsAppleSignInSupported();
        apple->GetGameObject()->SetActive(supported);
    }
    if (auto* vertical = verticalLayoutGroup.Get()) vertical->SetLayout();
    if (auto* horizontal = horizontalLayoutGroup.Get()) horizontal->SetLayout();
    // Switched off only after both groups have been laid out; disabling it earlier would change
    // the order the layout relies on.
    if (auto* vertical = verticalLayoutGroup.Get()) vertical->SetEnabled(false);
    // Skips buttons the template left unset. The actions hold a bare this, so the subscriptions
    // must be dropped before the window goes.
    auto add = [this](const Platform::Handle<Platform::Button>& button, std::function<void()> action) {
        if (Platform::Button* target = button.Get())
            clicks_.push_back(target->SubscribeClick(std::move(action)));
    };
    add(facebookButton, [this] { HandleLoginClicked(LoginChoice::Facebook); });
    add(appleButton, [this] { HandleLoginClicked(LoginChoice::Apple); });
    add(guestButton, [this] { HandleLoginClicked(LoginChoice::Guest); });
    add(privacyPolicyButton, [this] { OpenCompanyPage(true); });
    add(termsAndConditionsButton, [this] { OpenCompanyPage(false); });
    return UICanvasBasedUIComponent::OnUIEnter();
}

Platform::Task<void> LoginWindow::OnUIExit(bool fromTopOfStack) {
    clicks_.clear();
    return UICanvasBasedUIComponent::OnUIExit(fromTopOfStack);
}

bool LoginWindow::TryCustomBackButtonBehaviour() {
    // Back asks whether to leave the application instead of closing this window, and true marks
    // the press as handled.
    GenericPopupUtils::EnterApplicationExitPopup();
    return true;
}

}  // namespace Corvalis::UI

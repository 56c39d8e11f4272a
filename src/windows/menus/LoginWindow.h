#pragma once

#include <vector>

#include "platform/di/DiContainer.h"
#include "platform/engine/Object.h"
#include "platform/tasks/Task.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/util/EventSource.h"
#include "ui/UICanvasBasedUIComponent.h"
#include "windows/menus/AccountWindowSeams.h"

namespace Corvalis::UI {

enum class LoginChoice { Facebook, Apple, Guest };

// The first screen of a player without a saved login (registry entry
// Login): sign-in with the social network, with the phone maker's account
// where the device has it, or as a guest, and the privacy policy and terms
// links. A login keeps the backend heartbeat extended and the window
// non-interactive until the sign-in manager answers; the answer restores
// both and is raised on OnSocialLoginCompleted. A link tap opens its page and
// reports the tap ("click", the page, "login_menu") once analytics has
// initialised. The template sets the references (held weakly); the services
// come from the container or Construct. Main thread.
class LoginWindow final : public Orvex::UI::UICanvasBasedUIComponent, public Platform::IInjectable {
public:
    static constexpr const char* ConsentStep = "click";
    static constexpr const char* PrivacyPolicyResult = "privacy_policy";
    static constexpr const char* TermsResult = "terms_and_conditions";
    static constexpr const char* ConsentContext = "login_menu";

    Platform::Handle<Platform::Button> facebookButton;
    Platform::Handle<Platform::Button> appleButton;
    Platform::Handle<Platform::Button> guestButton;
    Platform::Handle<Platform::Button> privacyPolicyButton;
    Platform::Handle<Platform::Button> termsAndConditionsButton;
    Platform::Handle<Platform::VerticalLayoutGroup> verticalLayoutGroup;
    Platform::Handle<Platform::HorizontalLayoutGroup> horizontalLayoutGroup;

    // Raised with the login's success when a login started here ends.
    [[nodiscard]] static Platform::EventSource<bool>& OnSocialLoginCompleted();

    struct Services {
        ILoginSocialServices* Social = nullptr;
        IConnectionHeartbeat* Heartbeat = nullptr;
        ICompanyInfo* Company = nullptr;
        IAnalyticsInitializer* Analytics = nullptr;
        IPrivacyConsentReporter* Reporter = nullptr;
    };
    // Borrowed: they outlive the window.
    void Construct(const Services& services) noexcept { services_ = services; }
    void Inject(Platform::DiContainer& container) override;

    void ChangeInteractable(bool isInteractable);
    void HandleLoginClicked(LoginChoice choice);
    void HandleLoginResult(bool isSuccess);

    [[nodiscard]] Platform::Task<void> OnUIEnter() override;
    [[nodiscard]] Platform::Task<void> OnUIExit(bool fromTopOfStack) override;
    // The application-exit question; handled.
    [[nodiscard]] bool TryCustomBackButtonBehaviour() override;

private:
    void OpenCompanyPage(bool privacyPolicy);

    Services services_;
    std::vector<Platform::Subscription> clicks_;
};

}  // namespace Corvalis::UI

#pragma once

#include <functional>

namespace Corvalis::Services {

// What the privacy-consent flow leaves to the game: whether to ask, the
// consent popups, applying an answer and where the application goes once
// the flow is done. The consent state and the settings screen call these on
// the main thread: OnEnterGDPRState when the state is entered; then, when
// ShouldAskGDPRConsent (and the consent record) say so, ShowGDPRPopup and,
// once the player answers, OnSetGDPRConsent with the answer before it is
// recorded; OnGDPRFlowCompleted when there was nothing to ask or after the
// answer; OnExitGDPRState when the state is left. The settings screen shows
// ShowConsentRevokePopup the same way.
//
// The popup operations open their popup and return at once; each callback
// runs when the player presses the matching button.
class IUserPrivacyImplementation {
public:
    virtual ~IUserPrivacyImplementation() = default;

    virtual void OnEnterGDPRState() = 0;
    [[nodiscard]] virtual bool ShouldAskGDPRConsent() = 0;
    // The ask-permission popup: confirm runs `acceptCallback`, cancel
    // `rejectCallback`.
    virtual void ShowGDPRPopup(std::function<void()> acceptCallback,
                               std::function<void()> rejectCallback) = 0;
    // The revoke popup: confirm runs `keepCallback`, cancel `revokeCallback`.
    virtual void ShowConsentRevokePopup(std::function<void()> keepCallback,
                                        std::function<void()> revokeCallback) = 0;
    // Applies the targeted-ads consent, then closes the consent popup. The
    // caller does not wait for it.
    virtual void OnSetGDPRConsent(bool consent) = 0;
    virtual void OnGDPRFlowCompleted() = 0;
    virtual void OnExitGDPRState() = 0;
};

}  // namespace Corvalis::Services

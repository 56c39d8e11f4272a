#pragma once

#include <cstdint>
#include <functional>

// The settings popup's seams towards the services above the windows: the
// privacy manager's consent and account-deletion half, the main menu's
// music and the content version manager. Every call comes from the main
// thread, inside a frame; the game binds one of each in the container, and
// a popup without one leaves that part out.
namespace Corvalis::UI {

// The privacy manager, as the settings popup uses it.
class ISettingsPrivacy {
public:
    virtual ~ISettingsPrivacy() = default;
    // The cached targeted-advertising consent (false when none is recorded).
    [[nodiscard]] virtual bool GetTargetedAdsConsent() const = 0;
    // Shows the consent (or the revoke) popup; the answer is recorded, and
    // `closeCallback` runs once when the popup closes, with the resulting
    // consent.
    virtual void ShowTargetedAdsConsentPopup(std::function<void(bool)> closeCallback) = 0;
    virtual void ShowTargetedAdsConsentRevokePopup(std::function<void(bool)> closeCallback) = 0;
    // The account-deletion flow: fetches the scheduled deletion deadline;
    // with one (and cancellation allowed) opens the warning stage, without
    // one (and deletion allowed) the request stage. Returns at once.
    virtual void ShowAccountDeletionOrCancellationPopup(bool allowDeletionRequestPopup,
                                                        bool allowCancellationRequestPopup) = 0;
};

// The main menu's music.
class IMainMenuMusic {
public:
    virtual ~IMainMenuMusic() = default;
    // Starts the menu music unless it is playing (fading the music pool in).
    virtual void UpdateAudioEvents() = 0;
};

// The content version manager.
class IContentVersionSource {
public:
    virtual ~IContentVersionSource() = default;
    // The newest content version known; negative: unknown.
    [[nodiscard]] virtual std::int32_t LatestContentVersion() const = 0;
};

}  // namespace Corvalis::UI

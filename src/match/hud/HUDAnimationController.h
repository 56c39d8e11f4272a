#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Platform {
class Button;
}

namespace Corvalis::Match {

class FlyingRewardBehaviour;
class ICharacterProfileButton;
class IMatchResultWindow;

// The results screen's HUD animations: coins and experience flying to their
// counters with their sounds, the small profile's level bar, and the plus
// buttons shown once the experience has landed. The operations are bound to
// the screen's animations. The behaviours and buttons are the scene's, held
// weakly; the profile button and the results window are borrowed and must
// outlive this component (either may be null: no window counts as nothing
// played yet and a loser). Main thread.
class HUDAnimationController final : public Platform::Component {
public:
    Platform::Handle<FlyingRewardBehaviour> currencyAnimation;
    Platform::Handle<FlyingRewardBehaviour> xpAnimation;
    ICharacterProfileButton* characterProfile = nullptr;
    Platform::Handle<Platform::Button> plusGemsButton;
    Platform::Handle<Platform::Button> plusCoinsButton;
    IMatchResultWindow* matchResultWindow = nullptr;

    // Unless already played: coinspopup and coinsflying, then the "coin"
    // flight; when the first coin lands "currency_updater" is published (no
    // arguments) and coinscollect plays.
    void StartCurrencyAnimation();
    // A loser's experience flies now; a winner's later, from the results window.
    void OnPanelEnterAnimationFinished();
    // Already played: the profile refreshes at once. Otherwise xpflying and
    // the "xp" flight; when the first icon lands UpdateLevelHUD and xpcollect.
    void StartXpAnimation();
    // The level bar animates, then the plus buttons show.
    void UpdateLevelHUD();
    void OnPanelCoinsWidgetStartAnimation();
    void OnPanelXPWidgetStartAnimation();
    void onPackAppearAnimationStarting();

protected:
    void OnEnable() override;
    bool ReceiveMessage(std::string_view method, const Platform::MessageArgument& argument) override;

private:
    void ShowPlusButtons(bool shown);
};

}  // namespace Corvalis::Match

#pragma once

namespace Platform {
class GameObject;
}

namespace Corvalis::Ads {

class FreeCoinsButton;
class ProgressiveAdsReminderButton;

// The ads parts of the game's window templates. Node names are stable.
// - The main menu's free-coins button "FreeCoinsButton": its ready face
//   "Available" (a button that activates "free_coins") and its resting face
//   "Unavailable" with the countdown "Timer" (a text).
// - The main menu's progressive-ads reminder "ProgressiveAdsReminder": the
//   faces "Available" and "Unavailable" (each a button to the offer's shop
//   page; the resting one shows the time to the next cycle on its text).
// - The progressive-rewards layout "ProgressiveRewards": one position
//   "Video<i>" per video of the cycle (its state animation, the reward's
//   amount "Amount" and picture "Icon", the node rewards fly from), and the
//   countdown to the next cycle "Timer" with its text "Countdown".
// The components take their services from the container when the window
// is injected. Main thread, inside a template's builder.
class AdsMenuTemplates {
public:
    static constexpr const char* FreeCoinsButtonName = "FreeCoinsButton";
    static constexpr const char* ProgressiveAdsReminderName = "ProgressiveAdsReminder";
    static constexpr const char* ProgressiveRewardsName = "ProgressiveRewards";
    // Positions of the progressive-rewards layout: the videos of one cycle.
    static constexpr int ProgressiveRewardsVideoCount = 3;

    AdsMenuTemplates() = delete;

    static FreeCoinsButton* BuildFreeCoinsButton(Platform::GameObject& parent);
    static ProgressiveAdsReminderButton* BuildProgressiveAdsReminder(Platform::GameObject& parent);
    // The layout with `videoCount` positions under `parent`; its root.
    static Platform::GameObject* BuildProgressiveRewards(Platform::GameObject& parent,
                                                         int videoCount = ProgressiveRewardsVideoCount);
    // What the main menu holds of these: the free-coins button and the reminder.
    static void BuildMainMenuPart(Platform::GameObject& root);
};

}  // namespace Corvalis::Ads

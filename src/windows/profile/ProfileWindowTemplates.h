#pragma once

namespace Corvalis::UI {

// The object templates of the profile and level-up windows, and their
// window classes made known by name to the registry.
//
// - "Windows/LevelUp": LevelUpWindow and LevelUpDisplay on the root, the
//   window's animator on the inactive child "Animation" (states
//   "LevelUp_Intro" -"ShowButton"-> "LevelUp_ShowButton", which shows the
//   collect button, -"Exit"-> "LevelUp_Exit" (LevelUpOutroAnimationBehaviour)
//   -ExitSeconds-> "LevelUp_Closed"), under it the level texts, the cards'
//   container and the hidden collect button; the inactive card template
//   (a LevelUpRewardDisplay whose card animator enters "Play" on its trigger)
//   sits outside the container.
// - "Windows/Profile": ProfileWindow with its back button (to the main
//   menu), its avatar, stats and level panels (an XP bar and
//   RewardDisplayCount reward displays in a row).
class ProfileWindowTemplates {
public:
    static constexpr const char* LevelUpId = "Windows/LevelUp";
    static constexpr const char* ProfileId = "Windows/Profile";
    static constexpr const char* BackButtonName = "BackButton";
    static constexpr const char* CardTemplateKey = "Windows/LevelUp/RewardCard";
    static constexpr float ExitSeconds = 0.5f;
    static constexpr int RewardDisplayCount = 3;

    ProfileWindowTemplates() = delete;

    // Registers the templates (again replaces them) and the window classes.
    // Main thread.
    static void Register();
};

}  // namespace Corvalis::UI

#pragma once

namespace Platform {
class GameObject;
}

namespace Corvalis::UI {

// The object templates of the main menu and the match result window, under
// their registry entries' template ids.
// - Main menu: the selected character (a character view named "Avatar"
//   over the local player's avatar), the promotion area, the play button (a
//   shiny button that moves the application to the tier-selector state), the
//   characters button (to the characters window, after the unlocks from
//   level 0, with the characters' badge: unseen new characters, upgrades to
//   be had, the tier-unlock mark), the settings button (to the settings
//   popup), the profile button (to the profile window, showing the small
//   profile with its XP bar), the shop button, the coin and gem counters
//   (each opens the shop at its section), the card-pack slot row and, last,
//   the part the layers above add (the prize-road widget, the free-coins
//   button and the progressive-ads reminder). Its canvas follows the blur.
// - Match result: both avatars (a character view named "Avatar" over the
//   local player's or the match's bot avatar, header, header root, profile
//   display, win particles), the score, experience, tier, prize-road and
//   coin texts, the prize-road panel, both confettis, the rematch button,
//   the home button (back to the main menu through the match flow), the
//   coin and gem counters (counting up from the last match's change; each
//   opens the shop at its section), the card-pack panel, the
//   rematch-declined bubble and the results HUD (the coin and experience
//   flights, the small profile, the counters' plus buttons and the panel's
//   entry animation whose events drive them). Its canvas follows the blur.
// Registration is process-wide and makes the window classes known to the
// registry's entries; main thread.
class MenuAndResultTemplates {
public:
    static constexpr const char* MainMenuId = "Windows/MainMenu";
    static constexpr const char* MatchResultId = "Windows/MatchResult";
    static constexpr const char* TierSelectorStateName = "Corvalis::States::TierSelectorState";
    // The tags of the nodes the menu tutorials point at: the main menu's
    // first card-pack slot view and characters button, and the match
    // result's card-pack panel and home button.
    static constexpr const char* FirstPackSlotTag = "FirstPackSlot";
    static constexpr const char* CharactersButtonTag = "CharactersButton";
    static constexpr const char* ResultPackPanelTag = "ResultPackPanel";
    static constexpr const char* ResultHomeButtonTag = "ResultHomeButton";
    // The main menu's buttons and counters, and the characters badge's icons.
    static constexpr const char* SettingsButtonName = "SettingsButton";
    static constexpr const char* ProfileButtonName = "ProfileButton";
    static constexpr const char* ShopButtonName = "ShopButton";
    static constexpr const char* CoinsCounterName = "CoinsCounter";
    static constexpr const char* GemsCounterName = "GemsCounter";
    static constexpr const char* BadgeName = "Badge";
    static constexpr const char* UpgradesBadgeName = "UpgradesBadge";
    static constexpr const char* TierUnlockBadgeName = "TierUnlockBadge";
    // The results HUD's node and its panel's entry state.
    static constexpr const char* ResultsHudName = "ResultsHud";
    static constexpr const char* ResultsPanelEnterState = "ResultsPanel_Enter";

    // A part built last on the main menu's root by the layers above the
    // windows; null: none.
    using MainMenuPart = void (*)(Platform::GameObject& root);

    MenuAndResultTemplates() = delete;
    // Sets the main menu's added part; the templates built after it hold it.
    static void SetMainMenuPart(MainMenuPart part) noexcept;
    // The main menu's template on `root`, as its registered builder makes it.
    static void BuildMainMenu(Platform::GameObject& root);
    // Registers the templates (again replaces them) and the window classes.
    static void Register();
};

}  // namespace Corvalis::UI

#pragma once

namespace Corvalis::UI {

// The object templates of the start-up windows, and their window classes
// made known by name to the registry.
//
// - "Windows/CorvaSplashWindow": CorvaSplashArtWindow with its fill bar
//   (a FakeFillBar on a slider, child "FillBar").
// - "Windows/EnvironmentSelector": EnvironmentSelectorWindow with the
//   environment drop-down (the environments' names in numeric order), the
//   configuration drop-down ("Downloaded", "Bundled") and the accept button.
// - "Windows/LanguagePopup": LanguagePopup with its exit and confirm
//   buttons, the list (a vertical layout with the toggle group) and the
//   inactive row template (a toggle, a LanguageNode, check mark, highlight
//   and name).
// - "Windows/Settings": SettingsPopup with its title and exit button, the
//   settings view (the sound, music and consent switches, the language
//   row that opens the language popup, the account, support, privacy,
//   terms, probability and credits buttons, the clear-data button (erases
//   every local record and quits), the user id and version texts) and the
//   inactive credits view with its two texts.
class MenuWindowTemplates {
public:
    static constexpr const char* SplashId = "Windows/CorvaSplashWindow";
    static constexpr const char* EnvironmentSelectorId = "Windows/EnvironmentSelector";
    static constexpr const char* LanguagePopupId = "Windows/LanguagePopup";
    static constexpr const char* LanguageRowKey = "Windows/LanguagePopup/Row";
    static constexpr const char* SettingsId = "Windows/Settings";
    static constexpr const char* ClearDataButtonName = "ClearDataButton";
    static constexpr float SplashMinimumSeconds = 1.5f;

    MenuWindowTemplates() = delete;

    // Registers the templates (again replaces them) and the window classes.
    // Main thread.
    static void Register();
};

}  // namespace Corvalis::UI

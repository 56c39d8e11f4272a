#pragma once

namespace Corvalis::UI {

// The object templates of the windows of this library, registered as
// Platform::Prefab builders under the template ids their registry entries
// name ("Windows/<entry>"): the generic, scrolling and critical popups (an
// input blocker tinted when popups overlap, title, body, confirm and cancel
// buttons with a label and a picture, an exit button), the loading window
// (text, opaque background, splash background) and the two windows whose
// templates hold all they show.
class GameWindowTemplates {
public:
    static constexpr const char* GenericPopupId = "Windows/GenericPopup";
    static constexpr const char* GenericPopupWithScrollId = "Windows/GenericPopupWithScroll";
    static constexpr const char* CriticalPopupId = "Windows/CriticalGenericPopup";
    static constexpr const char* ConnectionLostId = "Windows/ConnectionLost";
    static constexpr const char* LoadingWindowId = "Windows/LoadingWindow";
    static constexpr const char* LoadingConfigId = "Windows/LoadingConfig";

    GameWindowTemplates() = delete;

    // Registers every template (again replaces them). Main thread.
    static void Register();
};

}  // namespace Corvalis::UI

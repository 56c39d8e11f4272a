#pragma once

#include <optional>
#include <string>

#include "platform/engine/Object.h"
#include "platform/tasks/Task.h"
#include "platform/util/EventSource.h"
#include "ui/UICanvasBasedUIComponent.h"

namespace Platform {
class Button;
class GameObject;
class ToggleGroup;
}  // namespace Platform

namespace Corvalis::UI {

class LanguageNode;

// The language list: on every entry it adds, under listContent, a row for
// the device's own language (first, when that language maps to a row of
// the "Languages" table) and one row per table row in table order; the row
// of the saved language is selected (the device row for the empty code).
// Confirm saves the chosen row's code (empty for the device row) and
// applies its language; a failed change puts the previous code back. Either
// way the popup closes. The exit button closes it. Main thread.
class LanguagePopup final : public Orvex::UI::UICanvasBasedUIComponent {
public:
    static constexpr const char* SystemLanguageKey = "language_system_language";

    Platform::Handle<Platform::Button> exitButton;
    Platform::Handle<Platform::Button> confirmButton;
    Platform::Handle<Platform::GameObject> listContent;
    Platform::Handle<LanguageNode> languageNodeTemplate;
    Platform::Handle<Platform::ToggleGroup> toggleGroup;

    [[nodiscard]] Platform::Task<void> OnUIEnter() override;
    [[nodiscard]] Platform::Task<void> OnUIExit(bool fromTopOfStack) override;

    void ExitPopup();
    // Completes once the change is applied (or put back) and the popup
    // asked to close; with no row chosen, at once and the popup stays.
    [[nodiscard]] Platform::Task<void> ConfirmAsync();

    // The device language mapped to a supported code, when the "Languages"
    // table has it; with its name there.
    struct DeviceLanguage {
        std::string code;
        std::string name;
    };
    [[nodiscard]] static std::optional<DeviceLanguage> SupportedDeviceLanguage();

private:
    void BuildList();
    LanguageNode* AddRow(const std::string& code, const std::string& text, const std::string& saved);

    Platform::Subscription exitClick;
    Platform::Subscription confirmClick;
};

}  // namespace Corvalis::UI

/*
 * Fills the language list on entry and, on confirm, switches the game to the chosen row's
 * language. AddRow gives a copied row its code and puts its toggle in the shared group;
 * ConfirmAsync later finds the choice by asking that group for its active toggles. The save record
 * is written before the switch and restored when the switch fails. SupportedDeviceLanguage serves
 * both steps, so the device row is listed and applied by the same rule.
 */
#include "windows/menus/LanguagePopup.h"

#include <exception>
#include <utility>
#include <vector>

#include "core/config/ConfigurationService.h"
#include "core/localization/LocalizationService.h"
#include "core/localization/LocalizationUtils.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "services/CorvaLocalization.h"
#include "services/SaveData.h"
#include "tables/GameTables.h"
#include "windows/menus/LanguageNode.h"
#include "windowscore/Window.h"

namespace Corvalis::UI {

namespace {

using Orvex::Localization::LocalizationService;

// Replaces only the first "{0}"; a format without it comes back unchanged. "{0}" with "Deutsch"
// gives "Deutsch".
std::string FormatName(const std::string& format, const std::string& name) {
    std::string text = format;
    const std::size_t at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, name);
    return text;
}

}  // namespace

// Needs both a supported code and a table row for it. A row without a name still counts, with an
// empty name.
std::optional<LanguagePopup::DeviceLanguage> LanguagePopup::SupportedDeviceLanguage() {
    const std::optional<std::string> code = Services::CorvaLocalization::GetLocalizedLanguage(
        Orvex::Localization::LocalizationUtils::SystemLanguageCode(), nullptr);
    if (!code) return std::nullopt;
    auto table = Orvex::Configuration::ConfigurationService::Get<Configuration::Languages>();
    if (!table) return std::nullopt;
    const auto row = table->Find(*code);
    if (row == nullptr) return std::nullopt;
    return DeviceLanguage{*code, row->LanguageName().value_or(std::string())};
}

Platform::Task<void> LanguagePopup::OnUIEnter() {
    // The click callbacks hold a weak handle, so a click that arrives after the popup is gone does
    // nothing.
    Platform::Handle<LanguagePopup> self(this);
    if (Platform::Button* button = exitButton.Get())
        exitClick = button->SubscribeClick([self] {
            if (LanguagePopup* popup = self.Get()) popup->ExitPopup();
        });
    if (Platform::Button* button = confirmButton.Get())
        confirmClick = button->SubscribeClick([self] {
            if (LanguagePopup* popup = self.Get()) (void)popup->ConfirmAsync();
        });
    BuildList();
    return UICanvasBasedUIComponent::OnUIEnter();
}

Platform::Task<void> LanguagePopup::OnUIExit(bool fromTopOfStack) {
    exitClick = {};
    confirmClick = {};
    return UICanvasBasedUIComponent::OnUIExit(fromTopOfStack);
}

void LanguagePopup::ExitPopup() {
    if (const Window* entry = Window::LanguagePopup()) (void)entry->ExitTopAsync();
}

LanguageNode* LanguagePopup::AddRow(const std::string& code, const std::string& text,
                                    const std::string& saved) {
    const LanguageNode* rowTemplate = languageNodeTemplate.Get();
    if (rowTemplate == nullptr) return nullptr;
    Platform::GameObject* node =
        Platform::Prefab::Instantiate(rowTemplate->GetGameObject(), listContent.Get());
    node->SetActive(true);
    auto* row = node->GetComponent<LanguageNode>();
    if (row == nullptr) return nullptr;
    row->LanguageCode = code;
    row->SetLanguageName(text);
    // The row joins the group before it is selected, so its toggle already belongs there when
    // SetSelected turns it on.
    if (Platform::Toggle* toggle = row->Toggle()) toggle->SetGroup(toggleGroup.Get());
    if (saved == code) row->SetSelected(true, true);
    return row;
}

void LanguagePopup::BuildList() {
    const std::string saved = Services::SaveData::LanguageData().SelectedLanguage();
    if (const auto device = SupportedDeviceLanguage())
        (void)AddRow(std::string(),
                     FormatName(LocalizationService::GetLocalizedText(SystemLanguageKey), device->name),
                     saved);
    auto table = Orvex::Configuration::ConfigurationService::Get<Configuration::Languages>();
    // SupportedDeviceLanguage needs the same table, so without it the list gets no rows.
    if (!table) return;
    for (const auto& entry : *table)
        (void)AddRow(entry.Row->LanguageCode().value_or(std::string()),
                     FormatName("{0}", entry.Row->LanguageName().value_or(std::string())), saved);
}

Platform::Task<void> LanguagePopup::ConfirmAsync() {
    Platform::ToggleGroup* group = toggleGroup.Get();
    const std::vector<Platform::Toggle*> active =
        group != nullptr ? group->ActiveToggles() : std::vector<Platform::Toggle*>{};
    const LanguageNode* row =
        active.empty() ? nullptr : active.front()->GetGameObject()->GetComponent<LanguageNode>();
    if (row == nullptr) co_return;

    std::string code = row->LanguageCode;
    // The code to apply can differ from the code to save: on a device that maps to "de", the
    // device row applies "de" but stores its own empty code. If the device language no longer
    // resolves, nothing has been saved yet and the old choice stands.
    if (code.empty()) {
        const auto device = SupportedDeviceLanguage();
        if (!device) co_return;
        code = device->code;
    }
    Services::SaveData::LanguageRecord& saved = Services::SaveData::LanguageData();
    // Copied before SetLanguage overwrites it, for the restore below.
    const std::string previous = saved.SelectedLanguage();
    saved.SetLanguage(row->LanguageCode);
    bool changed = false;
    // A thrown std::exception leaves changed false and so takes the same restore path as an answer
    // without success. From the await on, neither this nor row is used, so the popup may be
    // destroyed meanwhile; keep it so.
    try {
        changed = (co_await LocalizationService::ChangeLanguageAsync(code)).success;
    } catch (const std::exception& error) {
        Platform::Log::Warning(std::string("[LanguagePopup] The language change failed: ") + error.what());
    }
    if (!changed) Services::SaveData::LanguageData().SetLanguage(previous);
    if (const Window* entry = Window::LanguagePopup()) (void)entry->ExitTopAsync();
}

}  // namespace Corvalis::UI

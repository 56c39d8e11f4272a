/*
 * Resolves a localization key to text and writes it into a text component on the same node. In
 * LocalizedText, start, enabling, a language change and a new key all lead to UpdateText, which
 * does nothing until the key is set, Start has run and the component is active. SetText instead
 * drops the key and writes directly. Text_LocalizedKey leaves following the language to its
 * LocalizedKey.
 */
#include "core/localization/LocalizedText.h"

#include <utility>

#include "core/localization/LocalizationService.h"
#include "platform/engine/GameObject.h"

namespace Orvex::Localization {

void LocalizedText::Awake() {
    textComponent_ = Platform::Handle<Platform::UiText>(GetComponent<Platform::UiText>());
    richTextComponent_ = Platform::Handle<Platform::RichText>(GetComponent<Platform::RichText>());
    if (localizationKey_.empty()) SetEnabled(false);
}

void LocalizedText::Start() {
    started_ = true;
    UpdateText();
}

void LocalizedText::OnEnable() {
    // The callback holds a weak handle, so a call that arrives after the component is gone finds
    // null and does nothing.
    Platform::Handle<LocalizedText> self(this);
    languageUpdated_ = LocalizationService::SubscribeLanguageUpdated([self](const std::string&) {
        if (LocalizedText* text = self.Get()) text->UpdateText();
    });
    // Language changes that came while the subscription was dropped are caught up here; before
    // Start has run, this call does nothing.
    UpdateText();
}

void LocalizedText::OnDisable() { languageUpdated_.Reset(); }

void LocalizedText::UpdateText() {
    if (localizationKey_.empty() || !started_ || !IsActiveAndEnabled()) return;
    std::string text = LocalizationService::GetLocalizedText(localizationKey_);
    Show(text);
    onTextUpdated_.Raise(text);
}

void LocalizedText::Show(const std::string& text) {
    if (Platform::UiText* ui = textComponent_.Get()) {
        ui->SetText(text);
    } else if (Platform::RichText* rich = richTextComponent_.Get()) {
        rich->SetText(text);
    }
}

void LocalizedText::SetLocalizationKey(std::string value) {
    bool wantEnabled = !value.empty();
    if (value == localizationKey_ && IsEnabled() == wantEnabled) return;
    localizationKey_ = std::move(value);
    SetEnabled(wantEnabled);
    UpdateText();
}

std::optional<std::string> LocalizedText::Text() const {
    if (const Platform::UiText* ui = textComponent_.Get()) return ui->GetText();
    if (const Platform::RichText* rich = richTextComponent_.Get()) return rich->GetText();
    return std::nullopt;
}

void LocalizedText::SetText(std::string value) {
    // The key goes first: with it empty, UpdateText returns early and no language change can
    // overwrite the value.
    SetLocalizationKey(std::string());
    Show(value);
}

void Text_LocalizedKey::Awake() {
    cachedTextComponent_ = Platform::Handle<Platform::RichText>(GetComponent<Platform::RichText>());
    // Cleared before binding, because binding writes the text at once.
    localized_.SetFormatProvider(nullptr);
    localized_.SetTextComponent(cachedTextComponent_.Get());
}

std::optional<std::string> Text_LocalizedKey::Text() const {
    if (const Platform::RichText* rich = cachedTextComponent_.Get()) return rich->GetText();
    return std::nullopt;
}

}  // namespace Orvex::Localization

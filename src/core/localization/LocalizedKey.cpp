/*
 * Ties a localization key to a text component and rewrites the component's text when the language
 * changes. Key, format provider and component handle sit in a state block that the object owns and
 * the event handler only watches weakly. Setting a component subscribes and writes at once; later
 * updates arrive through the event and end in the same Write.
 */
#include "core/localization/LocalizedKey.h"

#include <utility>

#include "core/localization/LocalizationService.h"
#include "platform/log/Log.h"

namespace Orvex::Localization {

LocalizedKey::LocalizedKey(std::string key) : state_(std::make_shared<State>()) {
    state_->key = std::move(key);
}

// The state is copied, not shared, so changing one key object leaves the other alone; a live
// component then gets a second subscription, for the copy.
LocalizedKey::LocalizedKey(const LocalizedKey& other) : state_(std::make_shared<State>(*other.state_)) {
    if (state_->textComponent.Get() != nullptr) Rebind();
}

LocalizedKey& LocalizedKey::operator=(const LocalizedKey& other) {
    if (this != &other) {
        languageUpdated_.Reset();
        state_ = std::make_shared<State>(*other.state_);
        if (state_->textComponent.Get() != nullptr) Rebind();
    }
    return *this;
}

void LocalizedKey::Setup(Platform::ITextComponent* targetTextComponent, FormatProvider targetFormatProvider) {
    // Stored first, since setting the component writes the text immediately and needs the
    // provider.
    state_->formatProvider = std::move(targetFormatProvider);
    SetTextComponent(targetTextComponent);
}

void LocalizedKey::SetTextComponent(Platform::ITextComponent* targetTextComponent) {
    state_->textComponent = Platform::Handle<Platform::ITextComponent>(targetTextComponent);
    if (state_->textComponent.Get() != nullptr) {
        Rebind();
    } else {
        languageUpdated_.Reset();
    }
    UpdateTextComponent();
}

void LocalizedKey::Rebind() {
    // Capturing neither this nor an owning pointer lets the state die with its key, and a late
    // call then does nothing.
    std::weak_ptr<State> weak = state_;
    languageUpdated_ = LocalizationService::SubscribeLanguageUpdated([weak](const std::string&) {
        auto state = weak.lock();
        if (state == nullptr || state->textComponent.Get() == nullptr) return;
        Write(*state, Localize(*state));
    });
}

std::string LocalizedKey::Localize() const { return Localize(*state_); }

std::string LocalizedKey::Localize(const State& state) {
    // Without a provider the text is returned as it is, with no formatting pass.
    if (!state.formatProvider) return LocalizationService::GetLocalizedText(state.key);
    FormatArgument argument = state.formatProvider();
    return Format(state.key, std::span<const FormatArgument>(&argument, 1));
}

std::string LocalizedKey::FormatLocalized(std::span<const FormatArgument> args) const {
    return Format(state_->key, args);
}

std::string LocalizedKey::Format(const std::string& key, std::span<const FormatArgument> args) {
    std::string text = LocalizationService::GetLocalizedText(key);
    FormatResult result = TextFormat::Format(text, args);
    if (result.text.has_value()) return *std::move(result.text);
    // A text that does not format is still returned, unformatted, so the component has something
    // to show.
    Platform::Log::Warning("[LocalizedKey] The text of " + key + " does not format: " + result.error);
    return text;
}

void LocalizedKey::UpdateTextComponent() const { Write(*state_, Localize()); }

void LocalizedKey::UpdateTextComponent(const std::string& text) const { Write(*state_, text); }

void LocalizedKey::Write(const State& state, const std::string& text) {
    if (Platform::ITextComponent* component = state.textComponent.Get()) component->SetText(text);
}

}  // namespace Orvex::Localization

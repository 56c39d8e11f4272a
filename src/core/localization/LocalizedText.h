#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/localization/LocalizedKey.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/text/TextComponents.h"
#include "platform/util/EventSource.h"

namespace Orvex::Localization {

// Shows the text of a localization key in the interface text (or, without
// one, the package text) on its own node and follows language changes while
// enabled. Add the text components to the node before this one: they are
// looked up when it is created. An empty key disables the component. Main
// thread only.
class LocalizedText final : public Platform::Component {
public:
    explicit LocalizedText(std::string localizationKey = {}) : localizationKey_(std::move(localizationKey)) {}

    [[nodiscard]] const std::string& LocalizationKey() const noexcept { return localizationKey_; }
    // Stores the key, enables the component exactly when it is non-empty and
    // shows its text; does nothing when the key and the enabled state already
    // match.
    void SetLocalizationKey(std::string value);

    // The shown text: the interface text's, else the package text's, else nothing.
    [[nodiscard]] std::optional<std::string> Text() const;
    // Clears the key (disabling the component), then shows `value` as it is.
    void SetText(std::string value);

    // Called with each text the component shows.
    [[nodiscard]] Platform::Subscription SubscribeTextUpdated(
        std::function<void(const std::string&)> handler) {
        return onTextUpdated_.Subscribe(std::move(handler));
    }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateText();
    void Show(const std::string& text);

    Platform::EventSource<const std::string&> onTextUpdated_;
    Platform::Handle<Platform::UiText> textComponent_;
    Platform::Handle<Platform::RichText> richTextComponent_;
    bool started_ = false;
    std::string localizationKey_;
    Platform::Subscription languageUpdated_;
};

// Binds its key to the package text on its own node for the component's
// whole life: the text is localized when the component is created and after
// every language change. Add the text before this component.
class Text_LocalizedKey final : public Platform::Component {
public:
    explicit Text_LocalizedKey(std::string key = {}) : localized_(std::move(key)) {}

    [[nodiscard]] const LocalizedKey& Localized() const noexcept { return localized_; }
    [[nodiscard]] Platform::RichText* TextComponent() const { return cachedTextComponent_.Get(); }
    // The component's current text; nothing without a component.
    [[nodiscard]] std::optional<std::string> Text() const;

protected:
    void Awake() override;

private:
    LocalizedKey localized_;
    Platform::Handle<Platform::RichText> cachedTextComponent_;
};

}  // namespace Orvex::Localization

#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>

#include "core/localization/TextFormat.h"
#include "platform/engine/Object.h"
#include "platform/text/TextComponents.h"
#include "platform/util/EventSource.h"

namespace Orvex::Localization {

// Yields the single argument a key's text is formatted with.
using FormatProvider = std::function<FormatArgument()>;

// A localization key that can keep a text component showing its text: once
// bound to a component it writes its text there at once and again after
// every language change, until it is unbound or destroyed, or the component
// is. Main thread only.
//
// The key holds the component through a weak handle; copies are bound to the
// same component and follow language changes on their own.
class LocalizedKey {
public:
    LocalizedKey() : LocalizedKey(std::string()) {}
    explicit LocalizedKey(std::string key);
    LocalizedKey(const LocalizedKey& other);
    LocalizedKey& operator=(const LocalizedKey& other);
    LocalizedKey(LocalizedKey&&) noexcept = default;
    LocalizedKey& operator=(LocalizedKey&&) noexcept = default;
    ~LocalizedKey() = default;

    [[nodiscard]] const std::string& Key() const noexcept { return state_->key; }
    [[nodiscard]] Platform::ITextComponent* TextComponent() const { return state_->textComponent.Get(); }

    // Stores the provider, then binds the component (SetTextComponent).
    void Setup(Platform::ITextComponent* targetTextComponent, FormatProvider targetFormatProvider);
    // Binds `targetTextComponent` (null unbinds) and writes the text into it.
    void SetTextComponent(Platform::ITextComponent* targetTextComponent);
    void SetFormatProvider(FormatProvider targetFormatProvider) {
        state_->formatProvider = std::move(targetFormatProvider);
    }

    // With a format provider, FormatLocalized with its value; else the key's text.
    [[nodiscard]] std::string Localize() const;
    // The key's text used as a composite format ("Level {0}"). A text that
    // does not format with these arguments (a fault of downloaded content)
    // is returned as it is, with a warning.
    [[nodiscard]] std::string FormatLocalized(std::span<const FormatArgument> args) const;

    // Writes Localize(), or `text`, into the bound component if there is one.
    void UpdateTextComponent() const;
    void UpdateTextComponent(const std::string& text) const;

private:
    struct State {
        std::string key;
        Platform::Handle<Platform::ITextComponent> textComponent;
        FormatProvider formatProvider;
    };
    static std::string Localize(const State& state);
    static std::string Format(const std::string& key, std::span<const FormatArgument> args);
    static void Write(const State& state, const std::string& text);
    void Rebind();

    std::shared_ptr<State> state_;
    Platform::Subscription languageUpdated_;
};

}  // namespace Orvex::Localization

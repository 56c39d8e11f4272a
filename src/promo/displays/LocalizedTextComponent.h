#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Object.h"
#include "platform/tasks/Task.h"
#include "platform/text/TextComponents.h"
#include "ui/widgets/ReloadableComponent.h"

namespace Orvex::PromoSystem {

// A text from a localization tag: `baseTag`, localized when
// `localizeString` is set, placed into `formattedString`'s {0} when that is
// not empty (the template itself is not localized). A reload completes at
// once with true. Main thread only.
class LocalizedTextComponent : public UI::ReloadableComponent {
public:
    // Set in the layout.
    std::string formattedString;
    bool localizeString = true;

    // Setter for sets.
    void SetBaseTag(std::string value) { baseTag = std::move(value); }

    [[nodiscard]] Platform::Task<bool> ReloadComponentAsync() override;
    // SetBaseTag.
    [[nodiscard]] const UI::ReloadableSetters& Setters() const override;

protected:
    virtual void SetLocalizedComponentText(std::string text) = 0;

    std::string baseTag;
};

// The text in the rich text label on its own node.
class LocalizedTextroComponent final : public LocalizedTextComponent {
protected:
    void SetLocalizedComponentText(std::string text) override;

private:
    Platform::Handle<Platform::RichText> label_;
};

// The text in the plain text label on its own node.
class LocalizedPlainTextComponent final : public LocalizedTextComponent {
protected:
    void SetLocalizedComponentText(std::string text) override;

private:
    Platform::Handle<Platform::UiText> label_;
};

// The finished base text placed into a second template, `compositeTag`
// (localized when `localizeString` is set), in the rich text label on its
// own node.
class CompositeTextroComponent final : public LocalizedTextComponent {
public:
    // Setter for sets.
    void SetCompositeTag(std::string value) { compositeTag = std::move(value); }

    // SetBaseTag, SetCompositeTag.
    [[nodiscard]] const UI::ReloadableSetters& Setters() const override;

protected:
    void SetLocalizedComponentText(std::string text) override;

private:
    std::string compositeTag;
    Platform::Handle<Platform::RichText> label_;
};

}  // namespace Orvex::PromoSystem

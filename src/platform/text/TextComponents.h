#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/graphics/Color.h"

namespace Platform {

// Something on screen that shows one text. Main thread only.
class ITextComponent {
public:
    virtual ~ITextComponent() = default;
    [[nodiscard]] virtual const std::string& GetText() const = 0;
    virtual void SetText(std::string text) = 0;
};

// Headless stand-ins for the two kinds of text a node can carry: the
// engine's own interface text and the text of the text-rendering package.
// Nothing is drawn; they keep the text that drawing would show, and count
// the writes so that tests can tell a rewrite of the same text from none.
class TextComponentBase : public Component, public ITextComponent {
public:
    [[nodiscard]] const std::string& GetText() const override { return text_; }
    void SetText(std::string text) override {
        text_ = std::move(text);
        ++writeCount_;
    }
    [[nodiscard]] int WriteCount() const noexcept { return writeCount_; }
    // The text's colour (white unless set).
    [[nodiscard]] const Graphics::Color& GetColor() const noexcept { return color_; }
    void SetColor(const Graphics::Color& color) noexcept { color_ = color; }

protected:
    TextComponentBase() = default;
    explicit TextComponentBase(std::string text) : text_(std::move(text)) {}

private:
    std::string text_;
    Graphics::Color color_{1, 1, 1, 1};
    int writeCount_ = 0;
};

// The engine's interface text.
class UiText final : public TextComponentBase {
public:
    UiText() = default;
    explicit UiText(std::string text) : TextComponentBase(std::move(text)) {}
};

// The text-rendering package's text.
class RichText final : public TextComponentBase {
public:
    RichText() = default;
    explicit RichText(std::string text) : TextComponentBase(std::move(text)) {}
};

}  // namespace Platform

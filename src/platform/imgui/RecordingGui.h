#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/imgui/ImmediateGui.h"

namespace Platform::Gui {

enum class GuiElementKind { Box, Label, Button, TextField, HorizontalSlider, SelectionGrid };

// One element drawn in a pass, as the recording layer saw it.
struct GuiElement {
    GuiElementKind kind = GuiElementKind::Box;
    Rect position;
    std::string style;
    std::string text;
    GuiColor color;
    std::string skin;
    std::vector<std::string> items;                  // a selection grid's texts
    int selected = -1;                               // a selection grid's selection as drawn
    float value = 0, leftValue = 0, rightValue = 0;  // a slider's
};

// The GUI layer of tests: keeps every element of the current pass with its
// rectangle, style, text and tint, and plays the user's side. Scripted
// answers are given before a pass and hold for that pass only: a button
// pressed by its text (the first button drawn with it), a text field's new
// text, a slider's new value or a grid's new selection, each by the element's
// index among those of its kind in drawing order. Touches and the event stay
// as set until changed.
class RecordingGui final : public IImmediateGui {
public:
    // Starts a pass: forgets the elements drawn in the last one.
    void BeginPass() { elements_.clear(); }
    // Ends a pass: drops the answers it did not use.
    void EndPass();

    void PressButton(const std::string& text) { presses_.push_back(text); }
    void EditTextField(std::size_t index, std::string text) { textEdits_[index] = std::move(text); }
    void MoveSlider(std::size_t index, float value) { sliderMoves_[index] = value; }
    void ChooseInGrid(std::size_t index, int item) { gridChoices_[index] = item; }

    std::vector<Touch> touches;
    GuiEvent event;

    [[nodiscard]] const std::vector<GuiElement>& Elements() const noexcept { return elements_; }
    [[nodiscard]] std::vector<GuiElement> ElementsOf(GuiElementKind kind) const;
    // The first element of that kind and text; none when there is none.
    [[nodiscard]] std::optional<GuiElement> Find(GuiElementKind kind, const std::string& text) const;
    [[nodiscard]] int KeyboardFocusClears() const noexcept { return focusClears_; }

    void Box(const Rect& position, const std::string& text, const std::string& style) override;
    void Label(const Rect& position, const std::string& text, const std::string& style) override;
    bool Button(const Rect& position, const std::string& text, const std::string& style) override;
    std::string TextField(const Rect& position, const std::string& text, const std::string& style) override;
    float HorizontalSlider(const Rect& position, float value, float leftValue, float rightValue) override;
    int SelectionGrid(const Rect& position, int selected, const std::vector<std::string>& texts, int xCount,
                      const std::string& style) override;
    [[nodiscard]] GuiColor Color() const override { return color_; }
    void SetColor(GuiColor color) override { color_ = color; }
    void SetSkin(const std::string& skin) override { skin_ = skin; }
    void ClearKeyboardFocus() override { ++focusClears_; }
    [[nodiscard]] GuiEvent& CurrentEvent() override { return event; }
    [[nodiscard]] std::size_t TouchCount() const override { return touches.size(); }
    [[nodiscard]] Touch GetTouch(std::size_t index) const override { return touches.at(index); }

private:
    GuiElement& Record(GuiElementKind kind, const Rect& position, const std::string& text,
                       const std::string& style);
    [[nodiscard]] std::size_t CountOf(GuiElementKind kind) const;

    std::vector<GuiElement> elements_;
    std::vector<std::string> presses_;
    std::map<std::size_t, std::string> textEdits_;
    std::map<std::size_t, float> sliderMoves_;
    std::map<std::size_t, int> gridChoices_;
    GuiColor color_;
    std::string skin_;
    int focusClears_ = 0;
};

}  // namespace Platform::Gui

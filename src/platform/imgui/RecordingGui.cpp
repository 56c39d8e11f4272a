/*
 * Draws nothing: each element call appends a record to one list, and interactive elements are
 * answered from what was scripted beforehand. A pass runs from BeginPass, which empties the list,
 * through the element calls to EndPass, which drops the scripted answers. Text fields, sliders and
 * grids find their answer by counting the elements of their kind already in the list, so their
 * indices start at 0 again only after BeginPass.
 */
#include "platform/imgui/RecordingGui.h"

#include <algorithm>

namespace Platform::Gui {

void RecordingGui::EndPass() {
    presses_.clear();
    textEdits_.clear();
    sliderMoves_.clear();
    gridChoices_.clear();
}

std::vector<GuiElement> RecordingGui::ElementsOf(GuiElementKind kind) const {
    std::vector<GuiElement> result;
    for (const GuiElement& element : elements_)
        if (element.kind == kind) result.push_back(element);
    return result;
}

std::optional<GuiElement> RecordingGui::Find(GuiElementKind kind, const std::string& text) const {
    for (const GuiElement& element : elements_)
        if (element.kind == kind && element.text == text) return element;
    return std::nullopt;
}

std::size_t RecordingGui::CountOf(GuiElementKind kind) const {
    return static_cast<std::size_t>(std::count_if(elements_.begin(), elements_.end(),
                                                  [kind](const GuiElement& e) { return e.kind == kind; }));
}

// Stamps the element with the tint and skin set at this moment; a later SetColor or SetSkin does
// not change it. The reference points into elements_ and holds only until the next element is
// added.
GuiElement& RecordingGui::Record(GuiElementKind kind, const Rect& position, const std::string& text,
                                 const std::string& style) {
    GuiElement element;
    element.kind = kind;
    element.position = position;
    element.text = text;
    element.style = style;
    element.color = color_;
    element.skin = skin_;
    elements_.push_back(std::move(element));
    return elements_.back();
}

void RecordingGui::Box(const Rect& position, const std::string& text, const std::string& style) {
    Record(GuiElementKind::Box, position, text, style);
}

void RecordingGui::Label(const Rect& position, const std::string& text, const std::string& style) {
    Record(GuiElementKind::Label, position, text, style);
}

bool RecordingGui::Button(const Rect& position, const std::string& text, const std::string& style) {
    Record(GuiElementKind::Button, position, text, style);
    // A press is used up by the button it answers: with "OK" pressed once and drawn twice, the
    // first button returns true and the second false.
    auto it = std::find(presses_.begin(), presses_.end(), text);
    if (it == presses_.end()) return false;
    presses_.erase(it);
    return true;
}

std::string RecordingGui::TextField(const Rect& position, const std::string& text, const std::string& style) {
    // Counted before Record adds this field, so the first text field of a pass has index 0.
    const std::size_t index = CountOf(GuiElementKind::TextField);
    Record(GuiElementKind::TextField, position, text, style);
    auto it = textEdits_.find(index);
    return it == textEdits_.end() ? text : it->second;
}

float RecordingGui::HorizontalSlider(const Rect& position, float value, float leftValue, float rightValue) {
    const std::size_t index = CountOf(GuiElementKind::HorizontalSlider);
    GuiElement& element = Record(GuiElementKind::HorizontalSlider, position, {}, {});
    element.value = value;
    element.leftValue = leftValue;
    element.rightValue = rightValue;
    auto it = sliderMoves_.find(index);
    if (it == sliderMoves_.end()) return value;
    // std::clamp needs its lower bound first, but a slider may run downwards: from 10 to 0, a
    // scripted 12 becomes 10. A value that was not scripted goes back above without clamping.
    return std::clamp(it->second, std::min(leftValue, rightValue), std::max(leftValue, rightValue));
}

int RecordingGui::SelectionGrid(const Rect& position, int selected, const std::vector<std::string>& texts,
                                int xCount, const std::string& style) {
    (void)xCount;
    const std::size_t index = CountOf(GuiElementKind::SelectionGrid);
    GuiElement& element = Record(GuiElementKind::SelectionGrid, position, {}, style);
    element.items = texts;
    element.selected = selected;
    auto it = gridChoices_.find(index);
    // The record keeps the selection as drawn: with 1 selected and 2 scripted, the element holds 1
    // and the caller gets 2.
    return it == gridChoices_.end() ? selected : it->second;
}

}  // namespace Platform::Gui

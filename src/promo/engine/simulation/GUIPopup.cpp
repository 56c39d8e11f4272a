/*
 * Draws one drop-down per Draw call in a fixed order (open list, closing click, box button), with
 * visibility resting on both the popup's own flag and the shared current pointer, so opening one
 * popup hides another.
 */
#include "promo/engine/simulation/GUIPopup.h"

#include "platform/imgui/ImmediateGui.h"

namespace Orvex::PromoSystem {

GUIPopup* GUIPopup::current = nullptr;

GUIPopup::~GUIPopup() {
    // Only the holder clears the pointer: a closed popup being destroyed must not hide the one
    // that is open.
    if (current == this) current = nullptr;
}

void GUIPopup::Close() {
    isVisible = false;
    isClicked = false;
    if (current == this) current = nullptr;
}

int GUIPopup::Draw(const Platform::Rect& box, const std::vector<std::string>& items,
                   const std::string& dropDownStyle, const std::string& bgStyle,
                   const std::string& itemStyle) {
    Platform::Gui::IImmediateGui& gui = Platform::Gui::ImmediateGui::Current();
    if (IsOpen()) {
        // A box 20 high at y 100 with three items gives a list from y 120, 60 high.
        const Platform::Rect list{box.x, box.y + box.height, box.width,
                                  box.height * static_cast<float>(items.size())};
        gui.Box(list, {}, bgStyle);
        const int chosen = gui.SelectionGrid(list, selectedItemIndex, items, 1, itemStyle);
        if (chosen != selectedItemIndex) {
            selectedItemIndex = chosen;
            Close();
        }
    }
    const Platform::Gui::GuiEvent& event = gui.CurrentEvent();
    if (event.type == Platform::Gui::GuiEventType::MouseUp &&
        !Platform::Gui::Contains(box, event.mousePosition))
        Close();

    // The index outlives the call while the items may change, so an empty or shortened list shows
    // a blank button instead of reading past the end.
    const bool inRange = selectedItemIndex >= 0 && static_cast<std::size_t>(selectedItemIndex) < items.size();
    const std::string shown = inRange ? items[static_cast<std::size_t>(selectedItemIndex)] : std::string();
    if (gui.Button(box, shown, dropDownStyle)) {
        if (isClicked) {
            Close();
        } else {
            isClicked = true;
            isVisible = true;
            current = this;
        }
    }
    if (current != this) isVisible = false;
    return selectedItemIndex;
}

}  // namespace Orvex::PromoSystem

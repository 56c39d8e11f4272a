#pragma once

#include <string>
#include <vector>

#include "platform/ui/Canvas.h"

namespace Orvex::PromoSystem {

// A drop-down list of the immediate-mode GUI. At most one popup is open at a
// time: the class-wide `current`, which a popup gives up when it closes or
// is destroyed.
class GUIPopup {
public:
    GUIPopup() = default;
    ~GUIPopup();
    GUIPopup(const GUIPopup&) = delete;
    GUIPopup& operator=(const GUIPopup&) = delete;

    // Draws the drop-down and gives the selected index. While open: a
    // background in `bgStyle` below the box, one box high per item, with a
    // one-column selection grid of the items in `itemStyle`; a change of
    // selection closes it. A mouse-up outside the box closes it. The box is a
    // button in `dropDownStyle` showing the selected item; pressing it opens
    // the popup (making it `current`), or, when it was open, clears the
    // clicked flag so that it stays closed.
    int Draw(const Platform::Rect& box, const std::vector<std::string>& items,
             const std::string& dropDownStyle, const std::string& bgStyle, const std::string& itemStyle);

    [[nodiscard]] bool IsOpen() const noexcept { return isVisible && current == this; }

    int selectedItemIndex = 0;
    bool isVisible = false;
    bool isClicked = false;

    static GUIPopup* current;

private:
    void Close();
};

}  // namespace Orvex::PromoSystem

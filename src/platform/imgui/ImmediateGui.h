#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/engine/Vector.h"
#include "platform/ui/Canvas.h"

namespace Platform::Gui {

// The engine's immediate-mode GUI: code draws boxes, labels, buttons, text
// fields, sliders and selection grids every GUI pass, and the call that draws
// an interactive element returns what the user did with it in that pass.
// Coordinates are GUI pixels: x to the right and y downwards from the
// screen's top left corner; touches and the pointer use the same space.
// Main thread only, inside a GUI pass.

// A colour tint, each channel 0 to 1.
struct GuiColor {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const GuiColor&, const GuiColor&) = default;
};

[[nodiscard]] inline bool Contains(const Rect& rect, Vector2 point) noexcept {
    return point.x >= rect.x && point.x < rect.x + rect.width && point.y >= rect.y &&
           point.y < rect.y + rect.height;
}

enum class GuiEventType { Layout, Repaint, MouseDown, MouseUp, MouseDrag, KeyDown, Used };

// The event the current GUI pass handles. A handler that consumes it calls
// Use; later handlers then see Used and leave it alone.
struct GuiEvent {
    GuiEventType type = GuiEventType::Repaint;
    Vector2 mousePosition;
    void Use() noexcept { type = GuiEventType::Used; }
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;  // movement since the last pass
    TouchPhase phase = TouchPhase::Began;
};

// The drawing layer and touch input of one GUI pass. Styles are names of the
// skin's styles ("" for the element's default); the skin's look is its own.
class IImmediateGui {
public:
    virtual ~IImmediateGui() = default;

    virtual void Box(const Rect& position, const std::string& text, const std::string& style) = 0;
    virtual void Label(const Rect& position, const std::string& text, const std::string& style) = 0;
    // True in the pass in which the button was pressed.
    virtual bool Button(const Rect& position, const std::string& text, const std::string& style) = 0;
    // The field's text after this pass's editing.
    virtual std::string TextField(const Rect& position, const std::string& text,
                                  const std::string& style) = 0;
    // The slider's value after this pass, between leftValue and rightValue.
    virtual float HorizontalSlider(const Rect& position, float value, float leftValue, float rightValue) = 0;
    // The selected index after this pass; items laid out xCount per row.
    virtual int SelectionGrid(const Rect& position, int selected, const std::vector<std::string>& texts,
                              int xCount, const std::string& style) = 0;

    // The tint of the elements drawn from now on.
    [[nodiscard]] virtual GuiColor Color() const = 0;
    virtual void SetColor(GuiColor color) = 0;
    // The authored skin drawn with from now on ("": the built-in one).
    virtual void SetSkin(const std::string& skin) = 0;
    // No control has keyboard focus any more.
    virtual void ClearKeyboardFocus() = 0;

    [[nodiscard]] virtual GuiEvent& CurrentEvent() = 0;
    [[nodiscard]] virtual std::size_t TouchCount() const = 0;
    // The touch at `index` (below TouchCount()).
    [[nodiscard]] virtual Touch GetTouch(std::size_t index) const = 0;
};

// The installed GUI. The headless client has none by default: a layer that
// draws nothing, answers every element with the value it was given and has
// no touches.
class ImmediateGui {
public:
    ImmediateGui() = delete;
    [[nodiscard]] static IImmediateGui& Current() noexcept;
    // Borrowed; null restores the silent default. The caller keeps it alive
    // while installed.
    static void SetCurrent(IImmediateGui* gui) noexcept;
};

}  // namespace Platform::Gui

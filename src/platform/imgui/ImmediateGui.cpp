#include "platform/imgui/ImmediateGui.h"

#include <atomic>

namespace Platform::Gui {

namespace {

// Draws nothing; every element keeps the value it was given.
class SilentGui final : public IImmediateGui {
public:
    void Box(const Rect&, const std::string&, const std::string&) override {}
    void Label(const Rect&, const std::string&, const std::string&) override {}
    bool Button(const Rect&, const std::string&, const std::string&) override { return false; }
    std::string TextField(const Rect&, const std::string& text, const std::string&) override { return text; }
    float HorizontalSlider(const Rect&, float value, float, float) override { return value; }
    int SelectionGrid(const Rect&, int selected, const std::vector<std::string>&, int,
                      const std::string&) override {
        return selected;
    }
    [[nodiscard]] GuiColor Color() const override { return color_; }
    void SetColor(GuiColor color) override { color_ = color; }
    void SetSkin(const std::string&) override {}
    void ClearKeyboardFocus() override {}
    [[nodiscard]] GuiEvent& CurrentEvent() override { return event_; }
    [[nodiscard]] std::size_t TouchCount() const override { return 0; }
    [[nodiscard]] Touch GetTouch(std::size_t) const override { return {}; }

private:
    // Remembered although nothing is drawn, so code that reads the colour, changes it and puts it
    // back gets consistent values. Like the event, it is shared by everyone using the silent
    // layer.
    GuiColor color_;
    GuiEvent event_;
};

SilentGui silent;
std::atomic<IImmediateGui*> installed{nullptr};

}  // namespace

IImmediateGui& ImmediateGui::Current() noexcept {
    IImmediateGui* gui = installed.load(std::memory_order_acquire);
    return gui != nullptr ? *gui : silent;
}

// Stores the bare pointer without taking ownership, so a layer must stay alive until it is
// replaced; null brings the silent one back. The release store pairs with the acquire load in
// Current, so a thread that sees the pointer also sees the layer fully built.
void ImmediateGui::SetCurrent(IImmediateGui* gui) noexcept {
    installed.store(gui, std::memory_order_release);
}

}  // namespace Platform::Gui

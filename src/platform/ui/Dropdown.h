#pragma once

#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/util/EventSource.h"

namespace Platform {

// A drop-down list: options of a text and an optional picture, the chosen
// option's index (Value) and its caption (the chosen option's text and
// picture written into captionText and captionImage, both held weakly, may
// be empty). A tap while it is interactable, enabled and on an active node
// opens the list; choosing an option (Select) closes it, sets the value and
// raises OnValueChanged when the value changed. The value is kept inside the
// options (0 while there are none). Main thread only.
class Dropdown : public Selectable, public IPointerClickHandler {
public:
    struct OptionData {
        std::string text;
        SpritePtr image;
    };

    Handle<TextComponentBase> captionText;
    Handle<Image> captionImage;
    EventSource<int> OnValueChanged;

    [[nodiscard]] const std::vector<OptionData>& Options() const noexcept { return options_; }
    void AddOptions(const std::vector<OptionData>& options);
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();

    [[nodiscard]] int Value() const noexcept { return value_; }
    // Sets the value (clamped into the options) and refreshes the caption;
    // a change raises OnValueChanged.
    void SetValue(int value) { Set(value, true); }
    void SetValueWithoutNotify(int value) { Set(value, false); }
    // Writes the chosen option into the caption.
    void RefreshShownValue();

    // The list of options: open after a tap or Show, closed by Hide or a choice.
    [[nodiscard]] bool IsExpanded() const noexcept { return expanded_; }
    void Show();
    void Hide() noexcept { expanded_ = false; }
    // Chooses option `index` from the open list; nothing while it is closed.
    void Select(int index);

    void OnPointerClick(const PointerEventData& eventData) override;

private:
    void Set(int value, bool notify);

    std::vector<OptionData> options_;
    int value_ = 0;
    bool expanded_ = false;
};

}  // namespace Platform

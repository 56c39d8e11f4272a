/*
 * Keeps a drop-down's options, chosen index and caption in step. Adding or clearing options
 * rewrites the caption, and both value setters go through Set, which clamps, stores, refreshes and
 * only then may raise the event. A tap leads to Show, and Select takes a choice only while the
 * list is open.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

namespace Platform {

void Dropdown::AddOptions(const std::vector<OptionData>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& text : texts) options_.push_back(OptionData{text, nullptr});
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options_.clear();
    // Reset directly rather than through Set, so clearing raises no OnValueChanged even when the
    // index moves from 2 to 0.
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    const OptionData* chosen =
        options_.empty()
            ? nullptr
            : &options_[static_cast<std::size_t>(std::clamp(value_, 0, int(options_.size()) - 1))];
    if (TextComponentBase* text = captionText.Get())
        text->SetText(chosen != nullptr ? chosen->text : std::string());
    if (Image* image = captionImage.Get()) image->SetSprite(chosen != nullptr ? chosen->image : nullptr);
}

void Dropdown::Show() {
    if (IsInteractableHere()) expanded_ = true;
}

void Dropdown::Select(int index) {
    if (!expanded_) return;
    // Closed before the value is set, so an OnValueChanged handler already sees the list closed.
    expanded_ = false;
    SetValue(index);
}

void Dropdown::OnPointerClick(const PointerEventData&) { Show(); }

void Dropdown::Set(int value, bool notify) {
    // With three options, 7 becomes 2 and -1 becomes 0. The empty list is handled apart because
    // clamp needs an upper bound not below the lower one.
    const int clamped = options_.empty() ? 0 : std::clamp(value, 0, static_cast<int>(options_.size()) - 1);
    const bool changed = clamped != value_;
    value_ = clamped;
    RefreshShownValue();
    if (changed && notify) OnValueChanged.Raise(value_);
}

}  // namespace Platform

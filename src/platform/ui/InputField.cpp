/*
 * Filters, stores and shows the text of an input field. Every change goes through Set, which
 * filters the whole new text, stores it, writes its shown form and then may raise OnValueChanged.
 * Typing joins that path only while the field is focused.
 */
#include "platform/ui/InputField.h"

namespace Platform {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

std::string InputField::Accepted(const std::string& text) const {
    std::string accepted;
    for (char c : text) {
        bool take = false;
        switch (contentType) {
            case InputContentType::IntegerNumber:
                // A minus counts as leading while nothing has been accepted yet: "a-5" gives "-5",
                // but "5-3" gives "53".
                take = IsDigit(c) || (c == '-' && accepted.empty());
                break;
            case InputContentType::DecimalNumber:
                // Only the first point is kept, so "1.2.3" gives "1.23".
                take = IsDigit(c) || (c == '-' && accepted.empty()) ||
                       (c == '.' && accepted.find('.') == std::string::npos);
                break;
            case InputContentType::Pin:
                take = IsDigit(c);
                break;
            case InputContentType::Alphanumeric:
                take = IsDigit(c) || IsAsciiLetter(c);
                break;
            default:
                take = c != '\n' && c != '\r';
                break;
        }
        if (!take) continue;
        // Refused characters do not use up the limit: for an IntegerNumber with limit 3, "1a2b34"
        // gives "123".
        if (characterLimit != 0 && accepted.size() >= characterLimit) break;
        accepted.push_back(c);
    }
    return accepted;
}

void InputField::Set(const std::string& text, bool notify) {
    std::string accepted = Accepted(text);
    // Compares the filtered text, so typing only refused characters raises nothing.
    const bool changed = accepted != text_;
    text_ = std::move(accepted);
    Show();
    if (changed && notify) OnValueChanged.Raise(text_);
}

std::string InputField::DisplayedText() const {
    if (contentType == InputContentType::Password || contentType == InputContentType::Pin) {
        return std::string(text_.size(), asteriskChar);
    }
    return text_;
}

void InputField::Show() const {
    if (TextComponentBase* shown = textComponent.Get()) shown->SetText(DisplayedText());
}

void InputField::ActivateInputField() {
    if (IsInteractableHere()) focused_ = true;
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event, so a handler that deactivates the field again returns at the check
    // above and OnEndEdit is not raised twice.
    focused_ = false;
    OnEndEdit.Raise(text_);
}

void InputField::TypeText(const std::string& typed) {
    if (focused_) SetText(text_ + typed);
}

void InputField::OnPointerClick(const PointerEventData&) { ActivateInputField(); }

void InputField::OnDisable() {
    // Disabling a focused field ends its edit, so OnEndEdit is raised here too.
    DeactivateInputField();
    Selectable::OnDisable();
}

}  // namespace Platform

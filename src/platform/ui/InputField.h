#pragma once

#include <cstddef>
#include <string>

#include "platform/engine/Object.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Selectable.h"
#include "platform/util/EventSource.h"

namespace Platform {

// What an input field accepts and how it shows it. Password and Pin show
// every character as the field's asterisk; IntegerNumber and Pin take digits
// (IntegerNumber also a leading minus), DecimalNumber digits, one point and
// a leading minus, Alphanumeric ASCII letters and digits; the others take any
// character but line breaks.
enum class InputContentType {
    Standard,
    Autocorrected,
    IntegerNumber,
    DecimalNumber,
    Alphanumeric,
    Name,
    EmailAddress,
    Password,
    Pin,
};

// A one-line text field. A tap while it is interactable, enabled and on an
// active node focuses it; typing (TypeText, as the device's keyboard would
// deliver characters) appends what the content type accepts up to
// characterLimit characters (0: no limit) and raises OnValueChanged; losing
// the focus (DeactivateInputField) raises OnEndEdit with the text. The text
// is written into textComponent (held weakly, may be empty) masked for the
// secret content types, so the shown text never holds a password in clear.
// Texts are counted in bytes (the headless keyboard types ASCII). Main thread only.
class InputField : public Selectable, public IPointerClickHandler {
public:
    InputContentType contentType = InputContentType::Standard;
    std::size_t characterLimit = 0;
    char asteriskChar = '*';
    Handle<TextComponentBase> textComponent;
    EventSource<const std::string&> OnValueChanged;
    EventSource<const std::string&> OnEndEdit;

    [[nodiscard]] const std::string& Text() const noexcept { return text_; }
    // Sets the text: what the content type refuses is dropped and the rest
    // cut at the limit; a change raises OnValueChanged.
    void SetText(const std::string& text) { Set(text, true); }
    void SetTextWithoutNotify(const std::string& text) { Set(text, false); }
    // What the field shows: the text, or one asterisk per character for
    // Password and Pin.
    [[nodiscard]] std::string DisplayedText() const;

    [[nodiscard]] bool IsFocused() const noexcept { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    // Appends typed characters to a focused field; nothing when it is not focused.
    void TypeText(const std::string& typed);

    void OnPointerClick(const PointerEventData& eventData) override;

protected:
    void OnDisable() override;

private:
    void Set(const std::string& text, bool notify);
    [[nodiscard]] std::string Accepted(const std::string& text) const;
    void Show() const;

    std::string text_;
    bool focused_ = false;
};

}  // namespace Platform

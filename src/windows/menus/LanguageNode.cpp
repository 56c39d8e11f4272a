/*
 * Keeps a language entry's toggle, highlight and check mark in step with its selected state. Taps
 * arrive through the toggle subscription made in Awake, and both they and direct calls go through
 * SetSelected.
 */
#include "windows/menus/LanguageNode.h"

#include "platform/engine/GameObject.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Toggle.h"

namespace Corvalis::UI {

void LanguageNode::Awake() {
    toggle = GetGameObject()->GetComponent<Platform::Toggle>();
    if (Platform::Toggle* own = toggle.Get()) {
        Platform::Handle<LanguageNode> self(this);
        toggleChanges = own->OnValueChanged.Subscribe([self](bool value) {
            // A tap passes false and so leaves the check mark as it is.
            if (LanguageNode* node = self.Get()) node->SetSelected(value, false);
        });
    }
}

void LanguageNode::OnDestroy() { toggleChanges = {}; }

void LanguageNode::SetLanguageName(const std::string& name) {
    if (Platform::TextComponentBase* text = languageName.Get()) text->SetText(name);
}

void LanguageNode::SetSelected(bool value, bool setCheckmark) {
    // Stops the loop in which SetIsOn below raises the toggle's change event and leads back here;
    // `selected` is therefore updated before the toggle.
    if (value == selected) return;
    selected = value;
    if (setCheckmark) {
        if (Platform::GameObject* mark = checkMark.Get()) mark->SetActive(value);
    }
    if (Platform::GameObject* highlight = selectedHighlight.Get()) highlight->SetActive(value);
    if (Platform::Toggle* own = toggle.Get()) own->SetIsOn(value);
}

}  // namespace Corvalis::UI

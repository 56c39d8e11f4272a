/*
 * Fades a badge by writing one alpha into the colours of its picture and its text, both reached
 * through weak handles that are resolved again at every call.
 */
#include "windows/match/SelectedPanel.h"

#include "platform/engine/GameObject.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Image.h"

namespace Corvalis::UI {

void SelectedPanel::Awake() {
    image_ = Platform::Handle<Platform::Image>(GetGameObject()->GetComponent<Platform::Image>());
    text_ = Platform::Handle<Platform::TextComponentBase>(
        GetGameObject()->GetComponentInChildren<Platform::TextComponentBase>(true));
}

void SelectedPanel::SetAlpha(float alpha) {
    // Each target is checked by itself, so a badge without a text still fades its picture.
    if (Platform::Image* image = image_.Get()) {
        Platform::Graphics::Color color = image->GetColor();
        color.a = alpha;
        image->SetColor(color);
    }
    if (Platform::TextComponentBase* text = text_.Get()) {
        Platform::Graphics::Color color = text->GetColor();
        color.a = alpha;
        text->SetColor(color);
    }
}

}  // namespace Corvalis::UI

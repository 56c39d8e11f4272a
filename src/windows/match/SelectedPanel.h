#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Platform {
class Image;
class TextComponentBase;
}  // namespace Platform

namespace Corvalis::UI {

// A tier card's selection badge: its own picture and the first text among
// its children, both taken when its object is created.
class SelectedPanel final : public Platform::Component {
public:
    // The alpha of the picture's and the text's colours (red, green and blue kept).
    void SetAlpha(float alpha);

protected:
    void Awake() override;

private:
    Platform::Handle<Platform::Image> image_;
    Platform::Handle<Platform::TextComponentBase> text_;
};

}  // namespace Corvalis::UI

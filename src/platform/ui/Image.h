#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/RenderTarget.h"

namespace Platform {

// A picture the interface can show, named by its asset-addressing key.
// Nothing is decoded headless; pictures are compared by identity or key.
class Sprite {
public:
    explicit Sprite(std::string name) : name_(std::move(name)) {}
    [[nodiscard]] const std::string& Name() const noexcept { return name_; }

private:
    std::string name_;
};

using SpritePtr = std::shared_ptr<const Sprite>;

// What every interface graphic has: the material it draws with (none: the
// interface's default) and the colour that tints it (white by default).
// Main thread only.
class Graphic : public Component {
public:
    [[nodiscard]] const Graphics::MaterialPtr& GetMaterial() const noexcept { return material_; }
    void SetMaterial(Graphics::MaterialPtr material) { material_ = std::move(material); }
    [[nodiscard]] const Graphics::Color& GetColor() const noexcept { return color_; }
    void SetColor(const Graphics::Color& color) noexcept { color_ = color; }

private:
    Graphics::MaterialPtr material_;
    Graphics::Color color_{1, 1, 1, 1};
};

// An interface picture: a sprite (none shows a plain rectangle) tinted by
// the graphic's colour. Headless: it holds what drawing would read. Main thread only.
class Image : public Graphic {
public:
    [[nodiscard]] const SpritePtr& GetSprite() const noexcept { return sprite_; }
    void SetSprite(SpritePtr sprite) { sprite_ = std::move(sprite); }

private:
    SpritePtr sprite_;
};

// An interface picture of a texture as it is (a render target's, such as
// a camera's); none shows nothing. Main thread only.
class RawImage : public Graphic {
public:
    [[nodiscard]] const std::shared_ptr<Graphics::RenderTexture>& GetTexture() const noexcept {
        return texture_;
    }
    void SetTexture(std::shared_ptr<Graphics::RenderTexture> texture) { texture_ = std::move(texture); }

private:
    std::shared_ptr<Graphics::RenderTexture> texture_;
};

// A 0-to-1 slider (the interface's fill bar). Values outside are clamped on
// write; `fill` is the picture that shows the filled part (borrowed, may be
// null). Main thread only.
class Slider : public Component {
public:
    Handle<Image> fill;

    [[nodiscard]] float Value() const noexcept { return value_; }
    void SetValue(float value) noexcept { value_ = std::clamp(value, 0.0f, 1.0f); }

private:
    float value_ = 0;
};

// What draws one interface element on its canvas: the colour the element
// is drawn with (white by default) and whether it is culled (not drawn;
// nothing else changes). Main thread only.
class CanvasRenderer : public Component {
public:
    [[nodiscard]] const Graphics::Color& GetColor() const noexcept { return color_; }
    void SetColor(const Graphics::Color& color) noexcept { color_ = color; }
    [[nodiscard]] bool Cull() const noexcept { return cull_; }
    void SetCull(bool cull) noexcept { cull_ = cull; }

private:
    Graphics::Color color_{1, 1, 1, 1};
    bool cull_ = false;
};

// An invisible interface graphic: while raycastTarget is on it swallows
// every touch over its area (an input blocker). Main thread only.
class RaycastTarget : public Component {
public:
    [[nodiscard]] bool IsRaycastTarget() const noexcept { return raycastTarget_; }
    void SetRaycastTarget(bool value) noexcept { raycastTarget_ = value; }

private:
    bool raycastTarget_ = false;
};

}  // namespace Platform

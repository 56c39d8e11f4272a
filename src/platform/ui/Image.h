#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Vector.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/RenderTarget.h"
#include "platform/util/EventSource.h"

namespace Platform {

class CanvasRenderer;
class Tween;

// A component that decides whether a touch at a point may hit the
// interface graphics of its node and of the nodes below it (a canvas group
// that lets touches through, a shaped mask). `localPoint` is in the asking
// graphic's own rectangle space. Main thread only.
class ICanvasRaycastFilter {
public:
    virtual ~ICanvasRaycastFilter() = default;
    [[nodiscard]] virtual bool IsRaycastLocationValid(Vector2 localPoint) const = 0;
};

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

// Sprites packed together and found by name. Shares its sprites.
class SpriteAtlas {
public:
    explicit SpriteAtlas(std::string name, std::vector<SpritePtr> sprites = {})
        : name_(std::move(name)), sprites_(std::move(sprites)) {}
    [[nodiscard]] const std::string& Name() const noexcept { return name_; }
    [[nodiscard]] std::size_t SpriteCount() const noexcept { return sprites_.size(); }
    // The first sprite of that name; null when the atlas holds none.
    [[nodiscard]] SpritePtr GetSprite(std::string_view name) const {
        for (const SpritePtr& sprite : sprites_) {
            if (sprite != nullptr && sprite->Name() == name) return sprite;
        }
        return nullptr;
    }

private:
    std::string name_;
    std::vector<SpritePtr> sprites_;
};

// What every interface graphic has: the material it draws with (none: the
// interface's default), the colour that tints it (white by default), the
// canvas renderer of its node that draws it (whose colour multiplies the
// graphic's), its hit test and its mesh. Main thread only.
class Graphic : public Component {
public:
    [[nodiscard]] const Graphics::MaterialPtr& GetMaterial() const noexcept { return material_; }
    void SetMaterial(Graphics::MaterialPtr material) { material_ = std::move(material); }
    [[nodiscard]] const Graphics::Color& GetColor() const noexcept { return color_; }
    void SetColor(const Graphics::Color& color) noexcept { color_ = color; }

    // The canvas renderer on the graphic's node, added when there is none.
    CanvasRenderer& GetCanvasRenderer();
    // Fades the canvas renderer's colour to `target` over `seconds` (at
    // once for 0 or less) on the scaled clock, or the unscaled one with
    // `ignoreTimeScale`; without `useAlpha` the renderer keeps its alpha.
    // A fade still running is stopped where it is first. The fade is a
    // tween on the graphic's node.
    void CrossFadeColor(const Graphics::Color& target, float seconds, bool ignoreTimeScale, bool useAlpha);

    // Whether a touch at `localPoint` (inside the graphic's rectangle, which
    // the event system has tested) hits it: every active and enabled raycast
    // filter on its node and the nodes above it accepts the point.
    [[nodiscard]] virtual bool Raycast(Vector2 localPoint) const;
    // The vertices the graphic gives its canvas renderer (a quad: 4).
    [[nodiscard]] virtual int MeshVertexCount() const { return 4; }

private:
    Graphics::MaterialPtr material_;
    Graphics::Color color_{1, 1, 1, 1};
    Handle<Tween> crossFade_;
};

// An interface picture: a sprite (none shows a plain rectangle) tinted by
// the graphic's colour. Headless: it holds what drawing would read. Main thread only.
class Image : public Graphic {
public:
    // The sprite keeps its own width-to-height ratio inside the picture's
    // rectangle (drawing would letterbox it) instead of stretching to it.
    bool preserveAspect = false;
    // Whether touches may hit the picture at all; off, Raycast answers false
    // wherever the touch lands, so touches reach what lies below.
    bool raycastTarget = true;

    [[nodiscard]] const SpritePtr& GetSprite() const noexcept { return sprite_; }
    void SetSprite(SpritePtr sprite) { sprite_ = std::move(sprite); }
    [[nodiscard]] bool Raycast(Vector2 localPoint) const override {
        return raycastTarget && Graphic::Raycast(localPoint);
    }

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

// A slider (the interface's fill bar, or a handle the player drags) between
// a minimum and a maximum, 0 and 1 unless set. Values outside the bounds are
// clamped on write; `fill` is the picture that shows the filled part
// (borrowed, may be null). SetValue and a drag raise OnValueChanged with the
// new value when the value changed; a drag moves the value only while the
// slider is interactable. Main thread only.
class Slider : public Component {
public:
    Handle<Image> fill;
    bool interactable = true;
    EventSource<float> OnValueChanged;

    [[nodiscard]] float Value() const noexcept { return value_; }
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) noexcept {
        value_ = std::clamp(value, minValue_, std::max(minValue_, maxValue_));
    }
    [[nodiscard]] float MinValue() const noexcept { return minValue_; }
    [[nodiscard]] float MaxValue() const noexcept { return maxValue_; }
    // The value is clamped into the new bounds (raising OnValueChanged when
    // it moves); a minimum above the maximum holds the value at the minimum.
    void SetMinValue(float value) {
        minValue_ = value;
        Set(value_, true);
    }
    void SetMaxValue(float value) {
        maxValue_ = value;
        Set(value_, true);
    }
    // The player drags the handle to `value`: nothing unless interactable.
    void Drag(float value) {
        if (interactable) SetValue(value);
    }

private:
    void Set(float value, bool notify) {
        const float old = value_;
        SetValueWithoutNotify(value);
        if (notify && value_ != old) OnValueChanged.Raise(value_);
    }

    float value_ = 0;
    float minValue_ = 0;
    float maxValue_ = 1;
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

// An invisible interface graphic that catches or blocks touches over its
// area (an input blocker): while raycastTarget is on it swallows every touch
// there. It draws nothing (its mesh is always empty). Its hit test accepts
// every point of its rectangle, or, with respectRaycastFilters, answers as
// any graphic does (the raycast filters on its node and above). Main thread only.
class RaycastTarget : public Graphic {
public:
    bool respectRaycastFilters = false;

    [[nodiscard]] bool IsRaycastTarget() const noexcept { return raycastTarget_; }
    void SetRaycastTarget(bool value) noexcept { raycastTarget_ = value; }

    [[nodiscard]] bool Raycast(Vector2 localPoint) const override {
        return !respectRaycastFilters || Graphic::Raycast(localPoint);
    }
    [[nodiscard]] int MeshVertexCount() const override { return 0; }

private:
    bool raycastTarget_ = false;
};

}  // namespace Platform

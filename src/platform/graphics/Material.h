#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/graphics/Color.h"
#include "platform/graphics/Texture.h"

namespace Platform::Graphics {

// The ids of shader property names: the same name gives the same id for the
// whole run, ids start at 1 in order of first use. Any thread.
class Shader {
public:
    Shader() = delete;
    [[nodiscard]] static int PropertyToID(std::string_view name);
};

// The texture slot of a material or of a property block. `texture` is shared
// with whoever else shows it (a decoded asset, a view's merged texture).
using TextureSlot = std::shared_ptr<const Texture>;

// A material: a name and its texture properties by property id. Renderers
// share one material (`shared_ptr`); writing to it changes every renderer
// that shows it, so per-renderer changes go through MaterialPropertyBlock.
// Main thread.
class Material {
public:
    static constexpr const char* MainTexName = "_MainTex";

    explicit Material(std::string name = {}) : name_(std::move(name)) {}

    [[nodiscard]] const std::string& Name() const noexcept { return name_; }
    // The "_MainTex" property; null when unset.
    [[nodiscard]] TextureSlot MainTexture() const { return GetTexture(Shader::PropertyToID(MainTexName)); }
    void SetMainTexture(TextureSlot texture) {
        SetTexture(Shader::PropertyToID(MainTexName), std::move(texture));
    }
    [[nodiscard]] TextureSlot GetTexture(int propertyId) const;
    void SetTexture(int propertyId, TextureSlot texture);
    // Colour properties ("_Color" is the main one); an unset one reads white.
    static constexpr const char* ColorName = "_Color";
    [[nodiscard]] Color GetColor(int propertyId) const;
    void SetColor(int propertyId, Color color);
    [[nodiscard]] Color MainColor() const { return GetColor(Shader::PropertyToID(ColorName)); }
    void SetMainColor(Color color) { SetColor(Shader::PropertyToID(ColorName), color); }
    [[nodiscard]] bool HasColor(int propertyId) const { return colors_.contains(propertyId); }
    // Float properties; an unset one reads 0.
    [[nodiscard]] float GetFloat(int propertyId) const;
    void SetFloat(int propertyId, float value);
    // Counts every write, so that a test can tell a shared material was left alone.
    [[nodiscard]] int WriteCount() const noexcept { return writes_; }

private:
    std::string name_;
    std::map<int, TextureSlot> textures_;
    std::map<int, Color> colors_;
    std::map<int, float> floats_;
    int writes_ = 0;
};

using MaterialPtr = std::shared_ptr<Material>;

// Per-renderer overrides of material properties, read from and written back
// to one renderer (Renderer::GetPropertyBlock / SetPropertyBlock). A value
// type: the renderer keeps its own copy.
class MaterialPropertyBlock {
public:
    [[nodiscard]] bool IsEmpty() const noexcept {
        return textures_.empty() && colors_.empty() && floats_.empty();
    }
    [[nodiscard]] TextureSlot GetTexture(int propertyId) const;
    void SetTexture(int propertyId, TextureSlot texture) { textures_[propertyId] = std::move(texture); }
    // Null when the block does not override the property.
    [[nodiscard]] const Color* GetColor(int propertyId) const;
    void SetColor(int propertyId, Color color) { colors_[propertyId] = color; }
    [[nodiscard]] const float* GetFloat(int propertyId) const;
    void SetFloat(int propertyId, float value) { floats_[propertyId] = value; }
    void Clear() noexcept {
        textures_.clear();
        colors_.clear();
        floats_.clear();
    }

private:
    std::map<int, TextureSlot> textures_;
    std::map<int, Color> colors_;
    std::map<int, float> floats_;
};

}  // namespace Platform::Graphics

/*
 * Stores shader properties under integer ids and resolves what a renderer shows. Names become ids
 * through one process-wide table, and those ids key the maps of materials and property blocks
 * alike. A renderer asks its own block first, then its shared material, then falls back to a
 * default. Blend shape weights are kept per renderer by index.
 */
#include "platform/graphics/Material.h"

#include <mutex>
#include <string>

#include "platform/graphics/Renderer.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "platform/util/Exceptions.h"

namespace Platform::Graphics {

int Shader::PropertyToID(std::string_view name) {
    static std::mutex mutex;
    static std::map<std::string, int, std::less<>> ids;
    // The lock covers both lookup and insertion; otherwise two threads could give one new name
    // different ids.
    std::lock_guard lock(mutex);
    auto it = ids.find(name);
    if (it != ids.end()) return it->second;
    // Entries are not removed, so size plus one is unused: the first name gets 1, the second 2.
    const int id = static_cast<int>(ids.size()) + 1;
    ids.emplace(std::string(name), id);
    return id;
}

TextureSlot Material::GetTexture(int propertyId) const {
    auto it = textures_.find(propertyId);
    return it == textures_.end() ? nullptr : it->second;
}

void Material::SetTexture(int propertyId, TextureSlot texture) {
    // Setting null stores an entry that reads the same as an unset one, and it still counts as a
    // write.
    textures_[propertyId] = std::move(texture);
    ++writes_;
}

TextureSlot MaterialPropertyBlock::GetTexture(int propertyId) const {
    auto it = textures_.find(propertyId);
    return it == textures_.end() ? nullptr : it->second;
}

Color Material::GetColor(int propertyId) const {
    auto it = colors_.find(propertyId);
    return it == colors_.end() ? Color{1, 1, 1, 1} : it->second;
}

void Material::SetColor(int propertyId, Color color) {
    colors_[propertyId] = color;
    ++writes_;
}

float Material::GetFloat(int propertyId) const {
    auto it = floats_.find(propertyId);
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetFloat(int propertyId, float value) {
    floats_[propertyId] = value;
    ++writes_;
}

const Color* MaterialPropertyBlock::GetColor(int propertyId) const {
    auto it = colors_.find(propertyId);
    // A pointer tells an override of white from no override at all. It points into the block's
    // map, so it must not outlive the entry.
    return it == colors_.end() ? nullptr : &it->second;
}

const float* MaterialPropertyBlock::GetFloat(int propertyId) const {
    auto it = floats_.find(propertyId);
    return it == floats_.end() ? nullptr : &it->second;
}

Color Renderer::ShownColor(int propertyId) const {
    if (const Color* own = propertyBlock_.GetColor(propertyId)) return *own;
    return sharedMaterial_ != nullptr ? sharedMaterial_->GetColor(propertyId) : Color{1, 1, 1, 1};
}

TextureSlot Renderer::ShownTexture(int propertyId) const {
    // A null texture stored in the block does not hide the material's texture; the lookup falls
    // through as if nothing were overridden.
    if (TextureSlot own = propertyBlock_.GetTexture(propertyId)) return own;
    return sharedMaterial_ != nullptr ? sharedMaterial_->GetTexture(propertyId) : nullptr;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    // A mesh with 3 shapes takes 0 to 2. The negative test must precede the cast to size_t, which
    // would turn -1 into a huge index.
    if (index < 0 || index >= BlendShapeCount()) {
        throw ArgumentOutOfRangeException("Blend shape " + std::to_string(index) + " is outside the mesh's " +
                                          std::to_string(BlendShapeCount()) + " shapes");
    }
    blendShapeWeights_[static_cast<std::size_t>(index)] = weight;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    if (index < 0 || index >= BlendShapeCount()) {
        throw ArgumentOutOfRangeException("Blend shape " + std::to_string(index) + " is outside the mesh's " +
                                          std::to_string(BlendShapeCount()) + " shapes");
    }
    return blendShapeWeights_[static_cast<std::size_t>(index)];
}

}  // namespace Platform::Graphics

#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Platform {
class GameObject;
class Sprite;
class SpriteAtlas;
namespace Graphics {
class Material;
class Texture;
}  // namespace Graphics
}  // namespace Platform

namespace Platform::Assets {

// Something the asset system loaded. Shared by every load handle of the same
// location; the provider that made it releases it when the last handle goes.
// Each kind names itself with a TypeName, the text catalogs use for it.
class LoadedAsset {
public:
    LoadedAsset() = default;
    LoadedAsset(const LoadedAsset&) = delete;
    LoadedAsset& operator=(const LoadedAsset&) = delete;
    virtual ~LoadedAsset() = default;

    [[nodiscard]] virtual std::string AssetTypeName() const = 0;
    [[nodiscard]] const std::string& Name() const noexcept { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

private:
    std::string name_;
};

using AssetPtr = std::shared_ptr<LoadedAsset>;

// The type text a catalog uses for T; the empty text asks for any type.
template <class T>
[[nodiscard]] std::string TypeNameOf() {
    if constexpr (std::is_same_v<T, LoadedAsset>) {
        return {};
    } else {
        return T::TypeName;
    }
}

// A text file of the content.
class TextAsset final : public LoadedAsset {
public:
    static constexpr const char* TypeName = "TextAsset";
    TextAsset() = default;
    explicit TextAsset(std::string text) : text_(std::move(text)) {}
    [[nodiscard]] std::string AssetTypeName() const override { return TypeName; }
    [[nodiscard]] const std::string& Text() const noexcept { return text_; }

private:
    std::string text_;
};

// A loaded bundle: named text assets read from one bundle file (format in
// AssetBundleProvider). Loading from it is immediate.
class AssetBundle final : public LoadedAsset {
public:
    static constexpr const char* TypeName = "AssetBundle";
    [[nodiscard]] std::string AssetTypeName() const override { return TypeName; }

    void Add(const std::string& name, std::string text) { texts_[name] = std::move(text); }
    // The asset of that name and type, or null. Only text assets live in bundles.
    [[nodiscard]] AssetPtr LoadAsset(const std::string& name, const std::string& type) const;
    [[nodiscard]] std::size_t Count() const noexcept { return texts_.size(); }

private:
    std::map<std::string, std::string> texts_;
};

// An object template: builds a node tree under a parent (null: a root node).
// Templates are registered in code by name (NodeTemplates) and addressed by
// catalogs through NodeTemplateProvider.
class NodeTemplate final : public LoadedAsset {
public:
    using Builder = std::function<GameObject*(GameObject* parent)>;
    static constexpr const char* TypeName = "NodeTemplate";
    explicit NodeTemplate(Builder builder) : builder_(std::move(builder)) {}
    [[nodiscard]] std::string AssetTypeName() const override { return TypeName; }
    [[nodiscard]] GameObject* Build(GameObject* parent) const { return builder_(parent); }
    // A new copy of the template under `parent` (null: a root node of the
    // active scene), as Prefab::Instantiate makes one: the tree is built
    // under an inactive staging node, then moved under `parent` keeping the
    // local placement the template gave its root; its hooks (Awake, OnEnable)
    // run once the whole tree is built. Copies of the copy can be made with
    // Prefab::Instantiate. Main thread only.
    GameObject* Instantiate(GameObject* parent) const;

private:
    Builder builder_;
};

// A material made in code (MaterialAssets), shared with every load of its name.
class MaterialAsset final : public LoadedAsset {
public:
    static constexpr const char* TypeName = "Material";
    explicit MaterialAsset(std::shared_ptr<Graphics::Material> material) : material_(std::move(material)) {}
    [[nodiscard]] std::string AssetTypeName() const override { return TypeName; }
    [[nodiscard]] const std::shared_ptr<Graphics::Material>& Material() const noexcept { return material_; }

private:
    std::shared_ptr<Graphics::Material> material_;
};

// An interface picture (Platform::Sprite) made in code (SpriteAssets).
class SpriteAsset final : public LoadedAsset {
public:
    static constexpr const char* TypeName = "Sprite";
    explicit SpriteAsset(std::shared_ptr<const Platform::Sprite> sprite) : sprite_(std::move(sprite)) {}
    [[nodiscard]] std::string AssetTypeName() const override { return TypeName; }
    [[nodiscard]] const std::shared_ptr<const Platform::Sprite>& Sprite() const noexcept { return sprite_; }

private:
    std::shared_ptr<const Platform::Sprite> sprite_;
};

// A sprite atlas (Platform::SpriteAtlas) made in code (SpriteAtlasAssets).
class SpriteAtlasAsset final : public LoadedAsset {
public:
    static constexpr const char* TypeName = "SpriteAtlas";
    explicit SpriteAtlasAsset(std::shared_ptr<const Platform::SpriteAtlas> atlas)
        : atlas_(std::move(atlas)) {}
    [[nodiscard]] std::string AssetTypeName() const override { return TypeName; }
    [[nodiscard]] const std::shared_ptr<const Platform::SpriteAtlas>& Atlas() const noexcept {
        return atlas_;
    }

private:
    std::shared_ptr<const Platform::SpriteAtlas> atlas_;
};

// A 2D texture. Its pixels are shared with every load of the same location.
class TextureAsset final : public LoadedAsset {
public:
    static constexpr const char* TypeName = "Texture2D";
    explicit TextureAsset(std::shared_ptr<const Graphics::Texture> texture) : texture_(std::move(texture)) {}
    [[nodiscard]] std::string AssetTypeName() const override { return TypeName; }
    [[nodiscard]] const std::shared_ptr<const Graphics::Texture>& Texture() const noexcept {
        return texture_;
    }

private:
    std::shared_ptr<const Graphics::Texture> texture_;
};

// The process-wide registry of textures made in code (by name), addressed
// by catalogs through TextureProvider. Thread-safe.
class TextureAssets {
public:
    static void Register(const std::string& name, std::shared_ptr<const Graphics::Texture> texture);
    static void Unregister(const std::string& name);
    [[nodiscard]] static std::shared_ptr<const Graphics::Texture> Find(const std::string& name);
};

// The process-wide registries of materials, sprites and sprite atlases made
// in code (by name), addressed by catalogs through GraphicAssetProvider.
// Registering a name again replaces it. Thread-safe.
class MaterialAssets {
public:
    static void Register(const std::string& name, std::shared_ptr<Graphics::Material> material);
    static void Unregister(const std::string& name);
    [[nodiscard]] static std::shared_ptr<Graphics::Material> Find(const std::string& name);
};
class SpriteAssets {
public:
    static void Register(const std::string& name, std::shared_ptr<const Platform::Sprite> sprite);
    static void Unregister(const std::string& name);
    [[nodiscard]] static std::shared_ptr<const Platform::Sprite> Find(const std::string& name);
};
class SpriteAtlasAssets {
public:
    static void Register(const std::string& name, std::shared_ptr<const Platform::SpriteAtlas> atlas);
    static void Unregister(const std::string& name);
    [[nodiscard]] static std::shared_ptr<const Platform::SpriteAtlas> Find(const std::string& name);
};

// The process-wide registry of object templates. Thread-safe.
class NodeTemplates {
public:
    static void Register(const std::string& name, NodeTemplate::Builder builder);
    static void Unregister(const std::string& name);
    [[nodiscard]] static NodeTemplate::Builder Find(const std::string& name);
};

}  // namespace Platform::Assets

#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Platform {
class GameObject;
namespace Graphics {
class Texture;
}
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

private:
    Builder builder_;
};

// A 2D texture. Its pixels are shared with every load of the same location.
class TextureAsset final : public LoadedAsset {
public:
    static constexpr const char* TypeName = "Texture2D";
    explicit TextureAsset(std::shared_ptr<const Graphics::Texture> texture) : texture_(std::move(texture)) {}
    [[nodiscard]] std::string AssetTypeName() const override { return TypeName; }
    [[nodiscard]] const std::shared_ptr<const Graphics::Texture>& Texture() const noexcept { return texture_; }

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

// The process-wide registry of object templates. Thread-safe.
class NodeTemplates {
public:
    static void Register(const std::string& name, NodeTemplate::Builder builder);
    static void Unregister(const std::string& name);
    [[nodiscard]] static NodeTemplate::Builder Find(const std::string& name);
};

}  // namespace Platform::Assets

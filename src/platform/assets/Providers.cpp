#include "platform/assets/Providers.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/tasks/Tasks.h"

namespace Platform::Assets {

bool IsWebAddress(const std::string& path) {
    return path.rfind("http://", 0) == 0 || path.rfind("https://", 0) == 0;
}

namespace {

std::string StripFileScheme(const std::string& path) {
    return path.rfind("file://", 0) == 0 ? path.substr(7) : path;
}

FetchResult ReadLocal(const std::string& path, std::size_t maxBytes) {
    FetchResult result;
    std::error_code ec;
    std::filesystem::path file(StripFileScheme(path));
    auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        result.error = "Cannot read " + path;
        return result;
    }
    if (size > maxBytes) {
        result.error = path + " is larger than " + std::to_string(maxBytes) + " bytes";
        return result;
    }
    std::ifstream in(file, std::ios::binary);
    result.bytes.resize(static_cast<std::size_t>(size));
    in.read(result.bytes.data(), static_cast<std::streamsize>(size));
    if (!in) {
        result.error = "Cannot read " + path;
        result.bytes.clear();
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace

Task<FetchResult> FetchBytes(const std::string& path, Http::IHttpClient& http, std::size_t maxBytes,
                             double timeoutSeconds) {
    if (!IsWebAddress(path)) return Tasks::Run([path, maxBytes] { return ReadLocal(path, maxBytes); });
    return http.GetAsync(path, timeoutSeconds, maxBytes).ContinueWith([path](Task<Http::HttpResponse> task) {
        FetchResult result;
        Http::HttpResponse response = task.GetResult();
        if (!response.IsSuccess()) {
            result.error = "Cannot download " + path + ": " + response.Describe();
            return result;
        }
        result.ok = true;
        result.bytes = std::move(response.body);
        return result;
    });
}

// The handle holds its provider, so capturing `this` beside a copy of the
// handle keeps the provider alive until the answer.
void TextDataProvider::Provide(const ProvideHandle& handle) {
    const std::string path = handle.Location().InternalId();
    auto fetch = FetchBytes(path, *http_, MaxTextBytes, TimeoutSeconds);
    (void)fetch.ContinueWith([this, handle, path](Task<FetchResult> task) {
        FetchResult fetched = task.GetResult();
        std::string error = fetched.error;
        AssetPtr asset;
        if (fetched.ok) asset = Convert(handle.Location(), fetched.bytes, error);
        if (asset) {
            handle.CompleteInNextFrame(asset, true);
        } else if (IgnoreFailures) {
            handle.CompleteInNextFrame(nullptr, true);
        } else {
            handle.CompleteInNextFrame(
                nullptr, false,
                std::make_exception_ptr(std::runtime_error("Unable to load " + path + ": " + error)));
        }
    });
}

AssetPtr ContentCatalogProvider::Convert(const ResourceLocation& location, const std::string& text,
                                         std::string& error) {
    auto catalog = ContentCatalogData::Parse(text, error);
    if (catalog) catalog->SetLocation(location.InternalId());
    return catalog;
}

std::shared_ptr<AssetBundle> AssetBundleProvider::ParseBundle(const std::string& bytes, std::string& error) {
    auto json = nlohmann::json::parse(bytes, nullptr, false);
    if (json.is_discarded() || !json.is_object() || json.value("format", 0) != BundleFormat) {
        error = "not a bundle of format " + std::to_string(BundleFormat);
        return nullptr;
    }
    auto assets = json.find("assets");
    if (assets == json.end() || !assets->is_object()) {
        error = "the bundle has no \"assets\" object";
        return nullptr;
    }
    auto bundle = std::make_shared<AssetBundle>();
    for (const auto& [name, text] : assets->items()) {
        if (!text.is_string()) {
            error = "asset \"" + name + "\" is not a text";
            return nullptr;
        }
        bundle->Add(name, text.get<std::string>());
    }
    return bundle;
}

void AssetBundleProvider::Provide(const ProvideHandle& handle) {
    const std::string path = handle.Location().InternalId();
    auto store = store_;
    auto finish = [handle, path](FetchResult fetched) {
        std::string error = fetched.error;
        std::shared_ptr<AssetBundle> bundle;
        if (fetched.ok) bundle = ParseBundle(fetched.bytes, error);
        if (bundle) {
            bundle->SetName(path);
            handle.CompleteInNextFrame(bundle, true);
        } else {
            handle.CompleteInNextFrame(
                nullptr, false,
                std::make_exception_ptr(std::runtime_error("Unable to load bundle " + path + ": " + error)));
        }
    };
    if (IsWebAddress(path) && store->Contains(path)) {
        auto read = Tasks::Run([store, path] {
            FetchResult result;
            if (auto bytes = store->Read(path, MaxBundleBytes)) {
                result.ok = true;
                result.bytes = std::move(*bytes);
            } else {
                result.error = "Cannot read the stored copy of " + path;
            }
            return result;
        });
        (void)read.ContinueWith([finish](Task<FetchResult> task) { finish(task.GetResult()); });
        return;
    }
    auto fetch = FetchBytes(path, *http_, MaxBundleBytes, TimeoutSeconds);
    (void)fetch.ContinueWith([finish, store, path](Task<FetchResult> task) {
        FetchResult fetched = task.GetResult();
        if (fetched.ok && IsWebAddress(path)) store->Write(path, fetched.bytes);
        finish(std::move(fetched));
    });
}

std::int64_t AssetBundleProvider::DownloadSize(const ResourceLocation& location) const {
    if (!IsWebAddress(location.InternalId()) || store_->Contains(location.InternalId())) return 0;
    return location.Data().size;
}

void BundledAssetProvider::Provide(const ProvideHandle& handle) {
    std::shared_ptr<AssetBundle> bundle;
    for (const auto& result : handle.DependencyResults()) {
        bundle = std::dynamic_pointer_cast<AssetBundle>(result);
        if (bundle) break;
    }
    // A real load from a bundle takes a frame: answer through the main queue.
    auto context = SynchronizationContext::Current();
    auto answer = [handle, bundle]() {
        if (!bundle) {
            handle.Complete(
                nullptr, false,
                std::make_exception_ptr(std::runtime_error("Unable to load dependent bundle from location " +
                                                           handle.Location().ToString())));
            return;
        }
        AssetPtr asset = bundle->LoadAsset(handle.Location().InternalId(), handle.Type());
        if (asset) {
            handle.Complete(asset, true);
        } else {
            handle.Complete(nullptr, false,
                            std::make_exception_ptr(std::runtime_error(
                                "No asset " + handle.Location().InternalId() + " in its bundle")));
        }
    };
    if (context) {
        context->Post(std::move(answer));
    } else {
        answer();
    }
}

void NodeTemplateProvider::Provide(const ProvideHandle& handle) {
    auto builder = NodeTemplates::Find(handle.Location().InternalId());
    if (!builder) {
        handle.Complete(nullptr, false,
                        std::make_exception_ptr(std::runtime_error("No object template named " +
                                                                   handle.Location().InternalId())));
        return;
    }
    auto asset = std::make_shared<NodeTemplate>(std::move(builder));
    asset->SetName(handle.Location().InternalId());
    handle.Complete(asset, true);
}

void TextureProvider::Provide(const ProvideHandle& handle) {
    auto texture = TextureAssets::Find(handle.Location().InternalId());
    if (texture == nullptr) {
        handle.Complete(nullptr, false,
                        std::make_exception_ptr(
                            std::runtime_error("No texture named " + handle.Location().InternalId())));
        return;
    }
    auto asset = std::make_shared<TextureAsset>(std::move(texture));
    asset->SetName(handle.Location().InternalId());
    handle.Complete(asset, true);
}

bool GraphicAssetProvider::CanProvide(const std::string& type, const ResourceLocation& location) const {
    (void)location;
    return type.empty() || type == MaterialAsset::TypeName || type == SpriteAsset::TypeName ||
           type == SpriteAtlasAsset::TypeName;
}

void GraphicAssetProvider::Provide(const ProvideHandle& handle) {
    const std::string& id = handle.Location().InternalId();
    const std::string& type = handle.Type().empty() ? handle.Location().ResourceType() : handle.Type();
    AssetPtr asset;
    if (type.empty() || type == MaterialAsset::TypeName) {
        if (auto material = MaterialAssets::Find(id))
            asset = std::make_shared<MaterialAsset>(std::move(material));
    }
    if (asset == nullptr && (type.empty() || type == SpriteAsset::TypeName)) {
        if (auto sprite = SpriteAssets::Find(id)) asset = std::make_shared<SpriteAsset>(std::move(sprite));
    }
    if (asset == nullptr && (type.empty() || type == SpriteAtlasAsset::TypeName)) {
        if (auto atlas = SpriteAtlasAssets::Find(id))
            asset = std::make_shared<SpriteAtlasAsset>(std::move(atlas));
    }
    if (asset == nullptr) {
        handle.Complete(
            nullptr, false,
            std::make_exception_ptr(std::runtime_error("No material, sprite or sprite atlas named " + id)));
        return;
    }
    asset->SetName(id);
    handle.Complete(asset, true);
}

}  // namespace Platform::Assets

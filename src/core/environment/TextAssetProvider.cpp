/*
 * Loads a text asset in two stages: get the bytes, then turn them into text. Provide refuses a
 * wrong type or an unusable path at once, then picks a local read, a cached read or a download.
 * All three end in the same finish callback, which deciphers when there is a key and completes the
 * handle in the next frame. Provide and DownloadSize build the cache key the same way, so a file
 * reported as size 0 is one that Provide does not download.
 */
#include "core/environment/TextAssetProvider.h"

#include "core/util/Cryptography.h"
#include "platform/assets/Providers.h"
#include "platform/log/Log.h"
#include "platform/tasks/Tasks.h"

namespace Orvex::AddressedAssets {

using namespace Platform::Assets;

namespace {

bool IsUsablePath(const std::string& path) {
    if (path.empty() || path.find('\0') != std::string::npos) return false;
    auto scheme = path.find("://");
    if (scheme == std::string::npos) return true;
    return IsWebAddress(path) || path.rfind("file://", 0) == 0;
}

// Two digits make one byte, high digit first: "1f" gives 1 * 16 + 15 = 31. An odd length or any
// other character gives nullopt, while an empty string gives an empty vector.
std::optional<std::vector<std::uint8_t>> FromHex(const std::string& hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(hex.size() / 2);
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int high = digit(hex[i]);
        int low = digit(hex[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return bytes;
}

std::string FailureText(const std::string& type, const std::string& location) {
    return "Unable to load asset of type " + type + " from location " + location + ".";
}

}  // namespace

// Locations with the same hash share one entry, whatever their addresses. The "hash:" prefix must
// match the one used when the build's raw files are put into this cache.
std::string TextAssetProvider::CacheKey(const ResourceLocation& location) {
    return location.Data().hash.empty() ? location.InternalId() : "hash:" + location.Data().hash;
}

bool TextAssetProvider::CanProvide(const std::string& type, const ResourceLocation& location) const {
    (void)type;
    (void)location;
    // Every request reaches Provide, which reports a wrong type itself.
    return true;
}

void TextAssetProvider::Provide(const ProvideHandle& handle) {
    const ResourceLocation& location = handle.Location();
    const std::string& path = location.InternalId();
    // An empty type stands for a text asset.
    std::string type = handle.Type().empty() ? std::string(TextAsset::TypeName) : handle.Type();
    if (type != TextAsset::TypeName) {
        Platform::Log::Error("TextAssetProvider cannot provide a " + type + " (location " + path + ")");
        handle.Complete(nullptr, false, std::make_exception_ptr(std::runtime_error(FailureText(type, path))));
        return;
    }
    if (!IsUsablePath(path)) {
        handle.Complete(nullptr, false,
                        std::make_exception_ptr(
                            std::runtime_error("Invalid path in TextAssetProvider : '" + path + "'.")));
        return;
    }

    // Runs after Provide has returned, so it captures copies of the handle, path and key, not
    // references into the location.
    auto finish = [handle, path, key = location.Data().decryptionKey](FetchResult fetched) {
        if (!fetched.ok) {
            Platform::Log::Warning(fetched.error);
            handle.CompleteInNextFrame(
                nullptr, false,
                std::make_exception_ptr(std::runtime_error(FailureText(TextAsset::TypeName, path))));
            return;
        }
        std::string text;
        if (key.empty()) {
            text = std::move(fetched.bytes);
        } else {
            auto keyBytes = FromHex(key);
            try {
                // Thrown inside the try so that a malformed key ends in the same handler as a
                // failed decryption.
                if (!keyBytes)
                    throw Orvex::Core::CryptographicException("the decryption key is not hexadecimal");
                std::span<const std::uint8_t> data(
                    reinterpret_cast<const std::uint8_t*>(fetched.bytes.data()), fetched.bytes.size());
                text = Orvex::Core::Cryptography::DecryptToString(data, *keyBytes);
            } catch (const std::exception& e) {
                // The cause goes to the log only; the caller gets the general failure text.
                Platform::Log::Warning("Cannot decipher " + path + ": " + e.what());
                handle.CompleteInNextFrame(
                    nullptr, false,
                    std::make_exception_ptr(std::runtime_error(FailureText(TextAsset::TypeName, path))));
                return;
            }
        }
        auto asset = std::make_shared<TextAsset>(std::move(text));
        asset->SetName(path);
        handle.CompleteInNextFrame(asset, true);
    };

    if (!IsWebAddress(path)) {
        auto read = FetchBytes(path, *http_, MaxFileBytes, TimeoutSeconds);
        (void)read.ContinueWith([finish](Platform::Task<FetchResult> task) { finish(task.GetResult()); });
        return;
    }
    // The callbacks hold the cache itself and not this provider, so they can run after the
    // provider is gone.
    auto cache = rawCache_;
    std::string cacheKey = CacheKey(location);
    if (cache->Contains(cacheKey)) {
        auto read = Platform::Tasks::Run([cache, cacheKey, path] {
            FetchResult result;
            // An entry that was found but cannot be read fails the load; no download is tried in
            // its place.
            if (auto bytes = cache->Read(cacheKey, MaxFileBytes)) {
                result.ok = true;
                result.bytes = std::move(*bytes);
            } else {
                result.error = "Cannot read the cached copy of " + path;
            }
            return result;
        });
        (void)read.ContinueWith([finish](Platform::Task<FetchResult> task) { finish(task.GetResult()); });
        return;
    }
    auto download = FetchBytes(path, *http_, MaxFileBytes, TimeoutSeconds);
    (void)download.ContinueWith([finish, cache, cacheKey](Platform::Task<FetchResult> task) {
        FetchResult fetched = task.GetResult();
        // Stores the bytes as received, before any deciphering, so a cached copy still needs the
        // key. This must come before finish, which is given the bytes by move.
        if (fetched.ok) cache->Write(cacheKey, fetched.bytes);
        finish(std::move(fetched));
    });
}

// Local and already cached files cost nothing; for the rest the size is the one the location
// carries, with no request made.
std::int64_t TextAssetProvider::DownloadSize(const ResourceLocation& location) const {
    if (!IsWebAddress(location.InternalId()) || rawCache_->Contains(CacheKey(location))) return 0;
    return location.Data().size;
}

}  // namespace Orvex::AddressedAssets

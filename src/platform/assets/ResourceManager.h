#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/AssetTypes.h"
#include "platform/assets/AsyncOperation.h"
#include "platform/assets/ResourceLocation.h"
#include "platform/tasks/SynchronizationContext.h"

namespace Platform::Assets {

class IResourceProvider;
class ResourceManager;

// The properties that addresses refer to in braces ("{DynamicLoadPath}").
class RuntimeProperties {
public:
    void SetPropertyValue(const std::string& name, std::string value) { values_[name] = std::move(value); }
    // The value of `name`; the empty text for an unknown one.
    [[nodiscard]] std::string GetPropertyValue(const std::string& name) const;
    [[nodiscard]] bool HasProperty(const std::string& name) const { return values_.count(name) != 0; }
    // `text` with every {Name} of a known property replaced by its value;
    // unknown names and unmatched braces stay as they are.
    [[nodiscard]] std::string EvaluateString(const std::string& text) const;

private:
    std::map<std::string, std::string> values_;
};

// What a provider gets when asked for an asset, and how it answers. Complete
// may be called from any thread: off the main thread the answer is handed to
// the main thread's next frame. Only the first answer counts.
class ProvideHandle {
public:
    ProvideHandle(std::shared_ptr<AsyncOperation<AssetPtr>> operation,
                  std::shared_ptr<IResourceProvider> provider, LocationPtr location, std::string type,
                  std::vector<AssetPtr> dependencyResults)
        : operation_(std::move(operation)),
          provider_(std::move(provider)),
          location_(std::move(location)),
          type_(std::move(type)),
          dependencyResults_(std::move(dependencyResults)),
          mainContext_(SynchronizationContext::Current()) {}

    // The location with its runtime properties already evaluated.
    [[nodiscard]] const ResourceLocation& Location() const noexcept { return *location_; }
    [[nodiscard]] const LocationPtr& LocationPointer() const noexcept { return location_; }
    // The requested type (empty: the location's own).
    [[nodiscard]] const std::string& Type() const noexcept { return type_; }
    // The results of the location's dependencies, in their order.
    [[nodiscard]] const std::vector<AssetPtr>& DependencyResults() const noexcept {
        return dependencyResults_;
    }

    void Complete(AssetPtr asset, bool success, std::exception_ptr error = nullptr) const;
    // As Complete, but never before the main thread's next frame, even when
    // called on the main thread: what loads from disk or the network never
    // completes inside the call that asked for it, however fast it was.
    void CompleteInNextFrame(AssetPtr asset, bool success, std::exception_ptr error = nullptr) const;
    void SetProgress(float progress) const;

private:
    std::shared_ptr<AsyncOperation<AssetPtr>> operation_;
    std::shared_ptr<IResourceProvider> provider_;
    LocationPtr location_;
    std::string type_;
    std::vector<AssetPtr> dependencyResults_;
    std::shared_ptr<SynchronizationContext> mainContext_;  // the context the request was made on
};

// Loads the assets of one kind of location. Called on the main thread. A
// provider answers every Provide exactly once (at once or later, from any
// thread) and gets back, through Release, every asset it produced once the
// last handle to it is gone.
class IResourceProvider {
public:
    virtual ~IResourceProvider() = default;
    [[nodiscard]] virtual std::string ProviderId() const = 0;
    [[nodiscard]] virtual bool CanProvide(const std::string& type, const ResourceLocation& location) const {
        (void)location;
        std::string own = DefaultType();
        return own.empty() || TypeMatches(type, own);
    }
    virtual void Provide(const ProvideHandle& handle) = 0;
    virtual void Release(const ResourceLocation& location, const AssetPtr& asset) {
        (void)location;
        (void)asset;
    }
    // Bytes still to fetch before `location` (runtime properties evaluated)
    // can load without the network. 0 for anything local or already stored.
    [[nodiscard]] virtual std::int64_t DownloadSize(const ResourceLocation& location) const {
        (void)location;
        return 0;
    }

protected:
    // The one type this provider makes (empty: whatever its locations say).
    [[nodiscard]] virtual std::string DefaultType() const { return {}; }
};

// Loads locations through their providers, sharing one operation per
// location and type while anyone holds it, and loading dependencies first.
// Main thread only.
class ResourceManager {
public:
    ResourceManager() = default;
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;
    ~ResourceManager();

    void AddProvider(std::shared_ptr<IResourceProvider> provider);
    [[nodiscard]] const std::vector<std::shared_ptr<IResourceProvider>>& Providers() const noexcept {
        return providers_;
    }
    // The first provider with that id that can provide `type` from `location`.
    [[nodiscard]] std::shared_ptr<IResourceProvider> FindProvider(const std::string& providerId,
                                                                  const std::string& type,
                                                                  const ResourceLocation& location) const;
    [[nodiscard]] bool HasProvider(const std::string& providerId) const;

    [[nodiscard]] RuntimeProperties& Properties() noexcept { return properties_; }
    [[nodiscard]] std::string TransformInternalId(const ResourceLocation& location) const {
        return properties_.EvaluateString(location.InternalId());
    }
    // A copy of `location` and its dependencies with their addresses evaluated now.
    [[nodiscard]] LocationPtr Resolve(const LocationPtr& location) const;
    // Whether loading needs the network: the address (evaluated) or one of a
    // dependency's is http(s).
    [[nodiscard]] bool IsRemote(const LocationPtr& location) const;
    // Bytes still to download for `location` and its dependencies (each once).
    [[nodiscard]] std::int64_t DownloadSize(const LocationPtr& location) const;

    // The asset of `location`; its addresses are evaluated now. A request for
    // a location already being held shares its operation.
    AsyncOperationHandle<AssetPtr> ProvideResource(const LocationPtr& location, const std::string& type = {});

    template <class T>
    AsyncOperationHandle<T> CreateCompletedOperation(T result, bool success, std::exception_ptr error,
                                                     std::string name) {
        auto operation = std::make_shared<AsyncOperation<T>>(std::move(name));
        operation->Complete(std::move(result), success, std::move(error));
        return AsyncOperationHandle<T>(std::move(operation));
    }
    // Done when every operation is; failed with the first failure if any
    // failed. Holds the operations until released (then releases them).
    AsyncOperationHandle<bool> CreateGroupOperation(std::vector<OperationHandle> operations,
                                                    std::string name);

    // Drops one reference of the handle's operation. Releasing an empty or
    // already fully released handle logs an error and does nothing else.
    void Release(const OperationHandle& handle);

    // Expires when the manager is destroyed; operations that release through
    // the manager after that check it.
    [[nodiscard]] std::weak_ptr<bool> Lifetime() const noexcept { return alive_; }

    // Operations currently shared by location (loaded or loading).
    [[nodiscard]] std::size_t ActiveResourceCount() const noexcept { return active_.size(); }

private:
    std::vector<std::shared_ptr<IResourceProvider>> providers_;
    RuntimeProperties properties_;
    std::map<std::string, std::weak_ptr<AsyncOperation<AssetPtr>>> active_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Platform::Assets

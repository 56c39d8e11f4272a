/*
 * Turns locations into loaded assets by handing each one to a matching provider, and lets requests
 * for the same thing share one operation. A request has its addresses evaluated, is looked up
 * among the active operations and, if new, waits for its dependencies before the provider is
 * asked. The provider's answer comes back through the handle it was given, on the request's
 * context thread when there is one. Operations are reference counted: giving up an asset also
 * gives back the references it took on its dependencies. Callbacks refer to operations weakly and
 * check that the manager still exists before they use it.
 */
#include "platform/assets/ResourceManager.h"

#include <set>

#include "platform/assets/Providers.h"
#include "platform/log/Log.h"
#include "platform/tasks/SynchronizationContext.h"

namespace Platform::Assets {

std::string RuntimeProperties::GetPropertyValue(const std::string& name) const {
    auto it = values_.find(name);
    return it == values_.end() ? std::string() : it->second;
}

// Works in one pass from left to right, and inserted values are not scanned again. With A set to
// "x" and B unknown, "{A}/{B}.bundle" becomes "x/{B}.bundle".
std::string RuntimeProperties::EvaluateString(const std::string& text) const {
    std::string result;
    result.reserve(text.size());
    std::size_t position = 0;
    while (position < text.size()) {
        auto open = text.find('{', position);
        if (open == std::string::npos) break;
        auto close = text.find('}', open + 1);
        if (close == std::string::npos) break;
        result.append(text, position, open - position);
        auto it = values_.find(text.substr(open + 1, close - open - 1));
        if (it != values_.end()) {
            result += it->second;
        } else {
            result.append(text, open, close - open + 1);
        }
        position = close + 1;
    }
    // Copies what follows the last closed brace pair, including an opening brace that never
    // closes. When the text ends with a pair, position equals the size and nothing is added.
    result.append(text, position, std::string::npos);
    return result;
}

// The members are copied into the closure because it may run after this handle is gone. The
// operation is held strongly there, so it survives until the answer is delivered.
void ProvideHandle::Complete(AssetPtr asset, bool success, std::exception_ptr error) const {
    auto operation = operation_;
    auto provider = provider_;
    auto location = location_;
    auto finish = [operation, provider, location, asset = std::move(asset), success,
                   error = std::move(error)]() mutable {
        // Checked when the closure runs, not when it is posted, so of two queued answers the first
        // to run wins.
        if (operation->IsDone()) return;
        operation->Complete(asset, success, error);
        // Released while loading: nobody will ever release what came back.
        if (operation->ReferenceCount() == 0 && success && asset) provider->Release(*location, asset);
    };
    if (mainContext_ == nullptr || mainContext_->IsOnContextThread()) {
        finish();
    } else {
        mainContext_->Post(std::move(finish));
    }
}

void ProvideHandle::CompleteInNextFrame(AssetPtr asset, bool success, std::exception_ptr error) const {
    if (mainContext_ == nullptr) {
        Complete(std::move(asset), success, std::move(error));
        return;
    }
    // The posted call needs its own copy of the handle, since the caller's may be destroyed before
    // the next frame.
    ProvideHandle self = *this;
    mainContext_->Post([self, asset = std::move(asset), success, error = std::move(error)]() mutable {
        self.Complete(std::move(asset), success, std::move(error));
    });
}

void ProvideHandle::SetProgress(float progress) const { operation_->SetProgress(progress); }

// Callbacks test whether alive_ has expired, not its value. It is the last declared member and so
// is destroyed first, before the map and the providers.
ResourceManager::~ResourceManager() { *alive_ = false; }

void ResourceManager::AddProvider(std::shared_ptr<IResourceProvider> provider) {
    providers_.push_back(std::move(provider));
}

// Several providers may share an id and differ in the types they accept; the one added first wins.
// Callers must handle a null result.
std::shared_ptr<IResourceProvider> ResourceManager::FindProvider(const std::string& providerId,
                                                                 const std::string& type,
                                                                 const ResourceLocation& location) const {
    for (const auto& provider : providers_) {
        if (provider->ProviderId() == providerId && provider->CanProvide(type, location)) return provider;
    }
    return nullptr;
}

bool ResourceManager::HasProvider(const std::string& providerId) const {
    for (const auto& provider : providers_) {
        if (provider->ProviderId() == providerId) return true;
    }
    return false;
}

// The recursion ends because a location receives its dependencies when it is built and cannot
// change afterwards. A dependency reached by two paths is copied twice, so compare resolved
// locations by their text, not by pointer.
LocationPtr ResourceManager::Resolve(const LocationPtr& location) const {
    std::vector<LocationPtr> dependencies;
    dependencies.reserve(location->Dependencies().size());
    for (const auto& dep : location->Dependencies()) dependencies.push_back(Resolve(dep));
    return std::make_shared<ResourceLocation>(location->PrimaryKey(), TransformInternalId(*location),
                                              location->ProviderId(), location->ResourceType(),
                                              std::move(dependencies), location->Data());
}

bool ResourceManager::IsRemote(const LocationPtr& location) const {
    if (IsWebAddress(TransformInternalId(*location))) return true;
    for (const auto& dep : location->Dependencies()) {
        if (IsRemote(dep)) return true;
    }
    return false;
}

std::int64_t ResourceManager::DownloadSize(const LocationPtr& location) const {
    std::int64_t total = 0;
    std::set<std::string> counted;
    std::vector<LocationPtr> pending{Resolve(location)};
    while (!pending.empty()) {
        LocationPtr next = pending.back();
        pending.pop_back();
        // If A and B both depend on a 100-byte C, C is popped twice but adds 100 once. The type is
        // not part of this key, unlike the one for active operations.
        if (!counted.insert(next->ProviderId() + "\n" + next->InternalId()).second) continue;
        for (const auto& dep : next->Dependencies()) pending.push_back(dep);
        if (auto provider = FindProvider(next->ProviderId(), next->ResourceType(), *next)) {
            total += provider->DownloadSize(*next);
        }
    }
    return total;
}

AsyncOperationHandle<AssetPtr> ResourceManager::ProvideResource(const LocationPtr& location,
                                                                const std::string& type) {
    LocationPtr resolved = Resolve(location);
    std::string effectiveType = type.empty() ? resolved->ResourceType() : type;
    // The type is part of the key, so one address requested as two types gives two operations. The
    // newlines keep neighbouring parts from running together.
    std::string key = resolved->ProviderId() + "\n" + effectiveType + "\n" + resolved->InternalId();
    if (auto it = active_.find(key); it != active_.end()) {
        // An operation can still exist with no references, for instance while its provider is
        // loading. Its release has already been requested, so it must not be shared again and a
        // new one replaces it.
        if (auto shared = it->second.lock(); shared && shared->ReferenceCount() > 0) {
            shared->Acquire();
            return AsyncOperationHandle<AssetPtr>(shared);
        }
        active_.erase(it);
    }

    auto operation = std::make_shared<AsyncOperation<AssetPtr>>(resolved->PrimaryKey());
    auto provider = FindProvider(resolved->ProviderId(), effectiveType, *resolved);
    if (!provider) {
        // This failed operation is never put in the active map, so a later request looks for a
        // provider again.
        operation->Complete(nullptr, false,
                            std::make_exception_ptr(std::runtime_error(
                                "No provider \"" + resolved->ProviderId() + "\" can provide a " +
                                effectiveType + " from location " + resolved->ToString())));
        return AsyncOperationHandle<AssetPtr>(operation);
    }
    active_[key] = operation;

    std::vector<AsyncOperationHandle<AssetPtr>> dependencies;
    for (const auto& dep : resolved->Dependencies()) {
        // Each call takes one reference, which the release action below gives back. A dependency
        // listed twice is therefore also released twice.
        dependencies.push_back(ProvideResource(dep, dep->ResourceType()));
        operation->AddDependency(dependencies.back().Operation());
    }

    std::weak_ptr<bool> alive = alive_;
    std::weak_ptr<AsyncOperation<AssetPtr>> weak = operation;
    // The closure holds its own operation weakly, as a strong pointer would form a cycle and keep
    // it alive forever.
    operation->SetReleaseAction([this, alive, weak, key, dependencies, provider, resolved] {
        if (alive.expired()) return;
        auto self = weak.lock();
        // A newer operation may have taken over this key, so the entry is erased only if it is
        // still this one.
        if (auto it = active_.find(key); it != active_.end() && it->second.lock() == self) active_.erase(it);
        // An operation released before it is done has no result yet; ProvideHandle::Complete
        // returns the asset to the provider when it arrives.
        if (self && self->IsDone() && self->Status() == AsyncOperationStatus::Succeeded && self->Result()) {
            provider->Release(*resolved, self->Result());
        }
        // Dependencies go last, so they are still held while the provider releases the asset built
        // from them.
        for (const auto& dep : dependencies) Release(dep);
    });
    // Forgetting a failed operation lets the next request try again instead of sharing the
    // failure. This is attached before start runs, because a provider may answer at once.
    operation->OnCompleted([this, alive, key](AsyncOperationBase& done) {
        if (alive.expired() || done.Status() != AsyncOperationStatus::Failed) return;
        if (auto it = active_.find(key); it != active_.end() && it->second.lock().get() == &done)
            active_.erase(it);
    });

    // Weak references only: a dependency's callback must not keep this
    // operation (or the dependency itself) alive.
    std::vector<std::weak_ptr<AsyncOperationBase>> weakDependencies;
    for (const auto& dep : dependencies) weakDependencies.push_back(dep.Operation());
    auto start = [weak, provider, resolved, effectiveType, weakDependencies]() {
        auto self = weak.lock();
        // Nobody wants the asset if every reference was dropped while the dependencies loaded, so
        // the provider is not asked.
        if (!self || self->IsDone() || self->ReferenceCount() == 0) return;
        std::vector<AssetPtr> results;
        for (const auto& weakDep : weakDependencies) {
            // The cast is sound because every dependency came from ProvideResource, which makes
            // only AssetPtr operations.
            auto dep = std::static_pointer_cast<AsyncOperation<AssetPtr>>(weakDep.lock());
            if (!dep || dep->Status() != AsyncOperationStatus::Succeeded) {
                auto error = dep ? dep->OperationException() : nullptr;
                if (!error) {
                    error = std::make_exception_ptr(OperationFailedException(
                        "Dependency " + (dep ? dep->DebugName() : std::string("(released)")) +
                        " failed to load."));
                }
                self->Complete(nullptr, false, error);
                return;
            }
            results.push_back(dep->Result());
        }
        provider->Provide(ProvideHandle(self, provider, resolved, effectiveType, std::move(results)));
    };
    if (dependencies.empty()) {
        start();
    } else {
        // The counter starts at the full number before any callback is attached, so an early
        // callback cannot bring it to zero too soon. With three dependencies it goes 2, 1, 0, and
        // start runs at 0.
        auto remaining = std::make_shared<std::size_t>(dependencies.size());
        for (const auto& dep : dependencies) {
            dep.Completed([remaining, start](AsyncOperationBase&) {
                if (--*remaining == 0) start();
            });
        }
    }
    return AsyncOperationHandle<AssetPtr>(operation);
}

// The group takes over the caller's references without acquiring its own, so the caller must not
// release those handles separately.
AsyncOperationHandle<bool> ResourceManager::CreateGroupOperation(std::vector<OperationHandle> operations,
                                                                 std::string name) {
    auto group = std::make_shared<AsyncOperation<bool>>(std::move(name));
    for (const auto& op : operations) group->AddDependency(op.Operation());
    std::weak_ptr<bool> alive = alive_;
    group->SetReleaseAction([this, alive, operations] {
        if (alive.expired()) return;
        for (const auto& op : operations) Release(op);
    });
    std::weak_ptr<AsyncOperation<bool>> weak = group;
    std::vector<std::weak_ptr<AsyncOperationBase>> weakOperations;
    for (const auto& op : operations) weakOperations.push_back(op.Operation());
    auto finish = [weak, weakOperations]() {
        auto self = weak.lock();
        if (!self) return;
        // Runs after all operations have finished, so "first failure" means first in the list, not
        // in time. If the second and third fail, the second's error is reported.
        for (const auto& weakOp : weakOperations) {
            auto op = weakOp.lock();
            if (!op || op->Status() != AsyncOperationStatus::Succeeded) {
                auto error = op ? op->OperationException() : nullptr;
                if (!error) {
                    error = std::make_exception_ptr(OperationFailedException(
                        (op ? op->DebugName() : std::string("An operation")) + " failed."));
                }
                self->Complete(false, false, error);
                return;
            }
        }
        self->Complete(true, true);
    };
    if (operations.empty()) {
        // An empty group has nothing to wait for and succeeds at once.
        finish();
    } else {
        auto remaining = std::make_shared<std::size_t>(operations.size());
        for (const auto& op : operations) {
            op.Completed([remaining, finish](AsyncOperationBase&) {
                if (--*remaining == 0) finish();
            });
        }
    }
    return AsyncOperationHandle<bool>(group);
}

void ResourceManager::Release(const OperationHandle& handle) {
    if (!handle.IsValid()) {
        Log::Error("Attempting to release an invalid operation handle");
        return;
    }
    handle.Operation()->ReleaseReference();
}

}  // namespace Platform::Assets

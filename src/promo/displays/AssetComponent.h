#pragma once

#include <any>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/assets/AssetTypes.h"
#include "platform/engine/Object.h"
#include "platform/tasks/Task.h"
#include "platform/util/EventSource.h"
#include "platform/util/Exceptions.h"
#include "promo/engine/PromoDelegates.h"
#include "ui/widgets/ReloadableComponent.h"

namespace Orvex::PromoSystem {

// What every asset view component shares: the names of the asset to load
// and their setters.
class AssetComponentBase : public UI::ReloadableComponent {
public:
    static constexpr const char* LoadedAssetIsNullMessage = "Loaded asset is null. Something went wrong.";

    // Set in the layout or by a set.
    std::string assetName;
    std::string assetBundleName;

    void SetAssetName(std::string value) { assetName = std::move(value); }
    void SetAssetBundleName(std::string value) { assetBundleName = std::move(value); }

    // SetAssetName, SetAssetBundleName.
    [[nodiscard]] const UI::ReloadableSetters& Setters() const override;

protected:
    // (bundle name, asset name).
    using AssetKey = std::pair<std::string, std::string>;

    // The installed delivery hook; throws Platform::InvalidOperationException
    // when there is none (a reload then fails as it starts).
    [[nodiscard]] static DeliveryDelegate& Delivery();
    // Unloads one load of the names that nothing keeps (when a hook is installed).
    static void ReleaseUnused(const AssetKey& key);

    // The names of the newest reload.
    AssetKey currentRequest_;
};

// A view component that loads one asset of type T (an asset kind of the
// addressing system) by bundle and asset name through the delivery hook
// and hands it to its subclass through OnAssetSuccessfullyLoaded.
//
// A reload notes its names and clears IsReady. An asset this component has
// loaded before is served from `dataToUnload` at once; otherwise the reload
// completes when the delivery hook answers. Only the answer to the newest
// request is shown (raises the event, sets IsReady); an older answer is kept
// for later requests and its reload completes with the current IsReady. A
// missing asset (or one of another kind) fails the reload with
// NullReferenceException "Loaded asset is null. Something went wrong.".
//
// Every asset in `dataToUnload` is unloaded through the delivery hook when
// the component is destroyed; an answer that arrives after that, and a
// second answer for names already held, are unloaded as soon as they
// arrive. Main thread only.
template <class T>
class AssetComponent : public AssetComponentBase {
public:
    using AssetPtr = std::shared_ptr<const T>;

    // Every asset this component loaded, by (bundle name, asset name).
    std::map<AssetKey, AssetPtr> dataToUnload;
    // Raised with the asset that matches the newest request.
    Platform::EventSource<const AssetPtr&> OnAssetSuccessfullyLoaded;

    [[nodiscard]] Platform::Task<bool> ReloadComponentAsync() override;
    // Shows `asset` when the names are still those of the newest request.
    void AssignLoadedAsset(const std::string& previousAssetBundleName, const std::string& previousAssetName,
                           const AssetPtr& loadedAsset);
    // Keeps `asset` under the newest request's names, unless they hold one.
    void RegisterDataToUnload(AssetPtr asset) { dataToUnload.try_emplace(currentRequest_, std::move(asset)); }

    // The asset a delivery answer holds, or null.
    [[nodiscard]] static AssetPtr FromDelivered(const std::any& delivered);

protected:
    void OnDestroy() override;
};

template <class T>
typename AssetComponent<T>::AssetPtr AssetComponent<T>::FromDelivered(const std::any& delivered) {
    if (const auto* any = std::any_cast<Platform::Assets::AssetPtr>(&delivered)) {
        return std::dynamic_pointer_cast<const T>(*any);
    }
    if (const auto* typed = std::any_cast<std::shared_ptr<T>>(&delivered)) return *typed;
    if (const auto* typed = std::any_cast<std::shared_ptr<const T>>(&delivered)) return *typed;
    return nullptr;
}

template <class T>
Platform::Task<bool> AssetComponent<T>::ReloadComponentAsync() {
    currentRequest_ = AssetKey(assetBundleName, assetName);
    SetIsReady(false);
    if (auto held = dataToUnload.find(currentRequest_); held != dataToUnload.end()) {
        AssignLoadedAsset(held->first.first, held->first.second, held->second);
        return Platform::Task<bool>::FromResult(IsReady());
    }
    DeliveryDelegate& delivery = Delivery();
    Platform::TaskCompletionSource<bool> completion;
    Platform::Handle<AssetComponent> self(this);
    AssetKey request = currentRequest_;
    delivery.LoadGameAsset(
        request.first, request.second, [self, request, completion](const std::any& delivered) {
            AssetPtr asset = FromDelivered(delivered);
            AssetComponent* component = self.Get();
            if (component == nullptr) {
                if (asset != nullptr) ReleaseUnused(request);
                completion.TrySetResult(false);
                return;
            }
            if (asset == nullptr) {
                completion.TrySetException(
                    std::make_exception_ptr(Platform::NullReferenceException(LoadedAssetIsNullMessage)));
                return;
            }
            if (!component->dataToUnload.try_emplace(request, asset).second) ReleaseUnused(request);
            component->AssignLoadedAsset(request.first, request.second, asset);
            completion.TrySetResult(component->IsReady());
        });
    return completion.GetTask();
}

template <class T>
void AssetComponent<T>::AssignLoadedAsset(const std::string& previousAssetBundleName,
                                          const std::string& previousAssetName, const AssetPtr& loadedAsset) {
    if (previousAssetBundleName != currentRequest_.first || previousAssetName != currentRequest_.second)
        return;
    OnAssetSuccessfullyLoaded.Raise(loadedAsset);
    SetIsReady(true);
}

template <class T>
void AssetComponent<T>::OnDestroy() {
    for (const auto& [key, asset] : dataToUnload) ReleaseUnused(key);
    dataToUnload.clear();
}

}  // namespace Orvex::PromoSystem

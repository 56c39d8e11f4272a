#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/assets/AssetTypes.h"
#include "platform/assets/AsyncOperation.h"
#include "platform/tasks/Task.h"
#include "promo/engine/PromoDelegates.h"

namespace Orvex::PromoSystemAddressedSupport {

// The failure of a layout or game-asset load, with its fixed text.
class DeliveryLoadException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One asset (or a campaign's group of configurations) held through asset
// addressing, with the number of users that still need it.
class AddressedAssetReference {
public:
    explicit AddressedAssetReference(Platform::Assets::OperationHandle handle)
        : AssetHandle_(std::move(handle)) {}

    [[nodiscard]] const Platform::Assets::OperationHandle& AssetHandle() const noexcept {
        return AssetHandle_;
    }

    std::int32_t ReferenceCounter = 1;

private:
    Platform::Assets::OperationHandle AssetHandle_;
};

// The delivery hook over asset addressing (ZQAddressedAssets).
//
// Content: the package list is the text asset "CampaignsInfo" (a package
// file); a campaign's offer configurations are the text assets under the
// campaign id as address key, each named by its file (the name without folder
// and extension becomes the offer name); a layout is the object template
// addressed by its layout name; a game asset is any asset addressed by its
// name.
//
// Reference counts: every LoadLayoutForOffer or LoadGameAsset of a name must
// be matched by one UnloadLayout or UnloadGameAsset of it; requests for a
// name share one load, released when the last user unloads it. A load that
// failed keeps its entry and count until unloaded, and every request that
// shares it fails too. A campaign's configurations are held from delivery
// until UnloadConfiguration of its campaign id.
//
// Main thread only: every wait resumes on the main thread. Must be held by a
// std::shared_ptr (the engine's hooks are): a delivery under way holds the
// delegate weakly and stops when it is gone. Failures of the fire-and-forget
// loads reach the tasks' unobserved-failure handler.
class AddressedDeliveryDelegate final : public PromoSystem::DeliveryDelegate,
                                        public std::enable_shared_from_this<AddressedDeliveryDelegate> {
public:
    static constexpr std::string_view FailedToLoadMessage = "Failed to load requested asset";
    static constexpr std::string_view EmptyAssetNameMessage = "assetName is empty. Something went wrong.";

    AddressedDeliveryDelegate() = default;

    // Starts the delivery and returns at once:
    // 1. loads the package list; 2. resolves its data accesses in order;
    // 3. reads the promotion clock once; 4. for every package in order,
    // skipped only when the clock is before its download date and not before
    // its expiry date: loads the campaign's configurations, records the load
    // under the campaign id unless one is recorded already (a repeat adds no
    // reference; its own load is let go at once) and hands them to
    // PromoManager::LoadCampaign; 5. lets go of the package list; 6. processes
    // the focused offers, advances the clock and releases the queued
    // start-up events; 7. sets AreConfigurationsLoaded.
    // Start-up never waits for ever: a package list that fails to load or
    // read, a data access that fails and a campaign whose configurations fail
    // to load are each logged; the campaigns loaded so far stay, later
    // packages still load, and steps 5 to 7 always run.
    void RequestPromoConfiguration() override;

    // Loads the layout's object template and calls back with it (a
    // std::shared_ptr<Platform::Assets::NodeTemplate>), the offer name and
    // the display type. On failure nothing is called back.
    void LoadLayoutForOffer(const std::string& campaignName, const std::string& offerName,
                            const std::string& layoutName, PromoSystem::DisplayType displayType,
                            PromoSystem::LayoutLoadCompleted onLayoutLoadCompleted) override;
    void UnloadLayout(const std::string& campaignName, const std::string& layoutName) override;
    void UnloadConfiguration(const std::string& campaignName) override;
    // Loads any asset of that name and calls back with it: a text asset as
    // its text (std::string), any other kind as its
    // std::shared_ptr<Platform::Assets::LoadedAsset>. A failed load is
    // reported and called back with an empty value, as the hook's callers
    // expect (start-up waits for the display types). An empty name is
    // reported and never called back.
    void LoadGameAsset(const std::string& assetBundleName, const std::string& assetName,
                       PromoSystem::GameAssetLoaded callback) override;
    void UnloadGameAsset(const std::string& assetBundleName, const std::string& assetName) override;

    // The typed form: calls back with the asset as a T; on failure (an empty
    // name, a failed load, an asset of another kind) nothing is called back.
    template <class T>
    void LoadGameAsset(const std::string& assetBundleName, const std::string& assetName,
                       std::function<void(const std::shared_ptr<T>&)> callback);

    // Live entries by asset name or campaign id.
    [[nodiscard]] const std::map<std::string, AddressedAssetReference>& AddressedAssetReferences()
        const noexcept {
        return addressedAssetReferences;
    }

private:
    // The asset of that name as a T, sharing a recorded load (its count
    // raised) or starting one (recorded with count 1). Faults with
    // FailedToLoadMessage when the load failed or gave another kind.
    template <class T>
    Platform::Task<std::shared_ptr<T>> LoadAsset(std::string assetName);
    Platform::Task<Platform::Assets::AssetPtr> LoadAnyAsset(std::string assetName);
    void UnloadAsset(const std::string& assetName);

    static Platform::Task<void> Deliver(std::weak_ptr<AddressedDeliveryDelegate> weak);
    static Platform::Task<void> ReportEmptyName();
    static Platform::Task<void> HandOver(Platform::Task<Platform::Assets::AssetPtr> load,
                                         PromoSystem::GameAssetLoaded onLoaded);
    template <class T>
    static Platform::Task<void> CallWhenLoaded(Platform::Task<std::shared_ptr<T>> load,
                                               std::function<void(const std::shared_ptr<T>&)> callback);

    std::map<std::string, AddressedAssetReference> addressedAssetReferences;
};

template <class T>
Platform::Task<std::shared_ptr<T>> AddressedDeliveryDelegate::LoadAsset(std::string assetName) {
    Platform::Task<Platform::Assets::AssetPtr> load = LoadAnyAsset(std::move(assetName));
    Platform::Assets::AssetPtr asset = co_await load;
    std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(asset);
    if (!typed) throw DeliveryLoadException(std::string(FailedToLoadMessage));
    co_return typed;
}

template <class T>
void AddressedDeliveryDelegate::LoadGameAsset(const std::string& assetBundleName,
                                              const std::string& assetName,
                                              std::function<void(const std::shared_ptr<T>&)> callback) {
    (void)assetBundleName;
    if (assetName.empty()) {
        (void)ReportEmptyName();
        return;
    }
    (void)CallWhenLoaded<T>(LoadAsset<T>(assetName), std::move(callback));
}

template <class T>
Platform::Task<void> AddressedDeliveryDelegate::CallWhenLoaded(
    Platform::Task<std::shared_ptr<T>> load, std::function<void(const std::shared_ptr<T>&)> callback) {
    std::shared_ptr<T> asset = co_await load;
    if (callback) callback(asset);
}

}  // namespace Orvex::PromoSystemAddressedSupport

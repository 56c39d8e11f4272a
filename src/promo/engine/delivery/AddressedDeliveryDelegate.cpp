/*
 * Loads campaign configurations, layouts and game assets asynchronously through asset addressing,
 * and counts users per name so that several requests can share one load. Delivery is a coroutine
 * that reads the package list, then loads campaign after campaign and hands it to the engine.
 * Campaign groups and single assets are recorded in one map, so campaign ids and asset names share
 * a key space. Unloading lowers an entry's count and releases its handle at zero. After a wait, a
 * coroutine reaches the delegate through a weak pointer or not at all, so the delegate may be
 * destroyed while a load is pending.
 */
#include "promo/engine/delivery/AddressedDeliveryDelegate.h"

#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "core/environment/ZQAddressedAssets.h"
#include "platform/log/Log.h"
#include "promo/engine/CampaignContent.h"
#include "promo/engine/DataAccess.h"
#include "promo/engine/PromoManager.h"

namespace Orvex::PromoSystemAddressedSupport {

namespace {

using Orvex::AddressedAssets::ZQAddressedAssets;
using Platform::Assets::AssetPtr;
using Platform::Assets::AsyncOperation;
using Platform::Assets::AsyncOperationStatus;
using Platform::Assets::OperationHandle;
using Platform::Assets::TextAsset;

constexpr std::string_view LogPrefix = "AddressedDeliveryDelegate: ";

// Validity is tested first, so an invalid handle is never asked for its status.
bool Succeeded(const OperationHandle& handle) {
    return handle.IsValid() && handle.Status() == AsyncOperationStatus::Succeeded;
}

// Why a finished load did not succeed, for the log.
std::string FailureReason(const OperationHandle& handle) {
    if (!handle.IsValid()) return "invalid handle";
    if (handle.OperationException()) return Platform::Log::DescribeException(handle.OperationException());
    return "the load did not succeed";
}

// Accepts invalid handles, so failure paths can call it without a test of their own.
void Release(const OperationHandle& handle) {
    if (handle.IsValid()) ZQAddressedAssets::Release(handle);
}

// The configuration asset's own name: its file name without folder and extension.
std::string ConfigAssetName(const Platform::Assets::LoadedAsset& asset) {
    // "Configs/summer.json" gives "summer". stem() drops the last extension alone, so
    // "sale.v2.json" gives "sale.v2".
    return std::filesystem::path(asset.Name()).stem().string();
}

void ResolveDataAccesses(const PromoSystem::PackageFile& package) {
    for (const auto& [name, access] : package.DataAccessDictionary) {
        if (!access.RootNode) {
            Platform::Log::Error(std::string(LogPrefix) + "the package list's data access " + name +
                                 " has no tree; skipped");
            continue;
        }
        // The try block sits inside the loop, so an access that throws ends its own turn and the
        // next one is still resolved.
        try {
            (void)access.RootNode->Resolve(PromoSystem::DataAccess::Context());
        } catch (...) {
            Platform::Log::Error(std::string(LogPrefix) + "the package list's data access " + name +
                                 " failed: " + Platform::Log::DescribeException(std::current_exception()));
        }
    }
}

}  // namespace

// weak_from_this gives an empty pointer, not an exception, when no shared pointer owns the
// delegate; Deliver then logs that and stops.
void AddressedDeliveryDelegate::RequestPromoConfiguration() { (void)Deliver(weak_from_this()); }

Platform::Task<void> AddressedDeliveryDelegate::Deliver(std::weak_ptr<AddressedDeliveryDelegate> weak) {
    std::string packageListName;
    // The strong pointer ends with this statement, before the first wait. Held across a wait, it
    // would keep a discarded delegate alive. The name is copied out because it is needed after
    // that.
    if (auto self = weak.lock()) {
        packageListName = self->CampaignsInfoAssetName();
    } else {
        Platform::Log::Error(std::string(LogPrefix) +
                             "RequestPromoConfiguration on a delegate not held by a shared pointer");
        co_return;
    }

    Platform::Assets::AsyncOperationHandle<std::shared_ptr<TextAsset>> packageHandle =
        ZQAddressedAssets::LoadAssetAsync<TextAsset>(packageListName);
    Platform::Task<void> packageLoaded = packageHandle.WhenDone();
    co_await packageLoaded;

    // Stays empty when the load fails and when the text cannot be read. Neither case returns
    // early, so the closing steps after the loop still run.
    std::optional<PromoSystem::PackageFile> package;
    if (!Succeeded(packageHandle)) {
        Platform::Log::Error(std::string(LogPrefix) + "the package list " + packageListName +
                             " failed to load (" + FailureReason(packageHandle) + "); no campaign is loaded");
    } else {
        package = PromoSystem::CampaignContent::ReadPackageFile(packageHandle.Result()->Text());
        if (!package)
            Platform::Log::Error(std::string(LogPrefix) + "the package list " + packageListName +
                                 " cannot be read; no campaign is loaded");
    }

    if (package) {
        ResolveDataAccesses(*package);
        // Read before the loop, so all packages are judged against the same instant however long
        // the loads between them take.
        const std::int64_t now = PromoSystem::PromoManager::CurrentTimestamp();
        for (const PromoSystem::PromoPackageInfo& info : package->Packages) {
            if (now < info.DownloadDate && now >= info.ExpireDate) continue;

            // The per-asset callback does nothing because the results are read together from the
            // group once the wait is over.
            Platform::Assets::AsyncOperationHandle<std::vector<std::shared_ptr<TextAsset>>> group =
                ZQAddressedAssets::LoadAssetsAsync<TextAsset>(std::vector<std::string>{info.CampaignId},
                                                              [](const std::shared_ptr<TextAsset>&) {});
            Platform::Task<void> groupLoaded = group.WhenDone();
            co_await groupLoaded;

            // The delegate may have gone during the wait, so it is locked anew in each round. No
            // wait follows in the round, so the map can be used until its end. The early return
            // skips the release after the loop, which is why both handles are released here.
            auto self = weak.lock();
            if (!self) {
                Release(group);
                Release(packageHandle);
                co_return;
            }
            if (!Succeeded(group)) {
                Platform::Log::Error(std::string(LogPrefix) + "the offer configurations of campaign " +
                                     info.CampaignId + " failed to load (" + FailureReason(group) +
                                     "); the campaign is skipped");
                // A failed group is not recorded, so a later UnloadConfiguration of this id finds
                // no entry from it. A failed single asset differs: LoadAnyAsset keeps its entry.
                Release(group);
                continue;
            }

            std::vector<std::shared_ptr<PromoSystem::OfferConfig>> configs;
            // Missing assets and texts that give no configuration are left out; the rest still go
            // to the engine. Three assets with one unreadable give two configurations.
            for (const std::shared_ptr<TextAsset>& asset : group.Result()) {
                if (!asset) continue;
                if (auto config =
                        PromoSystem::CampaignContent::ReadOfferConfig(asset->Text(), ConfigAssetName(*asset)))
                    configs.push_back(std::move(config));
            }

            if (!self->addressedAssetReferences.contains(info.CampaignId)) {
                self->addressedAssetReferences.emplace(info.CampaignId, AddressedAssetReference(group));
            } else {
                // Held already: no reference is added, so this load is not kept either.
                Release(group);
            }

            // Caught here so that a campaign the engine rejects does not end the coroutine. Its
            // entry in the map stays until UnloadConfiguration.
            try {
                PromoSystem::PromoManager::LoadCampaign(configs);
            } catch (...) {
                Platform::Log::Error(std::string(LogPrefix) + "campaign " + info.CampaignId +
                                     " failed to load into the engine: " +
                                     Platform::Log::DescribeException(std::current_exception()));
            }
        }
    }

    Release(packageHandle);
    // Locked again because the pointer taken inside the loop ended with its round, and with no
    // package the loop never ran.
    auto self = weak.lock();
    if (!self) co_return;
    PromoSystem::PromoManager::ProcessFocusedOffersState();
    PromoSystem::PromoManager::UpdateCurrentTimestamp();
    PromoSystem::PromoManager::PublishQueuedEvents();
    // Set last, so code that sees the flag true knows that the three steps above have finished. If
    // one of them throws, the flag is not set.
    self->areConfigurationsLoaded = true;
}

// The name is taken by value because the coroutine can outlive the caller's string. The entry is
// recorded or its count raised before any wait, so a second request made during the load finds it
// and shares the handle.
Platform::Task<AssetPtr> AddressedDeliveryDelegate::LoadAnyAsset(std::string assetName) {
    OperationHandle handle;
    if (auto it = addressedAssetReferences.find(assetName); it != addressedAssetReferences.end()) {
        // Raised before the wait, so another user's unload cannot release the load meanwhile: 1
        // becomes 2 here, and that unload brings it back to 1.
        ++it->second.ReferenceCounter;
        handle = it->second.AssetHandle();
    } else {
        handle = ZQAddressedAssets::LoadAssetAsync<Platform::Assets::LoadedAsset>(assetName);
        addressedAssetReferences.emplace(assetName, AddressedAssetReference(handle));
    }
    // From here on only the handle is used: the delegate may be gone after the wait.
    auto operation = std::dynamic_pointer_cast<AsyncOperation<AssetPtr>>(handle.Operation());
    if (!operation) throw DeliveryLoadException(std::string(FailedToLoadMessage));
    if (handle.IsValid() && !handle.IsDone()) {
        Platform::Task<void> done = handle.WhenDone();
        co_await done;
    }
    if (!Succeeded(handle)) throw DeliveryLoadException(std::string(FailedToLoadMessage));
    co_return operation->Result();
}

void AddressedDeliveryDelegate::UnloadAsset(const std::string& assetName) {
    auto it = addressedAssetReferences.find(assetName);
    if (it == addressedAssetReferences.end()) return;
    // With two users the count falls from 2 to 1 and the asset stays; the next call brings it to 0
    // and goes on to the release.
    if (--it->second.ReferenceCounter > 0) return;
    // Copied before the erase, because AssetHandle returns a reference into the entry that the
    // erase destroys. Erasing first also means the map never lists a released handle.
    OperationHandle handle = it->second.AssetHandle();
    addressedAssetReferences.erase(it);
    Release(handle);
}

void AddressedDeliveryDelegate::LoadLayoutForOffer(const std::string& campaignName,
                                                   const std::string& offerName,
                                                   const std::string& layoutName,
                                                   PromoSystem::DisplayType displayType,
                                                   PromoSystem::LayoutLoadCompleted onLayoutLoadCompleted) {
    (void)campaignName;
    // The names are captured by value because the parameters are references that may be gone when
    // the layout arrives.
    std::function<void(const std::shared_ptr<Platform::Assets::NodeTemplate>&)> callback =
        [offerName, displayType, onLayoutLoadCompleted = std::move(onLayoutLoadCompleted)](
            const std::shared_ptr<Platform::Assets::NodeTemplate>& layout) {
            if (onLayoutLoadCompleted) onLayoutLoadCompleted(std::any(layout), offerName, displayType);
        };
    (void)CallWhenLoaded<Platform::Assets::NodeTemplate>(
        LoadAsset<Platform::Assets::NodeTemplate>(layoutName), std::move(callback));
}

void AddressedDeliveryDelegate::UnloadLayout(const std::string& campaignName, const std::string& layoutName) {
    (void)campaignName;
    // Counted by layout name alone, so two campaigns that use the same layout share one entry and
    // each must unload it.
    UnloadAsset(layoutName);
}

void AddressedDeliveryDelegate::UnloadConfiguration(const std::string& campaignName) {
    UnloadAsset(campaignName);
}

// The co_return is never reached, but it makes this a coroutine, so the exception is stored in the
// task and not thrown at the caller.
Platform::Task<void> AddressedDeliveryDelegate::ReportEmptyName() {
    throw DeliveryLoadException(std::string(EmptyAssetNameMessage));
    co_return;
}

Platform::Task<void> AddressedDeliveryDelegate::HandOver(Platform::Task<AssetPtr> load,
                                                         PromoSystem::GameAssetLoaded onLoaded) {
    // Declared outside the try block so that the callback for a successful load runs after it. An
    // exception from that callback then does not lead to a second call with an empty value.
    std::any value;
    try {
        AssetPtr asset = co_await load;
        if (const auto* text = dynamic_cast<const TextAsset*>(asset.get()))
            value = text->Text();
        else
            value = asset;
    } catch (...) {
        // The caller hears of the failure through the empty value; the
        // failure itself still reaches the unobserved-failure handler.
        if (onLoaded) onLoaded(std::any());
        throw;
    }
    if (onLoaded) onLoaded(value);
}

void AddressedDeliveryDelegate::LoadGameAsset(const std::string& assetBundleName,
                                              const std::string& assetName,
                                              PromoSystem::GameAssetLoaded callback) {
    (void)assetBundleName;
    if (assetName.empty()) {
        (void)ReportEmptyName();
        // Nothing was recorded for the empty name, so this request needs no matching unload.
        return;
    }
    (void)HandOver(LoadAnyAsset(assetName), std::move(callback));
}

void AddressedDeliveryDelegate::UnloadGameAsset(const std::string& assetBundleName,
                                                const std::string& assetName) {
    (void)assetBundleName;
    UnloadAsset(assetName);
}

}  // namespace Orvex::PromoSystemAddressedSupport

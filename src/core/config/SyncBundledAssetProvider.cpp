/*
 * Takes the first dependency result that is an asset bundle, loads the asset from it and reports
 * the outcome through the handle before returning.
 */
#include "core/config/SyncBundledAssetProvider.h"

#include <stdexcept>

namespace Orvex::Configuration {

using namespace Platform::Assets;

void SyncBundledAssetProvider::Provide(const ProvideHandle& handle) {
    std::shared_ptr<AssetBundle> bundle;
    for (const auto& result : handle.DependencyResults()) {
        bundle = std::dynamic_pointer_cast<AssetBundle>(result);
        if (bundle) break;
    }
    if (!bundle) {
        handle.Complete(
            nullptr, false,
            std::make_exception_ptr(std::runtime_error("Unable to load dependent bundle from location " +
                                                       handle.Location().ToString())));
        return;
    }
    // The type asked for by the handle wins; the location's own resource type serves only when
    // that is empty.
    std::string type = handle.Type().empty() ? handle.Location().ResourceType() : handle.Type();
    AssetPtr asset = bundle->LoadAsset(handle.Location().InternalId(), type);
    handle.Complete(asset, asset != nullptr);
}

}  // namespace Orvex::Configuration

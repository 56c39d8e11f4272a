#pragma once

#include <string>

#include "platform/assets/ResourceManager.h"

namespace Orvex::Configuration {

// Produces an asset at once, inside the Provide call, from the loaded bundle
// among its location's dependency results (by the location's internal id).
// Fails with "Unable to load dependent bundle from location <location>" when
// no bundle is loaded, and without a message when the bundle holds nothing
// of that name and type. Bundles hold no sub-assets, so array and list result
// types are not asked of it.
class SyncBundledAssetProvider final : public Platform::Assets::IResourceProvider {
public:
    static constexpr const char* Id = "Orvex.Configuration.SyncBundledAssetProvider";

    [[nodiscard]] std::string ProviderId() const override { return Id; }
    void Provide(const Platform::Assets::ProvideHandle& handle) override;
};

}  // namespace Orvex::Configuration

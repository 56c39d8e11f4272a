#pragma once

#include <string>
#include <vector>

#include "core/runtime/SingletonComponent.h"
#include "platform/tasks/Task.h"

namespace Corvalis::Configuration {

// Loads the data assets of its asset list at start-up, so that they are in
// memory when the fixed-item accessors of the data-asset collections run.
// A persistent one-instance component; main thread.
class AssetLoader final : public Orvex::Core::SingletonComponent<AssetLoader> {
public:
    // The asset-addressing keys of the data assets to load, in order.
    void SetAssetList(std::vector<std::string> keys) { assetList = std::move(keys); }
    [[nodiscard]] const std::vector<std::string>& AssetList() const noexcept { return assetList; }

    // Starts the load of every asset of the list through the content layer
    // (ZQAddressedAssets), all at once, and completes when all have loaded;
    // an empty list completes at once. A loaded text that is a data-asset
    // collection document is added to the data-asset registry. The first
    // failed load in list order fails the task with its failure. Loaded
    // assets stay loaded: no handle is kept for release. The list is read
    // when the call starts; the loader may be destroyed while it runs.
    [[nodiscard]] Platform::Task<void> InitializeAsync();

private:
    std::vector<std::string> assetList;
};

}  // namespace Corvalis::Configuration

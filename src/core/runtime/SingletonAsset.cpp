/*
 * Keeps the latest asset of each run-time type and rebuilds the list, so a replaced asset leaves
 * it.
 */
#include "core/runtime/SingletonAsset.h"

namespace Orvex::Core {

void SingletonAssetDebugger::SetSingleton(Platform::Asset* asset) {
    if (asset == nullptr) return;
    instances_[std::type_index(typeid(*asset))] = Platform::Handle<Platform::Asset>(asset);
    singletonAssets_.clear();
    for (const auto& [type, handle] : instances_) singletonAssets_.push_back(handle);
}

}  // namespace Orvex::Core

/*
 * Starts one load per listed key, then awaits them in list order and hands each result to the
 * data-asset registry if it is a collection document. One failure does not stop the remaining
 * results from being registered.
 */
#include "tables/AssetLoader.h"

#include <exception>
#include <memory>
#include <utility>

#include "core/environment/ZQAddressedAssets.h"
#include "platform/assets/AssetTypes.h"
#include "platform/assets/DataAssetRegistry.h"

namespace Corvalis::Configuration {

namespace {

using Platform::Assets::LoadedAsset;

// The cast yields null both for an empty pointer and for an asset that is not text, so such
// results are skipped without an error.
void Offer(const std::shared_ptr<LoadedAsset>& asset, const std::string& key) {
    auto* text = dynamic_cast<Platform::Assets::TextAsset*>(asset.get());
    if (text == nullptr || !Platform::Assets::DataAssetRegistry::IsCollectionDocument(text->Text())) return;
    Platform::Assets::DataAssetRegistry::AddCollectionText(text->Text(), key);
}

// Loads every key at once and waits for all of them, in order, so that no
// failure is left unobserved; then fails with the first failure.
Platform::Task<void> LoadAll(std::vector<std::string> keys) {
    std::vector<Platform::Task<std::shared_ptr<LoadedAsset>>> loads;
    loads.reserve(keys.size());
    for (const std::string& key : keys) {
        loads.push_back(
            Orvex::AddressedAssets::ZQAddressedAssets::LoadAssetAsync<LoadedAsset>(key).GetTask());
    }
    std::exception_ptr firstFailure;
    for (std::size_t index = 0; index < loads.size(); ++index) {
        Platform::Task<std::shared_ptr<LoadedAsset>>& load = loads[index];
        try {
            // Registration sits inside the try as well, so an exception from it counts as this
            // key's failure. With keys A, B, C where B and C fail, A is still registered and B's
            // exception is rethrown after C was awaited.
            std::shared_ptr<LoadedAsset> asset = co_await load;
            Offer(asset, keys[index]);
        } catch (...) {
            if (!firstFailure) firstFailure = std::current_exception();
        }
    }
    if (firstFailure) std::rethrow_exception(firstFailure);
}

}  // namespace

// The list is passed by value, so the coroutine owns its copy.
Platform::Task<void> AssetLoader::InitializeAsync() { return LoadAll(assetList); }

}  // namespace Corvalis::Configuration

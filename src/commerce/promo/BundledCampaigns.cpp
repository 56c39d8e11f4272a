/*
 * Turns the campaign folder of a content root into addressable text assets. Assets walks the
 * folder two levels deep and gives each JSON file its keys and absolute path; Catalog wraps that
 * list into resource locations for the text provider. Nothing is cached, so each call reads the
 * disk again.
 */
#include "commerce/promo/BundledCampaigns.h"

#include <algorithm>

#include "core/environment/TextAssetProvider.h"
#include "platform/assets/AssetTypes.h"
#include "platform/assets/ResourceLocation.h"

namespace Corvalis::Promo {

namespace {

namespace fs = std::filesystem;

// Directory iteration has no specified order, so the entries are sorted by file name to make the
// result repeatable. A folder that can't be opened sets the error code instead of throwing and
// yields an empty list.
std::vector<fs::directory_entry> SortedEntries(const fs::path& folder) {
    std::vector<fs::directory_entry> entries;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) entries.push_back(entry);
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
    return entries;
}

bool IsJsonFile(const fs::directory_entry& entry) {
    return entry.is_regular_file() && entry.path().extension() == ".json";
}

}  // namespace

std::vector<BundledCampaigns::Asset> BundledCampaigns::Assets(const fs::path& contentRoot) {
    std::vector<Asset> assets;
    const fs::path folder = contentRoot / Folder;
    for (const auto& entry : SortedEntries(folder)) {
        if (IsJsonFile(entry)) {
            // A top-level file gets one key: "CampaignsInfo.json" becomes "CampaignsInfo".
            assets.push_back({{entry.path().stem().string()}, fs::absolute(entry.path())});
        } else if (entry.is_directory()) {
            // The full folder name is used, not its stem, so an id containing a dot stays whole.
            const std::string campaignId = entry.path().filename().string();
            for (const auto& offer : SortedEntries(entry.path())) {
                if (!IsJsonFile(offer)) continue;
                // The campaign id gathers the campaign's offers; the second key names the file alone.
                assets.push_back({{campaignId, campaignId + "/" + offer.path().stem().string()},
                                  fs::absolute(offer.path())});
            }
        }
    }
    return assets;
}

std::shared_ptr<Platform::Assets::ContentCatalogData> BundledCampaigns::Catalog(const fs::path& contentRoot) {
    auto catalog = std::make_shared<Platform::Assets::ContentCatalogData>();
    catalog->SetLocatorId("bundled_campaigns");
    for (Asset& asset : Assets(contentRoot)) {
        const std::string file = asset.file.string();
        // For an offer the front key is the campaign id, so the offers of one campaign share a
        // primary key and differ by file.
        catalog->AddEntry(asset.keys,
                          std::make_shared<Platform::Assets::ResourceLocation>(
                              asset.keys.front(), file, Orvex::AddressedAssets::TextAssetProvider::Id,
                              Platform::Assets::TextAsset::TypeName));
    }
    return catalog;
}

}  // namespace Corvalis::Promo

#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Platform::Assets {
class ContentCatalogData;
}

namespace Corvalis::Promo {

// The promotion content a build ships, under <content root>/Campaigns: the
// package list "CampaignsInfo.json", one folder per campaign id holding its
// offer configurations (one file each), and the game's assets beside them
// ("CorvaLayoutDelegateDisplayTypes.json"). Addressed as the campaign
// delivery asks: the package list and each asset by its file name without
// extension, each offer configuration under its campaign id.
class BundledCampaigns {
public:
    static constexpr const char* Folder = "Campaigns";

    // One text asset: its addressing keys (the first is its primary key) and its file.
    struct Asset {
        std::vector<std::string> keys;
        std::filesystem::path file;
    };

    BundledCampaigns() = delete;

    // The text assets under the content root, in a fixed order (folders and
    // files by name); none when the root has no campaigns. Only ".json"
    // files count; nested folders below a campaign are not read.
    [[nodiscard]] static std::vector<Asset> Assets(const std::filesystem::path& contentRoot);
    // The same as a content catalog of text assets read from their files
    // (absolute paths), for the asset system's text provider.
    [[nodiscard]] static std::shared_ptr<Platform::Assets::ContentCatalogData> Catalog(
        const std::filesystem::path& contentRoot);
};

}  // namespace Corvalis::Promo

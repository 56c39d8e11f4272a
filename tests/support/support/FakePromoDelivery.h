#pragma once

#include <any>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/assets/AssetTypes.h"
#include "promo/engine/PromoDelegates.h"

namespace CorvaTest {

// The promotion engine's delivery hook played by the test. Configurations
// count as loaded at once. Layout and game-asset loads are recorded and
// answered at once, held until the test answers them, or never answered;
// unloads are recorded. Offers named in heldBack are not made ready when they
// activate. Main thread only.
struct FakePromoDelivery : Orvex::PromoSystem::DeliveryDelegate {
    enum class Answer { AtOnce, Held, Never };

    struct LayoutRequest {
        std::string campaign, offerName, layoutName;
        Orvex::PromoSystem::DisplayType type;
        // Null once answered.
        Orvex::PromoSystem::LayoutLoadCompleted done;
    };
    struct AssetRequest {
        std::string bundle, name;
        Orvex::PromoSystem::GameAssetLoaded callback;
    };

    // A layout is answered with layoutFor(layout name) when set, otherwise
    // with the entry of `layouts` (an empty value for a name it lacks).
    Answer layoutAnswer = Answer::AtOnce;
    std::map<std::string, std::shared_ptr<Platform::Assets::NodeTemplate>> layouts;
    std::function<std::any(const std::string& layoutName)> layoutFor;
    std::vector<LayoutRequest> layoutRequests;
    std::set<std::string> heldBack;

    // An asset answered at once gets nextAsset (empty: a failed load).
    Answer assetAnswer = Answer::AtOnce;
    std::any nextAsset;
    std::vector<AssetRequest> assetRequests;

    std::vector<std::string> unloadedLayouts;
    std::vector<std::string> unloadedConfigurations;
    // "bundle/name".
    std::vector<std::string> unloadedAssets;

    void RequestPromoConfiguration() override { areConfigurationsLoaded = true; }
    void RequestVisualAssets(const Orvex::PromoSystem::OfferConfig& config) override {
        if (heldBack.count(config.offerName) == 0) DeliveryDelegate::RequestVisualAssets(config);
    }
    void LoadLayoutForOffer(const std::string& campaign, const std::string& offerName,
                            const std::string& layoutName, Orvex::PromoSystem::DisplayType type,
                            Orvex::PromoSystem::LayoutLoadCompleted done) override {
        layoutRequests.push_back({campaign, offerName, layoutName, type, std::move(done)});
        if (layoutAnswer == Answer::AtOnce) CompleteLayout(layoutRequests.size() - 1);
    }
    void UnloadLayout(const std::string&, const std::string& layoutName) override {
        unloadedLayouts.push_back(layoutName);
    }
    void UnloadConfiguration(const std::string& campaign) override {
        unloadedConfigurations.push_back(campaign);
    }
    void LoadGameAsset(const std::string& bundle, const std::string& name,
                       Orvex::PromoSystem::GameAssetLoaded callback) override {
        assetRequests.push_back({bundle, name, callback});
        if (assetAnswer == Answer::AtOnce) callback(nextAsset);
    }
    void UnloadGameAsset(const std::string& bundle, const std::string& name) override {
        unloadedAssets.push_back(bundle + "/" + name);
    }

    // Answers layout request `index` unless it was answered already.
    void CompleteLayout(std::size_t index) {
        LayoutRequest& request = layoutRequests.at(index);
        if (!request.done) return;
        // Copies: the callback may add requests, which can move the list.
        auto done = std::exchange(request.done, nullptr);
        const std::string offerName = request.offerName;
        const Orvex::PromoSystem::DisplayType type = request.type;
        done(LayoutNamed(request.layoutName), offerName, type);
    }
    // Answers every layout request not answered yet, oldest first; requests
    // the answers make wait for the next call.
    void CompleteLayouts() {
        const std::size_t count = layoutRequests.size();
        for (std::size_t i = 0; i < count; ++i) CompleteLayout(i);
    }
    // Answers asset request `index` (an empty value: a failed load).
    void AnswerAsset(std::size_t index, const std::any& asset) {
        Orvex::PromoSystem::GameAssetLoaded callback = assetRequests.at(index).callback;
        callback(asset);
    }

    // The offer names of the layout requests, in request order.
    [[nodiscard]] std::vector<std::string> RequestedOffers() const {
        std::vector<std::string> names;
        for (const LayoutRequest& request : layoutRequests) names.push_back(request.offerName);
        return names;
    }

private:
    [[nodiscard]] std::any LayoutNamed(const std::string& layoutName) const {
        if (layoutFor) return layoutFor(layoutName);
        auto it = layouts.find(layoutName);
        return it != layouts.end() ? std::any(it->second) : std::any();
    }
};

}  // namespace CorvaTest

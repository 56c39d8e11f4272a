#pragma once

#include <memory>
#include <string>
#include <vector>

#include "match/results/RewardsSeams.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Platform {
class GameObject;
}
namespace Platform::Assets {
class ContentCatalogData;
}

// Headless stand-ins of the reward screens' pieces that later subsystems
// bring: the reward-card display template and the earned-cards animation
// with the rewards window's template that carries it.
namespace Corvalis::Headless {

// The reward-card display template under the key the bundled
// RewardCardDisplayReference names ("RewardCardSpriteDisplay"): a node with
// a plain RewardCardDisplay. Registers the template once per process and
// gives the catalog that addresses it; InstallRewardCardDisplayTemplate also
// initialises the asset system when needed and installs the catalog in it.
// Main thread, with an engine running.
[[nodiscard]] std::shared_ptr<Platform::Assets::ContentCatalogData> RewardCardDisplayCatalog();
void InstallRewardCardDisplayTemplate();

// The earned-cards animation without animations: Initialize hides every
// display; each tap reveals the next display, and the tap after the last
// reveal closes the top window of the rewards window entry's layer (once).
class HeadlessRewardCardEarnedAnimationController final : public Platform::Component,
                                                          public Match::IRewardCardEarnedAnimationController {
public:
    void Initialize(std::vector<Platform::Handle<Platform::GameObject>> cardDisplays,
                    std::vector<Orvex::Gacha::RewardCardData> cardsData) override;
    void ScreenTap() override;

    [[nodiscard]] std::size_t CardCount() const noexcept { return cards.size(); }
    [[nodiscard]] std::size_t RevealedCount() const noexcept { return revealed; }
    [[nodiscard]] bool HasExited() const noexcept { return exited; }

private:
    std::vector<Platform::Handle<Platform::GameObject>> displays;
    std::vector<Orvex::Gacha::RewardCardData> cards;
    std::size_t revealed = 0;
    bool exited = false;
};

// Fills a rewards window's root node: canvas, canvas group, the window, the
// headless animation controller, the full-screen button ("Button") and the
// cards' holder ("Cards").
void AddRewardsWindow(Platform::GameObject& root);

}  // namespace Corvalis::Headless

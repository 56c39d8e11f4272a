/*
 * Supplies the reward screens with a card node that has no art and a window that taps move along
 * without animation. InstallRewardCardDisplayTemplate puts the catalog for the card node into the
 * asset system, while AddRewardsWindow assembles the window and wires its controller in. The
 * controller keeps handles to the displays it gets in Initialize, and its ScreenTap calls then
 * drive a small state machine that ends by asking the rewards window's registry entry to exit.
 */
#include "app/headless/HeadlessRewards.h"

#include <mutex>
#include <utility>

#include "core/environment/ZQAddressedAssets.h"
#include "match/results/RewardsWindow.h"
#include "platform/assets/AssetTypes.h"
#include "platform/assets/Providers.h"
#include "platform/assets/ResourceLocation.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "windowscore/Window.h"

namespace Corvalis::Headless {

namespace {

constexpr const char* DisplayKey = "RewardCardSpriteDisplay";
constexpr const char* DisplayTemplateName = "HeadlessRewards.RewardCardSpriteDisplay";

Platform::GameObject* AddChild(Platform::GameObject& parent, std::string name) {
    Platform::GameObject* child = Platform::GameObject::Create(std::move(name));
    child->SetParent(&parent);
    return child;
}

}  // namespace

std::shared_ptr<Platform::Assets::ContentCatalogData> RewardCardDisplayCatalog() {
    using Platform::Assets::NodeTemplate;
    using Platform::Assets::NodeTemplateProvider;
    using Platform::Assets::ResourceLocation;
    static std::once_flag once;
    // Registration is process-wide, whereas a new catalog is made on each call, so only the
    // registration sits behind the flag.
    std::call_once(once, [] {
        Platform::Assets::NodeTemplates::Register(DisplayTemplateName, [](Platform::GameObject* parent) {
            Platform::GameObject* root = Platform::GameObject::Create(DisplayKey);
            root->SetParent(parent);
            root->AddComponent<Orvex::Gacha::RewardCardDisplay>();
            return root;
        });
    });
    auto catalog = std::make_shared<Platform::Assets::ContentCatalogData>();
    // This location must carry the name registered above, or the key would not lead to the
    // template.
    catalog->AddEntry({DisplayKey},
                      std::make_shared<ResourceLocation>(DisplayKey, DisplayTemplateName,
                                                         NodeTemplateProvider::Id, NodeTemplate::TypeName));
    return catalog;
}

void InstallRewardCardDisplayTemplate() {
    auto& assets = Orvex::AddressedAssets::ZQAddressedAssets::System();
    // Initialisation comes before the catalog is added. Both handles are released at once because
    // nothing here reads their results.
    if (!assets.IsInitialized()) assets.Release(assets.InitializeAsync());
    assets.Release(assets.InitializeCatalog(RewardCardDisplayCatalog()));
}

void HeadlessRewardCardEarnedAnimationController::Initialize(
    std::vector<Platform::Handle<Platform::GameObject>> cardDisplays,
    std::vector<Orvex::Gacha::RewardCardData> cardsData) {
    displays = std::move(cardDisplays);
    cards = std::move(cardsData);
    revealed = 0;
    exited = false;
    // A handle that yields null is skipped but keeps its place, so it still uses up one tap.
    for (const auto& display : displays) {
        if (Platform::GameObject* node = display.Get()) node->SetActive(false);
    }
}

// With two displays, the first two taps raise revealed to 1 and 2, the third finds 2 < 2 false and
// exits, and later taps return at once. With no displays the first tap exits.
void HeadlessRewardCardEarnedAnimationController::ScreenTap() {
    if (exited) return;
    if (revealed < displays.size()) {
        if (Platform::GameObject* node = displays[revealed].Get()) node->SetActive(true);
        ++revealed;
        return;
    }
    // Set before the exit is requested, so a tap that arrives while the window closes cannot
    // request it again.
    exited = true;
    // A failure reaches the unobserved-task handler.
    if (UI::Window* entry = UI::Window::RewardsWindow()) static_cast<void>(entry->ExitTopAsync());
}

void AddRewardsWindow(Platform::GameObject& root) {
    root.AddComponent<Platform::Canvas>();
    root.AddComponent<Platform::CanvasGroup>();
    auto* controller = root.AddComponent<HeadlessRewardCardEarnedAnimationController>();
    auto* window = root.AddComponent<Match::RewardsWindow>();
    window->animationController = controller;
    window->button = AddChild(root, "Button")->AddComponent<Platform::Button>();
    window->cardsHolder = AddChild(root, "Cards");
}

}  // namespace Corvalis::Headless

/*
 * Builds the level-up and profile windows as node trees in code and registers the two builders
 * under their ids. Each builder gets a root, puts the window component on it, then adds child
 * nodes and stores their components in the handles of the window and its panels. Both rely on
 * BuildCardViews for the insides of a reward card. No profile data is written here. The one piece
 * of run-time logic is an animator state behaviour that reveals the collect button.
 */
#include "windows/profile/ProfileWindowTemplates.h"

#include <memory>

#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "rewards/rewardcards/RewardCardTags.h"
#include "ui/UIType.h"
#include "windows/profile/LevelUpWindow.h"
#include "windows/profile/ProfileWindow.h"
#include "windows/profile/XPBar.h"
#include "windowscore/GameWindowTemplates.h"
#include "windowscore/OpenWindowOnClick.h"
#include "windowscore/Window.h"
#include "windowscore/WindowTemplateParts.h"

namespace Corvalis::UI {

namespace {

using Platform::GameObject;
using Platform::Prefab;
using Templates = ProfileWindowTemplates;

// The "LevelUp_ShowButton" state's part of the animation: the collect
// button appears.
class ShowCollectButtonBehaviour final : public Platform::StateMachineBehaviour {
public:
    // The animator sits on the "Animation" child and LevelUpDisplay on the root above it, so the
    // search climbs the parents, beginning with the animator's own node. Without a display or a
    // button, entering the state changes nothing.
    void OnStateEnter(Platform::Animator& animator, const Platform::AnimatorStateInfo&, int) override {
        GameObject* node = animator.GetGameObject();
        while (node != nullptr && node->GetComponent<LevelUpDisplay>() == nullptr) node = node->Parent();
        if (node == nullptr) return;
        if (Platform::Button* button = node->GetComponent<LevelUpDisplay>()->collectRewardButton.Get())
            button->GetGameObject()->SetActive(true);
    }
};

// An inactive node is switched off right after its creation, so whatever the caller adds to it
// lands on an inactive node.
GameObject* Child(GameObject& parent, const char* name, bool active = true) {
    GameObject* node = Prefab::CreateChild(parent, name);
    if (!active) node->SetActive(false);
    return node;
}

using WindowTemplateParts::AddText;
using WindowTemplateParts::AddWindow;

using WindowTemplateParts::AddButton;

// The card texts and pictures, and its own animator entering "Play" on
// its trigger.
template <class T>
void BuildCardViews(GameObject& root, T& display) {
    // T needs just the four members assigned in this function, so two different display classes
    // can share it.
    display.packNameText = AddText(root, "Name");
    display.amountText = AddText(root, "Amount");
    display.iconImage = Child(root, "Icon")->template AddComponent<Platform::Image>();
    GameObject* card = Child(root, "Card");
    auto* animator = card->AddComponent<Platform::Animator>();
    animator->AddState("Hidden");
    animator->AddState("Play");
    animator->AddTransition("", "Play", Orvex::Corvalis::RewardCard::RewardCardDisplayBase::PlayTrigger);
    // The display is given these hooks, which in turn hold the animator. Both sit on the "Card"
    // child, not on the display's own node.
    auto* hooks = card->AddComponent<Orvex::Corvalis::RewardCard::RewardCardAnimator>();
    hooks->animator = animator;
    display.rewardCardAnimator = hooks;
}

GameObject* BuildLevelUpCard(GameObject* parent) {
    GameObject* root = GameObject::Create("RewardCard");
    // Switched off before it gets a parent or a component, so the display is added to an inactive
    // node.
    root->SetActive(false);
    root->SetParent(parent);
    auto* display = root->AddComponent<LevelUpRewardDisplay>();
    BuildCardViews(*root, *display);
    return root;
}

void BuildLevelUpWindow(GameObject& root) {
    auto* window = AddWindow<LevelUpWindow>(root);
    auto* display = root.AddComponent<LevelUpDisplay>();
    window->levelUpDisplay = display;
    // While this node is inactive nothing below it shows: the level texts, the cards and the
    // button all wait for it to be switched on.
    GameObject* animated = Child(root, "Animation", false);
    auto* animator = animated->AddComponent<Platform::Animator>();
    animator->SetRuntimeAnimatorController("LevelUp");
    animator->AddState("LevelUp_Intro");
    animator->AddState("LevelUp_ShowButton", {std::make_shared<ShowCollectButtonBehaviour>()});
    animator->AddState("LevelUp_Exit", {std::make_shared<LevelUpOutroAnimationBehaviour>()});
    animator->AddState("LevelUp_Closed");
    animator->AddTransition("LevelUp_Intro", "LevelUp_ShowButton", LevelUpDisplay::ShowButtonTrigger);
    animator->AddTransition("", "LevelUp_Exit", LevelUpDisplay::ExitTrigger);
    // No trigger is named, so time alone ends the exit state, after ExitSeconds (0.5 seconds).
    animator->AddTransition("LevelUp_Exit", "LevelUp_Closed", "", Templates::ExitSeconds);
    animator->Play("LevelUp_Intro");
    animated->AddComponent<LevelUpSoundPlayer>();
    display->animator = animator;
    display->levelText = AddText(*animated, "Level");
    display->levelInfoText = AddText(*animated, "LevelInfo");
    GameObject* cards = Child(*animated, "Cards");
    cards->AddComponent<Platform::HorizontalLayoutGroup>();
    display->container = cards;
    // Starts hidden; ShowCollectButtonBehaviour finds it through this handle and switches it on.
    display->collectRewardButton = AddButton(*animated, "CollectButton", false);
    // The template has its own inactive parent beside "Animation", so it is not among the children
    // that the layout group under "Cards" arranges.
    GameObject* templates = Child(root, "Templates", false);
    GameObject* card = Prefab::Build(Templates::CardTemplateKey, &BuildLevelUpCard, templates);
    display->levelRewardTemplate = card->GetComponent<LevelUpRewardDisplay>();
}

// Gives each panel its own child node and hands the finished panel to the window. The texts and
// pictures stay unfilled here; the panels' Setup methods take the profile that fills them.
void BuildProfileWindow(GameObject& root) {
    auto* window = AddWindow<ProfileWindow>(root);
    // Back to the main menu, which keeps its instance.
    GameObject* back = Child(root, Templates::BackButtonName);
    back->AddComponent<Platform::Image>();
    back->AddComponent<OpenWindowOnClick>()->window = Window::MainMenu();
    GameObject* avatarNode = Child(root, "Avatar");
    auto* avatar = avatarNode->AddComponent<PlayerProfileAvatarPanel>();
    avatar->usernameText = AddText(*avatarNode, "Username");
    avatar->profileImage = Child(*avatarNode, "Picture")->AddComponent<Platform::Image>();
    avatar->countryFlag = Child(*avatarNode, "Flag")->AddComponent<Platform::Image>();
    window->avatarPanel = avatar;
    GameObject* statsNode = Child(root, "Stats");
    auto* stats = statsNode->AddComponent<PlayerProfileStatsPanel>();
    stats->totalMatchesText = AddText(*statsNode, "TotalMatches");
    stats->totalPointsText = AddText(*statsNode, "TotalPoints");
    stats->longestWinStreakText = AddText(*statsNode, "LongestWinStreak");
    stats->totalWinsText = AddText(*statsNode, "TotalWins");
    stats->totalLostText = AddText(*statsNode, "TotalLost");
    stats->highestTierText = AddText(*statsNode, "HighestTier");
    window->statsPanel = stats;
    GameObject* levelNode = Child(root, "Level");
    auto* level = levelNode->AddComponent<PlayerProfileLevelPanel>();
    // Not the same text as the bar's currentLevelText below: this one takes the label with the
    // level, the bar's takes the bare number.
    level->levelText = AddText(*levelNode, "LevelText");
    GameObject* barNode = Child(*levelNode, "XPBar");
    // The bar needs a node of its own because XPBar uses the node it sits on as the host of its
    // fill tween.
    auto* bar = barNode->AddComponent<XPBar>();
    bar->currentLevelText = AddText(*barNode, "CurrentLevel");
    bar->currentXPProgression = AddText(*barNode, "CurrentXP");
    bar->levelingXPProgression = AddText(*barNode, "NextLevelXP");
    bar->xpSlider = Child(*barNode, "Slider")->AddComponent<Platform::Slider>();
    level->xpBar = bar;
    GameObject* row = Child(*levelNode, "Rewards");
    level->layoutGroup = row->AddComponent<Platform::HorizontalLayoutGroup>();
    // The displays share the name "Reward", so their order in rewardDisplays, the same as their
    // order in the row, is what tells them apart. With a count of 3 the indexes are 0 to 2, and a
    // fourth card has no display.
    for (int i = 0; i < Templates::RewardDisplayCount; ++i) {
        GameObject* cardNode = Child(*row, "Reward", false);
        auto* card = cardNode->AddComponent<PlayerProfileRewardDisplay>();
        BuildCardViews(*cardNode, *card);
        level->rewardDisplays.emplace_back(card);
    }
    window->levelPanel = level;
}

}  // namespace

// The UIType calls are made for their side effect, making the classes known, and their results are
// dropped. The templates are passed as function addresses, so the builders must keep taking just
// the root.
void ProfileWindowTemplates::Register() {
    (void)Orvex::UI::UIType::Of<LevelUpWindow>();
    (void)Orvex::UI::UIType::Of<ProfileWindow>();
    GameWindowTemplates::RegisterTemplate(LevelUpId, &BuildLevelUpWindow);
    GameWindowTemplates::RegisterTemplate(ProfileId, &BuildProfileWindow);
}

}  // namespace Corvalis::UI

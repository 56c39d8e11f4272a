#include "windows/match/MenuAndResultTemplates.h"

#include <vector>

#include "characters/CorvaAvatar.h"
#include "characters/view/CharacterView.h"
#include "match/hud/SpeechBubble.h"
#include "match/results/MatchResultsGachaPanel.h"
#include "match/results/ResultWindowAvatarController.h"
#include "match/results/ResultsScreenBackOnClick.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/graphics/Effects.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ShineEffect.h"
#include "rewards/screens/CardPackScreenTemplates.h"
#include "rewards/screens/GachaSlotView.h"
#include "ui/UIType.h"
#include "windows/match/MainMenuWindow.h"
#include "windows/match/MatchResultWindow.h"
#include "windows/profile/ProfileDisplay.h"
#include "windowscore/GameWindowTemplates.h"
#include "windowscore/OpenWindowOnClick.h"
#include "windowscore/ShinyButton.h"
#include "windowscore/Window.h"
#include "windowscore/WindowTemplateParts.h"

namespace Corvalis::UI {

namespace {

using Platform::GameObject;
using Platform::Prefab;
using Templates = MenuAndResultTemplates;
using WindowTemplateParts::AddButton;
using WindowTemplateParts::AddText;

GameObject* Child(GameObject& parent, const char* name) { return Prefab::CreateChild(parent, name); }

// A character view named "Avatar" under `parent` with its avatar provider P
// and the node its model goes under.
template <class P>
Characters::CharacterView* AddCharacterView(GameObject& parent) {
    GameObject* node = Child(parent, "Avatar");
    auto* provider = node->AddComponent<P>();
    auto* view = node->AddComponent<Characters::CharacterView>();
    view->avatarProvider = provider;
    view->modelParent = Child(*node, "ModelParent");
    return view;
}

// The part the layers above add to the main menu (none when unset).
Templates::MainMenuPart mainMenuPart = nullptr;

void BuildMainMenuTemplate(GameObject& root) {
    auto* window = WindowTemplateParts::AddWindow<MainMenuWindow>(root);
    window->characterView = AddCharacterView<Characters::LocalPlayerAvatarProvider>(root);
    window->popupPromotionComponent = Child(root, "PopupPromotions");
    GameObject* play = Child(root, "PlayButton");
    play->AddComponent<Platform::Image>();
    auto* playButton = play->AddComponent<TransitionToStateButtonOnClick>();
    playButton->toStateString = Templates::TierSelectorStateName;
    auto* shiny = play->AddComponent<ShinyButton>();
    shiny->button = playButton;
    shiny->uiShiny = play->AddComponent<Platform::ShineEffect>();
    window->playButton = shiny;
    GameObject* characters = Child(root, "CharactersButton");
    characters->SetTag(Templates::CharactersButtonTag);
    characters->AddComponent<Platform::Image>();
    characters->AddComponent<OpenCharactersWindowOnClick>()->window = Window::Characters();
    GameObject* row = CardPackScreenTemplates::BuildSlotRow(root);
    window->gachaSlots = row->GetComponent<GachaSlotsView>();
    const std::vector<GameObject*> slots = row->Children();
    if (!slots.empty()) slots.front()->SetTag(Templates::FirstPackSlotTag);
    if (mainMenuPart != nullptr) mainMenuPart(root);
}

Platform::Graphics::ParticleSystem* AddParticles(GameObject& parent, const char* name) {
    return Child(parent, name)->AddComponent<Platform::Graphics::ParticleSystem>();
}

template <class P>
Match::ResultWindowAvatarController* AddAvatar(GameObject& parent, const char* name) {
    GameObject* node = Child(parent, name);
    auto* avatar = node->AddComponent<Match::ResultWindowAvatarController>();
    avatar->characterView = AddCharacterView<P>(*node);
    GameObject* headerRoot = Child(*node, "HeaderRoot");
    avatar->headerRoot = headerRoot;
    avatar->header = Platform::Handle<Platform::ITextComponent>(AddText(*headerRoot, "Header"));
    GameObject* profileNode = Child(*node, "Profile");
    auto* profile = profileNode->AddComponent<ProfileDisplay>();
    profile->levelText = AddText(*profileNode, "Level");
    profile->username = AddText(*profileNode, "Username");
    avatar->profile = Platform::Handle<Match::IProfileDisplay>(profile);
    avatar->winParticleSystem = AddParticles(*node, "WinParticles");
    return avatar;
}

void BuildMatchResult(GameObject& root) {
    auto* window = WindowTemplateParts::AddWindow<MatchResultWindow>(root);
    window->localAvatar = AddAvatar<Characters::LocalPlayerAvatarProvider>(root, "LocalAvatar");
    window->opponentAvatar = AddAvatar<Characters::OpponentPlayerAvatarProvider>(root, "OpponentAvatar");
    window->scoreText = AddText(root, "Score");
    window->xpText = AddText(root, "XP");
    window->tierName = AddText(root, "TierName");
    window->coinText = AddText(root, "Coins");
    GameObject* prizeRoad = Child(root, "PrizeRoadPoints");
    window->prizeRoadPointsPanel = prizeRoad;
    window->prizeRoadPointsText = AddText(*prizeRoad, "Points");
    window->localPlayerConfetti = AddParticles(root, "LocalConfetti");
    window->opponentPlayerConfetti = AddParticles(root, "OpponentConfetti");
    window->rematchButton = AddButton(root, "RematchButton");
    GameObject* home = Child(root, "HomeButton");
    home->SetTag(Templates::ResultHomeButtonTag);
    window->homeButton = home->AddComponent<Match::ResultsScreenBackOnClick>();
    window->coinsButton = AddButton(root, "CoinsButton");
    window->gemsButton = AddButton(root, "GemsButton");
    GameObject* packs = Child(root, "GachaPanel");
    packs->SetTag(Templates::ResultPackPanelTag);
    packs->AddComponent<Platform::Animator>();
    packs->AddComponent<Platform::Image>();
    window->matchResultsGachaPanel = packs->AddComponent<Match::MatchResultsGachaPanel>();
    GameObject* bubble = Child(root, "RematchDeclinedBubble");
    bubble->AddComponent<Platform::Animator>();
    window->rematchDeclinedBubble = bubble->AddComponent<Match::SpeechBubble>();
}

}  // namespace

void MenuAndResultTemplates::SetMainMenuPart(MainMenuPart part) noexcept { mainMenuPart = part; }

void MenuAndResultTemplates::BuildMainMenu(GameObject& root) { BuildMainMenuTemplate(root); }

void MenuAndResultTemplates::Register() {
    (void)Orvex::UI::UIType::Of<MainMenuWindow>();
    (void)Orvex::UI::UIType::Of<MatchResultWindow>();
    CardPackScreenTemplates::Register();
    GameWindowTemplates::RegisterTemplate(MainMenuId, &BuildMainMenuTemplate);
    GameWindowTemplates::RegisterTemplate(MatchResultId, &BuildMatchResult);
}

}  // namespace Corvalis::UI

/*
 * Builds the tier selector's object trees in code: one builder makes a tier card, the other the
 * window with its carousel, and Register hands both to the template registries. Each builder
 * creates child objects first and then stores pointers to them in the fields of the component that
 * drives them. The window's carousel needs a finished card as its item prefab, so the window
 * builder loads the card template, and the card id has to be registered before a window is built.
 */
#include "windows/match/TierSelectorTemplates.h"

#include <string>

#include "platform/animation/AnimationSequence.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ShineEffect.h"
#include "ui/UIType.h"
#include "ui/widgets/TierScrollAdapter.h"
#include "windows/match/CorvaTierCard.h"
#include "windows/match/CorvaTierCardDataLoader.h"
#include "windows/match/CorvaTierCardRulesPanel.h"
#include "windows/match/SelectedPanel.h"
#include "windows/match/TierSelectorWindow.h"
#include "windowscore/GameWindowTemplates.h"
#include "windowscore/ShinyButton.h"
#include "windowscore/WindowTemplateParts.h"

namespace Corvalis::UI {

namespace {

using Platform::GameObject;
using Platform::Prefab;

// Returns the Image rather than the node, so the result can go straight into a component's field.
// The RectTransform is added first to give the picture its layout rectangle.
Platform::Image* Picture(GameObject& parent, const std::string& name) {
    GameObject* node = Prefab::CreateChild(parent, name);
    node->AddComponent<Platform::RectTransform>();
    return node->AddComponent<Platform::Image>();
}

Platform::UiText* Text(GameObject& parent, const std::string& name) {
    return Prefab::CreateChild(parent, name)->AddComponent<Platform::UiText>();
}

using WindowTemplateParts::AddButton;

// The card's size, its flip threshold and the carousel's item size all come from CardWidth;
// changing one of them alone would put the scrolling out of step with the picture.
void BuildCard(GameObject& root) {
    root.AddComponent<Platform::RectTransform>()->sizeDelta = {TierSelectorTemplates::CardWidth, 400};
    auto* animator = root.AddComponent<Platform::Animator>();
    Platform::Button* front = AddButton(root, "FrontSide");
    Platform::Button* info = AddButton(root, "InfoButton");
    Platform::Button* back = AddButton(root, "BackSideButton");
    GameObject* iconParent = Prefab::CreateChild(root, "IconParent");
    GameObject* rules = Prefab::CreateChild(root, "RulesPanel");
    auto* rulesPanel = rules->AddComponent<CorvaTierCardRulesPanel>();
    rulesPanel->background = Picture(*rules, "Background");
    rulesPanel->rulesText = Text(*rules, "RulesText");
    // Three rule keys shared by every card made from this template.
    rulesPanel->commonRules = {"tier_rule_1", "tier_rule_2", "tier_rule_3"};
    // The badge object carries its own Image and label; the SelectedPanel component that drives it
    // is added further down, when the card's field is filled.
    GameObject* selected = Prefab::CreateChild(root, "SelectedPanel");
    selected->AddComponent<Platform::Image>();
    Text(*selected, "Label");
    auto* card = root.AddComponent<CorvaTierCard>();
    card->frontSideButton = front;
    card->infoButton = info;
    card->backSideButton = back;
    card->animator = animator;
    // One full card width, 200 units.
    card->flipToFrontDistanceThreshold = TierSelectorTemplates::CardWidth;
    card->iconParent = iconParent;
    card->background = Picture(root, "Background");
    card->backgroundTop = Picture(root, "BackgroundTop");
    card->bottomPattern = Picture(root, "BottomPattern");
    card->feePanel = Picture(root, "FeePanel");
    card->rewardPanel = Picture(root, "RewardPanel");
    card->raysGlow = Picture(root, "RaysGlow");
    card->raysColored1 = Picture(root, "RaysColored1");
    card->raysColored2 = Picture(root, "RaysColored2");
    card->lockAdditiveOverlay = Picture(root, "LockAdditiveOverlay");
    card->backSide = Picture(root, "BackSide");
    card->backSideTop = Picture(root, "BackSideTop");
    card->whiteOutlineImage = Picture(root, "WhiteOutline");
    card->rulesPanel = rulesPanel;
    card->selectedPanel = selected->AddComponent<SelectedPanel>();
    card->tierName = Text(root, "TierName");
    card->lockInfoText = Text(root, "LockInfo");
    card->entryFeeValueText = Text(root, "EntryFee");
    card->rewardPrizeValueText = Text(root, "RewardPrize");
    card->modeDescriptionText = Text(root, "ModeDescription");
}

// The card template the carousels copy, made once and kept while its engine lives.
GameObject* CardTemplate() {
    // A handle instead of a raw pointer: it reads as null once the object is gone, and the next
    // call then loads a new template. While it is alive, every window built shares the same card
    // prefab.
    static Platform::Handle<GameObject> kept;
    if (GameObject* card = kept.Get()) return card;
    GameObject* made = Prefab::LoadTemplate(TierSelectorTemplates::CardId);
    kept = made;
    return made;
}

// The root gets its rectangle, canvas and canvas group before any child is made, and the rectangle
// is kept because the carousel takes it as its parent window.
void BuildWindow(GameObject& root) {
    auto* rootRect = root.AddComponent<Platform::RectTransform>();
    rootRect->sizeDelta = {TierSelectorTemplates::ViewportWidth, 1920};
    root.AddComponent<Platform::Canvas>();
    root.AddComponent<Platform::CanvasGroup>();
    GameObject* promotions = Prefab::CreateChild(root, "PopupPromotion");
    GameObject* carouselNode = Prefab::CreateChild(root, "TierScrollAdapter");
    carouselNode->AddComponent<Platform::RectTransform>()->sizeDelta = {TierSelectorTemplates::ViewportWidth,
                                                                        400};
    auto* carousel = carouselNode->AddComponent<Orvex::ZQTierSelector::TierScrollAdapter>();
    // CardTemplate runs the card builder through the prefab registry here, so an unregistered
    // CardId would leave the carousel without its item.
    carousel->parameters.itemPrefab = CardTemplate();
    carousel->parameters.defaultItemSize = TierSelectorTemplates::CardWidth;
    // Half the space left beside one card: (1000 - 200) / 2 = 400 at each end. With this padding
    // the first and the last card can also stand in the middle of the viewport.
    const float padding = (TierSelectorTemplates::ViewportWidth - TierSelectorTemplates::CardWidth) / 2;
    carousel->parameters.contentPaddingStart = padding;
    carousel->parameters.contentPaddingEnd = padding;
    // Each window built gets its own loader asset, unlike the shared card template.
    carousel->tierCardDataLoader =
        Platform::Engine::Current().CreateAsset<CorvaTierCardDataLoader>("CorvaTierCardDataLoader");
    carousel->parentWindow = rootRect;
    // The play button is three components on one object: the plain Button for clicks, the
    // ShineEffect for the look, and the ShinyButton that joins them and is what the window talks
    // to.
    GameObject* play = Prefab::CreateChild(root, "PlayButton");
    play->AddComponent<Platform::Image>();
    auto* playButton = play->AddComponent<Platform::Button>();
    auto* shine = play->AddComponent<Platform::ShineEffect>();
    auto* shiny = play->AddComponent<ShinyButton>();
    shiny->button = playButton;
    shiny->uiShiny = shine;
    // Added after its parts exist, so the handles can be filled at once.
    auto* window = root.AddComponent<TierSelectorWindow>();
    window->popupPromotionComponent = promotions;
    window->tierScrollAdapter = carousel;
    window->playButton = shiny;
    window->backButton = AddButton(root, "BackButton");
    window->leftArrowButton = AddButton(root, "LeftArrow");
    window->rightArrowButton = AddButton(root, "RightArrow");
    window->flipToFrontButton = AddButton(root, "FlipToFront");
    window->sequencePlayer = root.AddComponent<Platform::AnimationSequence>();
}

}  // namespace

void TierSelectorTemplates::Register() {
    (void)Orvex::UI::UIType::Of<TierSelectorWindow>();
    // The card goes first because building the window loads it by this id.
    Prefab::Register(CardId, BuildCard);
    GameWindowTemplates::RegisterTemplate(WindowId, BuildWindow);
}

}  // namespace Corvalis::UI

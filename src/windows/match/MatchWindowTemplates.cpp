#include "windows/match/MatchWindowTemplates.h"

#include "match/hud/SpeechBubble.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "ui/UIType.h"
#include "windows/core/GameWindowTemplates.h"
#include "windows/core/WindowTemplateParts.h"
#include "windows/match/SetBreakCard.h"
#include "windows/match/SetBreakWindow.h"

namespace Corvalis::UI {

namespace {

using Platform::GameObject;
using Platform::Prefab;
using Templates = MatchWindowTemplates;

GameObject* Child(GameObject& parent, const char* name) { return Prefab::CreateChild(parent, name); }

using WindowTemplateParts::AddButton;
using WindowTemplateParts::AddText;

Match::SpeechBubble* AddBubble(GameObject& parent, const char* name) {
    GameObject* node = Child(parent, name);
    node->AddComponent<Platform::Animator>();
    return node->AddComponent<Match::SpeechBubble>();
}

SetBreakCard* AddCard(GameObject& parent, const char* name) {
    GameObject* node = Child(parent, name);
    auto* card = node->AddComponent<SetBreakCard>();
    auto* animator = node->AddComponent<Platform::Animator>();
    animator->AddState(Templates::CardIdleState);
    animator->AddState(SetBreakCard::AnimatorActiveState);
    animator->Play(Templates::CardIdleState);
    card->cardAnimator = animator;
    card->effectAmountText = AddText(*node, "EffectAmount");
    card->quantityText = AddText(*node, "Quantity");
    card->purchaseCostValueText = AddText(*node, "CostValue");
    card->purchaseCostIcon = Child(*node, "CostIcon")->AddComponent<Platform::Image>();
    card->useButton = AddButton(*node, "UseButton");
    card->buyButton = AddButton(*node, "BuyButton");
    card->speechBubbleFull = AddBubble(*node, "FullBubble");
    card->speechBubbleBuy = AddBubble(*node, "BuyBubble");
    return card;
}

void BuildSetBreakWindow(GameObject& root) {
    root.AddComponent<Platform::Canvas>();
    root.AddComponent<Platform::CanvasGroup>();
    auto* window = root.AddComponent<SetBreakWindow>();
    auto* animator = root.AddComponent<Platform::Animator>();
    animator->AddState(Templates::SetBreakIntroState);
    animator->AddState(Templates::SetBreakOutroState);
    animator->AddTransition(Templates::SetBreakIntroState, Templates::SetBreakOutroState, SetBreakWindow::OutroTrigger);
    animator->Play(Templates::SetBreakIntroState);
    window->animator = animator;
    window->timer = AddText(root, "Timer");
    window->readyButton = AddButton(root, "ReadyButton");
    window->SnackCard = AddCard(root, "SnackCard");
    window->DrinkCard = AddCard(root, "DrinkCard");
}

}  // namespace

void MatchWindowTemplates::Register() {
    (void)Orvex::UI::UIType::Of<SetBreakWindow>();
    GameWindowTemplates::RegisterTemplate(SetBreakId, &BuildSetBreakWindow);
}

}  // namespace Corvalis::UI

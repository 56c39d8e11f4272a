/*
 * Runs the earned-cards sequence as a loop with the animator: a state hook calls in, the code
 * updates the view and sets a trigger, and that trigger leads to the next hook. The shared
 * position is currentCardDisplayedIndex, which the reveal hook reads and the idle routine
 * advances. Initialize must come first, since it takes the animator and fills three lists that are
 * read by the same index. Steps that wait are coroutines, which look the controller up again after
 * a wait because it may have been destroyed meanwhile.
 */
#include "commerce/ads/RewardCardEarnedAnimationController.h"

#include <string>
#include <utility>

#include "characters/CollectionCatalogues.h"
#include "core/runtime/RoutineRunner.h"
#include "match/hud/HudSupport.h"
#include "match/results/FlyingReward.h"
#include "match/view/AudioEvents.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/LayoutGroup.h"
#include "rewards/rewardcards/RewardCardDisplay.h"
#include "windowscore/ProductLocalizationUtils.h"
#include "windowscore/Window.h"

namespace Corvalis::Ads {

namespace {

using Platform::Handle;
using Controller = RewardCardEarnedAnimationController;
using Orvex::Corvalis::RewardCard::RewardCardDisplayBase;
using Rarity = Characters::RewardCardRarity;

void SetText(const Handle<Platform::TextComponentBase>& field, std::string text) {
    if (Platform::TextComponentBase* component = field.Get()) component->SetText(std::move(text));
}

void SetShown(const Handle<Platform::GameObject>& node, bool shown) {
    if (Platform::GameObject* object = node.Get()) object->SetActive(shown);
}

void SetShown(Platform::GameObject* node, bool shown) {
    if (node != nullptr) node->SetActive(shown);
}

}  // namespace

// An index outside the list gives null, so callers can pass one past the last card and test only
// the result.
Platform::GameObject* Controller::ObjectAt(int index) const {
    if (index < 0 || index >= static_cast<int>(cardObjects.size())) return nullptr;
    return cardObjects[static_cast<std::size_t>(index)].Get();
}

RewardCardDisplayBase* Controller::DisplayAt(int index) const {
    if (index < 0 || index >= static_cast<int>(cardDisplays.size())) return nullptr;
    return cardDisplays[static_cast<std::size_t>(index)].Get();
}

void Controller::Initialize(std::vector<Handle<Platform::GameObject>> displays,
                            std::vector<Orvex::Gacha::RewardCardData> cards) {
    animator = GetComponent<Platform::Animator>();
    cardsData = std::move(cards);
    cardObjects.clear();
    cardDisplays.clear();
    currentCardDisplayedIndex = 0;
    hasStartedCardsReveal = false;
    for (const Handle<Platform::GameObject>& display : displays) {
        Platform::GameObject* object = display.Get();
        cardObjects.push_back(display);
        // A display without a card view still gets a null entry, so index i means the same card in
        // cardObjects, cardDisplays and cardsData.
        cardDisplays.emplace_back(object != nullptr ? object->GetComponent<RewardCardDisplayBase>()
                                                    : nullptr);
        SetShown(object, false);
    }
    const std::string count = std::to_string(CardCount());
    // Both counters start at the total because the first reveal copies the active number into the
    // swap label.
    SetText(numberSwapText, count);
    SetText(numberActiveText, count);
    if (Platform::Animator* own = animator.Get()) own->SetTrigger(TriggerOpen);
    Match::PlaySound(Match::AudioEvents::PackAppearEvent());
}

bool Controller::AnimatorCanExit() const {
    const Platform::Animator* own = animator.Get();
    return own != nullptr && own->GetBool(CanExit);
}

void Controller::ScreenTap() {
    Platform::Animator* own = animator.Get();
    if (own == nullptr) return;
    // CanExit is tested first: hasStartedCardsReveal is still true at the end and would turn the
    // closing tap into a skip.
    if (own->GetBool(CanExit)) {
        own->SetTrigger(TriggerExit);
    } else if (hasStartedCardsReveal) {
        own->SetTrigger(TriggerSkip);
    }
}

// Replaces the previous card with the one at the current index. With three cards the swap and
// active labels read 3 and 2, then 2 and 1, then 1 and 0, and the holder is hidden on the last
// card.
void Controller::OnEnterRevealCard() {
    hasStartedCardsReveal = true;
    const int index = currentCardDisplayedIndex;
    if (index > 0) {
        SetShown(ObjectAt(index - 1), false);
        if (RewardCardDisplayBase* previous = DisplayAt(index - 1)) previous->Hide();
    }
    // The old number must be copied before numberActiveText is overwritten below; in the other
    // order both labels would show the new one.
    if (Platform::TextComponentBase* swap = numberSwapText.Get()) {
        const Platform::TextComponentBase* active = numberActiveText.Get();
        swap->SetText(active != nullptr ? active->GetText() : std::string());
    }
    SetText(numberActiveText, std::to_string(CardCount() - index - 1));
    SetShown(ObjectAt(index), true);
    if (RewardCardDisplayBase* current = DisplayAt(index)) current->Show();
    if (index >= 0 && index < CardCount()) {
        const Orvex::Gacha::RewardCardData& card = cardsData[static_cast<std::size_t>(index)];
        UpdateBackground(card.RewardCardRarity.Get());
        // Gems and coins show their product type alone; other cards get the localized rarity in
        // front, looked up with an empty name when the card has no rarity.
        if (card.ProductName == "gem" || card.ProductName == "coin") {
            SetText(itemCategoryText, card.LocalizedProductType);
        } else {
            const std::string rarityName =
                card.RewardCardRarity ? card.RewardCardRarity->Name() : std::string();
            SetText(itemCategoryText, UI::ProductLocalizationUtils::GetLocalizedRarity(rarityName) + " " +
                                          card.LocalizedProductType);
        }
    }
    SetShown(itemNumberHolder, index < CardCount() - 1);
}

// Waits longer on a duplicate, then picks the next step. With three cards the index goes 0 to 1
// and 1 to 2, each with a reveal, then 2 to 3 with the line-up. The handle is taken by value so
// that it lives in the coroutine's frame across the wait.
Platform::Enumerator Controller::OnEnterIdleCard(Handle<Controller> handle) {
    Controller* controller = handle.Get();
    if (controller == nullptr) co_return;
    const int index = controller->currentCardDisplayedIndex;
    if (index >= 0 && index < controller->CardCount() &&
        controller->cardsData[static_cast<std::size_t>(index)].IsDuplicate) {
        co_yield Platform::WaitForSeconds{DuplicateWaitSeconds};
        controller = handle.Get();
        if (controller == nullptr) co_return;
    }
    Platform::Animator* own = controller->animator.Get();
    if (controller->CardCount() < 2) {
        if (own != nullptr) own->SetBool(CanExit, true);
        co_return;
    }
    // The index moves before the trigger is set, because the reveal hook reads it to choose the
    // card. After the last card it equals CardCount(), which the refund handler's range check
    // rejects.
    const int next = ++controller->currentCardDisplayedIndex;
    if (own != nullptr) own->SetTrigger(next < controller->CardCount() ? TriggerCardReveal : TriggerLineup);
}

// Finished routines are dropped first, so the list does not grow with the number of cards. Null is
// not stored, which lets the erase dereference every entry.
void Controller::KeepIdleRoutine(std::shared_ptr<Orvex::Framework::Routines::Routine> routine) {
    std::erase_if(idleRoutines, [](const auto& kept) { return !kept->IsRunning(); });
    if (routine != nullptr && routine->IsRunning()) idleRoutines.push_back(std::move(routine));
}

void Controller::OnDestroy() {
    // Idle routines run on the shared runner, not through this component's StartCoroutine, so they
    // are stopped here explicitly.
    for (auto& routine : idleRoutines) Orvex::Framework::Routines::RoutineRunner::StopAndClear(routine);
    idleRoutines.clear();
    Component::OnDestroy();
}

void Controller::OnShowCoinsRefund() {
    const int index = currentCardDisplayedIndex;
    if (index < 0 || index >= CardCount()) return;
    const Orvex::Gacha::RewardCardData& card = cardsData[static_cast<std::size_t>(index)];
    if (!card.IsDuplicate) return;
    SetText(refundCoinsAmount, std::to_string(card.CoinsRefund));
    if (Platform::Animator* refund = refundCoinsAnimator.Get()) {
        const int trigger = Platform::Animator::StringToHash(RefundCoinsAnimatorTrigger);
        refund->ResetTrigger(trigger);
        refund->SetTrigger(trigger);
    }
    // The label and the refund animation are already done here, so a missing flight or "coin"
    // entry costs only the flying coins.
    Match::FlyingRewardBehaviour* flight = flyingCoinsRefund.Get();
    if (flight == nullptr) return;
    const Match::FlyingRewardCollectionItem* coins = Match::FlyingRewardsCollection::GetRewardById("coin");
    if (coins == nullptr) {
        Platform::Log::Warning("No flying reward \"coin\" for the refunded coins.");
        return;
    }
    flight->Setup(*coins);
    flight->StartAnimation(nullptr);
}

void Controller::ShowAllCards() {
    // Five cards get the bottom padding of 200, six or more get 0.
    if (Platform::GridLayoutGroup* grid = cardLineupLayoutGroup.Get())
        grid->padding.bottom = CardCount() < LineupPaddedBelowCount ? LineupBottomPadding : 0;
    // The last card is the one no later reveal has hidden, so its view is hidden here before the
    // intros. An empty list gives index -1 and so no display.
    if (RewardCardDisplayBase* last = DisplayAt(static_cast<int>(cardDisplays.size()) - 1)) last->Hide();
    for (const Handle<Platform::GameObject>& object : cardObjects) SetShown(object, true);
    SetShown(itemNumberHolder, false);
    StartCoroutine(AnimateCardLineup(Handle<Controller>(this)));
}

// The wait follows every intro, the last included: three cards start at about 0, 0.3 and 0.6 s,
// and CanExit is set at about 0.9 s.
Platform::Enumerator Controller::AnimateCardLineup(Handle<Controller> handle) {
    Controller* controller = handle.Get();
    if (controller == nullptr) co_return;
    const int count = static_cast<int>(controller->cardDisplays.size());
    for (int i = 0; i < count; ++i) {
        controller = handle.Get();
        if (controller == nullptr) co_return;
        if (RewardCardDisplayBase* display = controller->DisplayAt(i)) display->PlayIntro();
        co_yield Platform::WaitForSeconds{LineupIntroSeconds};
    }
    controller = handle.Get();
    if (controller == nullptr) co_return;
    if (Platform::Animator* own = controller->animator.Get()) own->SetBool(CanExit, true);
}

void Controller::UpdateBackground(const Rarity* rarity) {
    SetShown(commonBackground, rarity != nullptr && rarity == Rarity::Common());
    SetShown(rareBackground, rarity != nullptr && rarity == Rarity::Rare());
    SetShown(epicBackground, rarity != nullptr && rarity == Rarity::Epic());
    SetShown(legendaryBackground, rarity != nullptr && rarity == Rarity::Legendary());
}

// The names must match the event strings that RewardsWindowTemplate::BuildAnimator adds; for
// another name nothing runs and the result is false.
bool Controller::ReceiveMessage(std::string_view method, const Platform::MessageArgument&) {
    if (method == "ShowAllCards") {
        ShowAllCards();
        return true;
    }
    if (method == "OnShowCoinsRefund") {
        OnShowCoinsRefund();
        return true;
    }
    return false;
}

// ---- state behaviours ---------------------------------------------------------------

void RewardCardRevealAnimationBehaviour::OnStateEnter(Platform::Animator& animator,
                                                      const Platform::AnimatorStateInfo&, int) {
    if (auto* controller = animator.GetComponent<Controller>()) controller->OnEnterRevealCard();
}

void RewardCardIdleAnimationBehaviour::OnStateEnter(Platform::Animator& animator,
                                                    const Platform::AnimatorStateInfo&, int) {
    if (auto* controller = animator.GetComponent<Controller>()) {
        controller->KeepIdleRoutine(Orvex::Framework::Routines::RoutineRunner::StartRoutine(
            Controller::OnEnterIdleCard(Handle<Controller>(controller))));
    }
}

// Reacts to leaving the exit state, not entering it, so that state's time passes before the window
// is closed.
void RewardCardExitOpenAnimationBehaviour::OnStateExit(Platform::Animator&,
                                                       const Platform::AnimatorStateInfo&, int) {
    // A failure reaches the unobserved-task handler.
    if (UI::Window* entry = UI::Window::RewardsWindow()) static_cast<void>(entry->ExitTopAsync());
}

}  // namespace Corvalis::Ads

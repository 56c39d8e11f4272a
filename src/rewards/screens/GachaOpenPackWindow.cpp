/*
 * Runs the pack-opening sequence: it builds the pack model and its cards, reveals them one at a
 * time, lines them up, then prepares the next pending pack or leaves. Control passes back and
 * forth between animator and controller: state hooks call the controller, which sets the triggers
 * that move the animator on. The window forwards taps and the back button, while
 * currentCardDisplayedIndex, cardDisplays and pendingGachaPacks hold the progress. Initialize has
 * to come before the rest, and because objects can be destroyed during a wait, resumed code
 * reaches them through handles.
 */
#include "rewards/screens/GachaOpenPackWindow.h"

#include <utility>

#include "core/audio/AudioEvent.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/runtime/RoutineRunner.h"
#include "core/util/EngineExtensions.h"
#include "match/hud/HudSupport.h"
#include "match/results/FlyingReward.h"
#include "match/results/RewardCardDisplayCreator.h"
#include "match/view/AudioEvents.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/util/Exceptions.h"
#include "rewards/cardpacks/GachaService.h"
#include "rewards/gacha/GachaPack.h"
#include "rewards/rewardcards/RewardCardProvider.h"
#include "rewards/screens/GachaExtraCardController.h"
#include "ui/widgets/CurrencyUpdater.h"
#include "windowscore/ProductLocalizationUtils.h"
#include "windowscore/Window.h"

namespace Corvalis::UI {

namespace {

using Platform::Handle;
using Controller = GachaOpenAnimationController;

void SetText(const Handle<Platform::TextComponentBase>& field, std::string text) {
    if (Platform::TextComponentBase* component = field.Get()) component->SetText(std::move(text));
}

void SetShown(const Handle<Platform::GameObject>& node, bool shown) {
    if (Platform::GameObject* object = node.Get()) object->SetActive(shown);
}

// Handed to a currency flight as its callback, and called directly when no flight can be shown, so
// a gem or coin card publishes the update and plays the sound either way.
void CurrencyLanded() {
    Orvex::UI::CurrencyUpdater::PublishCurrencyUpdate();
    Match::PlaySound(Match::AudioEvents::coinscollectEvent());
}

// Every trigger the code sets on the window's and the pack model's animators.
constexpr const char* WindowTriggers[] = {
    Controller::TriggerOpen,
    Controller::TriggerExit,
    Controller::TriggerOpenGold,
    Controller::TriggerIdle,
    Controller::TriggerCardReveal,
    Controller::TriggerLineup,
    Controller::TriggerSkip,
    Controller::TriggerPrepareForReopen,
    Controller::TriggerCollectButtonAppear,
    GachaPrepareForReopenBehaviour::TriggerStartReopen,
};

// The prepare-for-reopen state's work: the next pack or the exit.
Platform::Task<void> PrepareForReopen(Handle<Controller> controller, Handle<Platform::Animator> animator) {
    // Stays false unless the next pack has been fully prepared, so a missing controller, an empty
    // queue, a refused request and a thrown error all end in the exit trigger.
    bool restarted = false;
    if (Controller* target = controller.Get()) {
        try {
            Platform::Task<bool> restart = target->RestartAnimationIfMorePacksAvailable();
            restarted = co_await restart;
        } catch (const std::exception& error) {
            // A pack that cannot be prepared ends the sequence instead of leaving it stuck.
            Platform::Log::Exception(error);
            restarted = false;
        }
    }
    // The trigger is set last on purpose: InitController resets the triggers of the same animator,
    // TriggerStartReopen included, and would wipe one set earlier.
    if (Platform::Animator* state = animator.Get()) {
        state->SetTrigger(restarted ? GachaPrepareForReopenBehaviour::TriggerStartReopen
                                    : GachaPrepareForReopenBehaviour::TriggerExit);
    }
}

}  // namespace

// ---- controller ---------------------------------------------------------------------------

GachaOpenAnimationController::GachaOpenAnimationController() = default;
GachaOpenAnimationController::~GachaOpenAnimationController() = default;

void GachaOpenAnimationController::Inject(Platform::DiContainer& container) {
    // Construct has to run first, since it creates the controller that the next line dereferences.
    // Calling it again replaces that controller and so ends the old one's reward subscription.
    Construct(container.TryResolve<IExtraCardConditionValidator>());
    extraCardController->SetAdsServiceLocator(container.TryResolve<ICardPackAdsLocator>());
}

void GachaOpenAnimationController::Construct(IExtraCardConditionValidator* extraCardConditionValidator) {
    extraCardController = std::make_unique<GachaExtraCardController>(extraCardConditionValidator);
}

// Sets what lasts for the whole window, the sound table and the queue of further packs, and leaves
// the work for a single pack to InitController. The reopening path calls InitController directly;
// going through here again would overwrite the queue.
Platform::Task<void> GachaOpenAnimationController::Initialize(
    const Orvex::Gacha::GachaPackVisual& gachaPackVisual, const Orvex::Gacha::GachaOpenPackReward& reward,
    Platform::GameObject* packHolderNode, Platform::GameObject* cardsHolderNode,
    PendingGachaPacks additionalGachaPacks) {
    // OnEnterRevealCard looks rarities up with find, so one without an entry is revealed silently.
    // Epic shares the sound of Rare.
    cardSounds = {
        {CardRarity::Common, Match::AudioEvents::CardNormalEvent()},
        {CardRarity::Rare, Match::AudioEvents::CardRareEvent()},
        {CardRarity::Epic, Match::AudioEvents::CardRareEvent()},
        {CardRarity::Legendary, Match::AudioEvents::CardLegendaryEvent()},
    };
    pendingGachaPacks = std::move(additionalGachaPacks);
    return InitController(gachaPackVisual, reward, packHolderNode, cardsHolderNode);
}

// Prepares one pack, both for the first opening and for each reopening. The reward is taken by
// value and so lives in the coroutine across the waits; the visual is a reference, so its model
// key and gold flag are read before the first wait. After a wait the controller is fetched again
// from the handle, and preparation ends quietly if it is gone.
Platform::Task<void> GachaOpenAnimationController::InitController(
    const Orvex::Gacha::GachaPackVisual& gachaPackVisual, Orvex::Gacha::GachaOpenPackReward reward,
    Platform::GameObject* packHolderNode, Platform::GameObject* cardsHolderNode) {
    Handle<Controller> self(this);
    // One collect listener, however many packs the window prepares.
    collectSubscription = {};
    if (Platform::Button* collect = collectRewardButton.Get()) {
        collectSubscription = collect->SubscribeClick([self] {
            if (Controller* controller = self.Get()) controller->HandleButtonClick();
        });
    }
    currentCardDisplayedIndex = 0;
    // With this flag false again, the next tap that finds both animators opens the pack instead of
    // skipping a reveal.
    isPackOpened = false;
    hasStartedCardsReveal = false;
    triggerGoldAnimation = false;
    // Holders from the first pack are kept, which is why a reopening can pass null for both.
    if (!packHolder) packHolder = packHolderNode;
    if (!cardsHolder) cardsHolder = cardsHolderNode;
    Orvex::Core::TransformExtensions::ClearChildren(packHolder.Get());
    Orvex::Core::TransformExtensions::ClearChildren(cardsHolder.Get());
    const std::string modelKey = gachaPackVisual.OpenMenuTemplate();
    const bool gold = gachaPackVisual.TriggerGoldAnimation();

    Platform::Task<Handle<Platform::GameObject>> made =
        CardPackScreens::InstantiatePackModel(modelKey, packHolder.Get());
    Handle<Platform::GameObject> model = co_await made;
    Controller* controller = self.Get();
    if (controller == nullptr) co_return;
    controller->packAnimator = model ? model->GetComponentInChildren<Platform::Animator>(true) : nullptr;
    controller->animator = controller->GetComponent<Platform::Animator>();
    // Resetting comes before the idle trigger, because the reset also covers TriggerIdle on the
    // pack model and would otherwise cancel it.
    controller->ResetAllTriggers();
    if (controller->packAnimator) controller->packAnimator->SetTrigger(TriggerIdle);
    controller->triggerGoldAnimation = gold;
    // ShowAllCards may have moved the previous cards under the line-up layout, where clearing
    // cardsHolder does not reach them. They are therefore destroyed through their own handles
    // before the list is emptied.
    for (const Handle<RewardCardSpriteDisplay>& display : controller->cardDisplays) {
        if (RewardCardSpriteDisplay* previous = display.Get())
            Platform::Object::Destroy(previous->GetGameObject());
    }
    controller->cardDisplays.clear();

    Platform::Task<std::vector<Handle<Platform::GameObject>>> cards =
        SetupCards(reward, controller->cardsHolder.Get());
    std::vector<Handle<Platform::GameObject>> objects = co_await cards;
    controller = self.Get();
    if (controller == nullptr) co_return;
    for (const Handle<Platform::GameObject>& object : objects) {
        Platform::GameObject* node = object.Get();
        // Objects that are already gone are left out, so the list can be shorter than the reward.
        // Code that needs the number of cards to step through uses cardDisplays, not the reward.
        if (node == nullptr) continue;
        controller->cardDisplays.emplace_back(node->GetComponentInChildren<RewardCardSpriteDisplay>(true));
        // Cards wait inactive until OnEnterRevealCard or ShowAllCards turns them on.
        node->SetActive(false);
    }
    // Both counters start at the number of rewards, for example 3, so the first reveal has a
    // number to move into the swap field.
    const std::string count = std::to_string(reward.Rewards.size());
    SetText(controller->numberSwapText, count);
    SetText(controller->numberActiveText, count);

    // A controller that was not injected gets a null validator here, with which Setup returns
    // without adding a card.
    if (!controller->extraCardController) controller->Construct(nullptr);
    // This follows the loop above because the extra card must be the last entry: OnEnterIdleCard
    // and AnimateCardLineup look for it only there.
    Platform::Task<void> extra =
        controller->extraCardController->Setup(controller->cardDisplays, controller->cardsHolder.Get());
    co_await extra;
    if (Controller* ready = self.Get()) ready->PlayPackAppearingSound();
}

Platform::Task<std::vector<Handle<Platform::GameObject>>> GachaOpenAnimationController::SetupCards(
    const Orvex::Gacha::GachaOpenPackReward& reward, Platform::GameObject* cardsHolderNode) {
    // The list is copied before the first wait, and the rest of the coroutine uses no member, so
    // it does not depend on the caller's reward or on the controller staying alive. Displays are
    // made one after another, which keeps them in the order of the rewards.
    const std::vector<RewardCardData> cards = reward.Rewards;
    Handle<Platform::GameObject> holder(cardsHolderNode);
    std::vector<Handle<Platform::GameObject>> created;
    created.reserve(cards.size());
    for (const RewardCardData& card : cards) {
        Platform::Task<Handle<Platform::GameObject>> display =
            Match::RewardCardDisplayCreator::CreateDisplay(card, holder.Get());
        created.push_back(co_await display);
    }
    co_return created;
}

// One handler serves the whole sequence, so the order of the branches matters. The first tap opens
// the pack, a tap in the idle line-up moves on, and other taps after the first reveal ask to skip.
// The line-up is tested before hasStartedCardsReveal because that flag stays true until the next
// InitController; the other way round, line-up taps would just set the skip trigger.
void GachaOpenAnimationController::ScreenTap() {
    if (!isPackOpened && animator && packAnimator) {
        StartOpen();
        isPackOpened = true;
    } else if (IsLineUpIdle()) {
        // The animator needs no check here, since IsLineUpIdle is false without one.
        animator->SetTrigger(HasMorePacksToOpen() ? TriggerPrepareForReopen : TriggerCollectButtonAppear);
    } else if (hasStartedCardsReveal && animator) {
        animator->SetTrigger(TriggerSkip);
    }
}

void GachaOpenAnimationController::StartOpen() {
    Match::PlaySound(Match::AudioEvents::PackOpenEvent());
    // Gold concerns the window's animator alone; the pack model gets the same open trigger for
    // both kinds.
    if (animator) animator->SetTrigger(triggerGoldAnimation ? TriggerOpenGold : TriggerOpen);
    if (packAnimator) packAnimator->SetTrigger(TriggerOpen);
}

// Shared by the collect button and the back button. Disabling the button first keeps further
// clicks on it from setting the exit trigger again.
void GachaOpenAnimationController::HandleButtonClick() {
    if (Platform::Button* collect = collectRewardButton.Get()) collect->SetInteractable(false);
    if (animator) animator->SetTrigger(TriggerExit);
}

// Gives null both for an index outside the list and for a display that has been destroyed, so
// callers need one check. An index equal to the size does occur, as OnEnterIdleCard counts one
// past the last card.
RewardCardSpriteDisplay* GachaOpenAnimationController::DisplayAt(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= cardDisplays.size()) return nullptr;
    return cardDisplays[static_cast<std::size_t>(index)].Get();
}

RewardCardSpriteDisplay* GachaOpenAnimationController::LastCard() const { return DisplayAt(LastCardIndex()); }

void GachaOpenAnimationController::OnEnterRevealCard() {
    hasStartedCardsReveal = true;
    // OnEnterIdleCard has already advanced the index to the card to show now, so the one to put
    // away sits one below. For the first card, at index 0, there is none.
    if (currentCardDisplayedIndex > 0) {
        if (RewardCardSpriteDisplay* previous = DisplayAt(currentCardDisplayedIndex - 1)) {
            previous->GetGameObject()->SetActive(false);
            previous->Hide();
        }
    }
    // The old number has to be copied before the active field is overwritten. With three cards the
    // first reveal moves 3 into the swap field and writes 3 - 0 - 1 = 2 as the active number; the
    // last one writes 0.
    if (Platform::TextComponentBase* swap = numberSwapText.Get()) {
        const Platform::TextComponentBase* active = numberActiveText.Get();
        swap->SetText(active != nullptr ? active->GetText() : std::string());
    }
    SetText(numberActiveText,
            std::to_string(static_cast<int>(cardDisplays.size()) - currentCardDisplayedIndex - 1));
    RewardCardSpriteDisplay* current = DisplayAt(currentCardDisplayedIndex);
    // If the display is gone, background, sound and category text stay as they were, while the
    // counters above have still moved on.
    if (current != nullptr) {
        current->GetGameObject()->SetActive(true);
        current->Show();
        const RewardCardData& card = current->RewardCardData();
        const CardRarity rarity = RarityOf(card);
        UpdateBackground(rarity);
        if (auto sound = cardSounds.find(rarity); sound != cardSounds.end()) Match::PlaySound(sound->second);
        // Gems and coins show their product type alone; other cards put the localized rarity in
        // front of it.
        if (card.ProductName == "gem" || card.ProductName == "coin") {
            SetText(itemCategoryText, card.LocalizedProductType);
        } else {
            const std::string rarityName =
                card.RewardCardRarity ? card.RewardCardRarity->Name() : std::string();
            SetText(itemCategoryText, ProductLocalizationUtils::GetLocalizedRarity(rarityName) + " " +
                                          card.LocalizedProductType);
        }
    }
    // On the last card nothing remains to be counted, so the holder disappears.
    SetShown(itemNumberHolder, currentCardDisplayedIndex < LastCardIndex());
}

Platform::Enumerator GachaOpenAnimationController::OnEnterIdleCard(Handle<Controller> handle) {
    Controller* controller = handle.Get();
    if (controller == nullptr) co_return;
    RewardCardSpriteDisplay* current = controller->DisplayAt(controller->currentCardDisplayedIndex);
    // A duplicate is held for DuplicateWaitSeconds before the index moves on; other cards go on at
    // once.
    if (current != nullptr && current->RewardCardData().IsDuplicate) {
        co_yield Platform::WaitForSeconds{DuplicateWaitSeconds};
        controller = handle.Get();
        if (controller == nullptr) co_return;
    }
    // With three ordinary cards the index becomes 1, 2 and 3, and at 3 none are left, so the
    // line-up starts. With an extra card as the fourth entry, 3 is the index of that card. It is
    // not revealed on its own, so the line-up starts at the same point.
    const int index = ++controller->currentCardDisplayedIndex;
    RewardCardSpriteDisplay* last = controller->LastCard();
    const bool extraIsNext = index == controller->LastCardIndex() && last != nullptr && last->IsExtraCard();
    const bool noneLeft = index >= static_cast<int>(controller->cardDisplays.size());
    if (controller->animator)
        controller->animator->SetTrigger(extraIsNext || noneLeft ? TriggerLineup : TriggerCardReveal);
}

bool GachaOpenAnimationController::ReceiveMessage(std::string_view method, const Platform::MessageArgument&) {
    if (method != "ShowAllCards") return false;
    ShowAllCards();
    return true;
}

// Brings every card into the line-up, including those switched off during the reveals. Each is
// hidden but active, so that it takes its place in the row before AnimateCardLineup plays its
// intro. A missing layout leaves the cards under their current parent, and the intros still run.
void GachaOpenAnimationController::ShowAllCards() {
    Platform::HorizontalOrVerticalLayoutGroup* grid = cardLineupLayoutGroup.Get();
    Platform::GameObject* lineup = grid != nullptr ? grid->GetGameObject() : nullptr;
    for (const Handle<RewardCardSpriteDisplay>& handle : cardDisplays) {
        RewardCardSpriteDisplay* display = handle.Get();
        if (display == nullptr) continue;
        display->Hide();
        if (lineup != nullptr) display->GetGameObject()->SetParent(lineup, false);
        display->GetGameObject()->SetActive(true);
    }
    if (lineup != nullptr) lineup->SetActive(true);
    SetShown(itemNumberHolder, false);
    // Arranging comes after the loop, when the cards have their new parent and are active.
    if (grid != nullptr) grid->SetLayout();
    StartCoroutine(AnimateCardLineup(Handle<Controller>(this)));
}

Platform::Enumerator GachaOpenAnimationController::AnimateCardLineup(Handle<Controller> handle) {
    Controller* controller = handle.Get();
    if (controller == nullptr) co_return;
    const std::size_t count = controller->cardDisplays.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The controller can vanish during any of the pauses, so it is fetched again in each
        // round. The count is fixed beforehand, but DisplayAt checks the bounds if the list has
        // changed meanwhile.
        controller = handle.Get();
        if (controller == nullptr) co_return;
        RewardCardSpriteDisplay* display = controller->DisplayAt(static_cast<int>(i));
        // The extra card is passed over without a pause; its own intro comes at the end, after the
        // duplicates have been dealt with.
        if (display == nullptr || display->IsExtraCard()) continue;
        display->PlayIntro();
        co_yield Platform::WaitForSeconds{LineupIntroSeconds};
    }
    controller = handle.Get();
    if (controller == nullptr) co_return;
    controller->AnimateDuplicateCardsOnLineup();
    co_yield Platform::WaitForSeconds{ExtraCardIntroSeconds};
    controller = handle.Get();
    if (controller == nullptr) co_return;
    if (RewardCardSpriteDisplay* last = controller->LastCard(); last != nullptr && last->IsExtraCard()) {
        last->PlayExtraCardIntro();
    }
    // While packs are pending the collect button is not requested, and the sequence goes on with a
    // tap in the idle line-up. CanExit is set in both cases and taken back by ResetAllTriggers for
    // the next pack.
    if (controller->animator) {
        if (!controller->HasMorePacksToOpen()) controller->animator->SetTrigger(TriggerCollectButtonAppear);
        controller->animator->SetBool(CanExit, true);
    }
}

void GachaOpenAnimationController::AnimateDuplicateCardsOnLineup() {
    for (const Handle<RewardCardSpriteDisplay>& handle : cardDisplays) {
        RewardCardSpriteDisplay* display = handle.Get();
        if (display == nullptr) continue;
        const RewardCardData card = display->RewardCardData();
        const bool isGem = card.ProductName == "gem";
        const bool isCoin = card.ProductName == "coin";
        // Just duplicates, gems and coins have something to animate here; other cards stay as
        // their intro left them.
        if (!card.IsDuplicate && !isGem && !isCoin) continue;
        // A duplicate of another product uses the coin flight, because its refund is paid in
        // coins.
        const Match::FlyingRewardCollectionItem* item =
            Match::FlyingRewardsCollection::GetRewardById(isGem ? "gem" : "coin");
        Match::FlyingRewardBehaviour* flight = display->FlyingCoinsRefund();
        // The flight gets its item and target before any of the branches below can start it.
        if (flight != nullptr && item != nullptr) {
            Platform::GameObject* target =
                (isGem ? flyingGemsFinalTransform : flyingCoinsFinalTransform).Get();
            flight->Setup(*item, flight->GetGameObject(), target);
        }
        // The duplicate test comes first, so a duplicate gem or coin card is treated as a refund
        // and not as currency won. A refund of 50, for instance, hands the display a card of 50
        // coins.
        if (card.IsDuplicate) {
            if (card.CoinsRefund > 0) {
                display->PlayDuplicate(
                    Orvex::Corvalis::RewardCard::RewardCardProvider::GetRewardCardDataForCoins(
                        static_cast<std::int32_t>(card.CoinsRefund)));
            } else {
                // Nothing to turn into: no coin card of 0 coins exists.
                display->PlayDuplicateAnimation();
            }
        } else if (flight != nullptr && item != nullptr) {
            flight->StartAnimation(&CurrencyLanded);
        } else {
            CurrencyLanded();
        }
    }
}

// Gives true when the next pack stands ready in the same window and false when the sequence should
// end, which PrepareForReopen turns into the matching trigger.
Platform::Task<bool> GachaOpenAnimationController::RestartAnimationIfMorePacksAvailable() {
    if (!HasMorePacksToOpen()) co_return false;
    Handle<Controller> self(this);
    // The id is copied and its entry erased before the request goes out. A failed opening is
    // therefore not repeated, and HasMorePacksToOpen then describes the packs behind this one.
    const std::string packId = pendingGachaPacks.front();
    pendingGachaPacks.erase(pendingGachaPacks.begin());
    auto* service = Orvex::Gacha::GachaService::Instance();
    if (service == nullptr) co_return false;
    Platform::Task<std::optional<zr_gacha::proto::product_chest_open_response>> request =
        service->SendProductChestOpenRequest(packId);
    const std::optional<zr_gacha::proto::product_chest_open_response> response = co_await request;
    if (!response || response->open_response().result() != zr_gacha::proto::chest_open_response::success) {
        co_return false;
    }
    const Orvex::Gacha::GachaPack* pack = Orvex::Gacha::GachaPacks::GetGachaPackFromID(packId);
    const Orvex::Gacha::GachaPackVisual* visual = pack != nullptr ? pack->GetGachaPackVisual() : nullptr;
    auto* gacha = Orvex::Gacha::CorvaGachaService::CorvaInstance();
    Controller* controller = self.Get();
    if (visual == nullptr || gacha == nullptr || controller == nullptr) co_return false;
    // The rewards are read only after the response reported success, so that they belong to the
    // pack just opened.
    const Orvex::Gacha::GachaOpenPackReward reward = gacha->GetLastGachaRewards();
    Platform::Task<void> prepared = controller->InitController(*visual, reward, nullptr, nullptr);
    co_await prepared;
    // InitController returns without an error when the controller disappears, so its survival is
    // checked here before success is reported.
    co_return self.Get() != nullptr;
}

void GachaOpenAnimationController::OnExitAnimation() {
    if (Orvex::Audio::AudioEvent* appear = Match::AudioEvents::PackAppearEvent()) appear->Stop();
}

void GachaOpenAnimationController::UpdateBackground(const CardRarity& rarity) {
    // Each node is set on every call, so the background of the previous card is switched off. A
    // rarity that matches none of the four leaves them all hidden.
    SetShown(commonBackground, rarity == CardRarity::Common);
    SetShown(rareBackground, rarity == CardRarity::Rare);
    SetShown(epicBackground, rarity == CardRarity::Epic);
    SetShown(legendaryBackground, rarity == CardRarity::Legendary);
}

// A trigger that no transition has used, such as a skip from an extra tap, would otherwise carry
// over and act in the next pack.
void GachaOpenAnimationController::ResetAllTriggers() {
    if (Platform::Animator* own = animator.Get()) {
        own->SetBool(CanExit, false);
        for (const char* trigger : WindowTriggers)
            own->ResetTrigger(Platform::Animator::StringToHash(trigger));
    }
    if (Platform::Animator* model = packAnimator.Get()) {
        model->ResetTrigger(Platform::Animator::StringToHash(TriggerOpen));
        model->ResetTrigger(Platform::Animator::StringToHash(TriggerIdle));
    }
}

void GachaOpenAnimationController::PlayPackAppearingSound() {
    Match::PlaySound(Match::AudioEvents::PackAppearEvent());
}

// Without an animator the answer is false, which callers rely on when they use the animator
// straight after a positive answer.
bool GachaOpenAnimationController::IsInState(const char* state) const {
    const Platform::Animator* own = animator.Get();
    return own != nullptr && own->CurrentStateHash() == Platform::Animator::StringToHash(state);
}

bool GachaOpenAnimationController::IsLineUpIdle() const { return IsInState(LineupIdleState); }
bool GachaOpenAnimationController::IsCollectButtonVisible() const { return IsInState(CollectButtonState); }
bool GachaOpenAnimationController::HasMorePacksToOpen() const { return !pendingGachaPacks.empty(); }

void GachaOpenAnimationController::KeepIdleRoutine(
    std::shared_ptr<Orvex::Framework::Routines::Routine> routine) {
    // Finished routines are dropped whenever a new one arrives, so the list does not grow with the
    // number of cards. Null and already finished routines are not stored, which lets the test here
    // dereference each entry.
    std::erase_if(idleRoutines, [](const auto& kept) { return !kept->IsRunning(); });
    if (routine != nullptr && routine->IsRunning()) idleRoutines.push_back(std::move(routine));
}

void GachaOpenAnimationController::OnDestroy() {
    // The idle routines run on the shared runner and would not end with this component, so they
    // are stopped explicitly.
    for (auto& routine : idleRoutines) Orvex::Framework::Routines::RoutineRunner::StopAndClear(routine);
    idleRoutines.clear();
    collectSubscription = {};
    // Destroying the extra-card controller ends its reward subscription and expires its lifetime
    // token. A card creation still waiting then returns without touching cardDisplays.
    extraCardController.reset();
    Component::OnDestroy();
}

// ---- window ---------------------------------------------------------------------------------

Platform::Task<void> GachaOpenPackWindow::SetupAsync(const Orvex::Gacha::GachaPackVisual* gachaPackVisual,
                                                     Orvex::Gacha::GachaOpenPackReward gachaOpenPackReward,
                                                     std::function<void()> onAnimationFinish,
                                                     std::vector<std::string> additionalGachaPacks) {
    Handle<GachaOpenPackWindow> self(this);
    if (gachaPackVisual == nullptr) throw Platform::ArgumentNullException("gachaPackVisual");
    GachaOpenAnimationController* controller = animationController.Get();
    if (controller == nullptr) {
        throw Platform::InvalidOperationException("The pack-opening window has no animation controller.");
    }
    Platform::Task<void> initialized =
        controller->Initialize(*gachaPackVisual, gachaOpenPackReward, packHolder.Get(), cardsHolder.Get(),
                               std::move(additionalGachaPacks));
    co_await initialized;
    GachaOpenPackWindow* window = self.Get();
    if (window == nullptr) co_return;
    // The finish action and the tap listener are attached only once the first pack is ready, so
    // taps during loading do nothing. Dropping the old subscription first leaves a single listener
    // after a repeated setup.
    window->onAnimationExiting = std::move(onAnimationFinish);
    window->tapSubscription = {};
    if (Platform::Button* tap = window->button.Get()) {
        window->tapSubscription = tap->SubscribeClick([self] {
            if (GachaOpenPackWindow* tapped = self.Get()) tapped->OnScreenTap();
        });
    }
}

void GachaOpenPackWindow::OnScreenTap() {
    if (GachaOpenAnimationController* controller = animationController.Get()) controller->ScreenTap();
}

Platform::Task<void> GachaOpenPackWindow::OnUIEnter() {
    Handle<GachaOpenPackWindow> self(this);
    Platform::Task<void> entered = UIFoundationComponent::OnUIEnter();
    co_await entered;
    // The event waits until the base class has finished entering, and is left out if the window
    // has gone by then.
    if (GachaOpenPackWindow* window = self.Get()) window->FireEvent();
}

Platform::Task<void> GachaOpenPackWindow::OnUIExit(bool fromTopOfStack) {
    // The order is the finished event, then the caller's action, then the base exit, so the action
    // runs before the base class begins to take the window down.
    Orvex::Core::GlobalEventDispatcher::Publish(Orvex::Corvalis::Events::Gacha::PackOpenFinished{});
    if (onAnimationExiting) {
        // Taken out first: the action runs once even if it opens another window.
        std::function<void()> finished = std::move(onAnimationExiting);
        onAnimationExiting = nullptr;
        finished();
    }
    return UIFoundationComponent::OnUIExit(fromTopOfStack);
}

bool GachaOpenPackWindow::TryCustomBackButtonBehaviour() {
    GachaOpenAnimationController* controller = animationController.Get();
    // Back acts as a click on the collect button, and only while that button's state is current.
    // Earlier in the sequence it changes nothing, and the result is true in both cases.
    if (controller != nullptr && controller->IsCollectButtonVisible()) controller->HandleButtonClick();
    return true;
}

// ---- hooks --------------------------------------------------------------------------------

void CardRevealAnimationBehaviour::OnStateEnter(Platform::Animator& animator,
                                                const Platform::AnimatorStateInfo&, int) {
    // The hook looks for the controller on the animator's own object, so both components must sit
    // on the same node; otherwise the hooks do nothing.
    if (Controller* controller = animator.GetComponent<Controller>()) controller->OnEnterRevealCard();
}

void CardIdleAnimationBehaviour::OnStateEnter(Platform::Animator& animator,
                                              const Platform::AnimatorStateInfo&, int) {
    Controller* controller = animator.GetComponent<Controller>();
    if (controller == nullptr) return;
    // On the shared runner: the routine does not depend on the controller's
    // node being active; it is stopped when the controller goes.
    controller->KeepIdleRoutine(Orvex::Framework::Routines::RoutineRunner::StartRoutine(
        Controller::OnEnterIdleCard(Handle<Controller>(controller))));
}

void ExitOpenAnimationBehaviour::OnStateEnter(Platform::Animator& animator,
                                              const Platform::AnimatorStateInfo&, int) {
    if (Controller* controller = animator.GetComponent<Controller>()) controller->OnExitAnimation();
}

void ExitOpenAnimationBehaviour::OnStateExit(Platform::Animator&, const Platform::AnimatorStateInfo&, int) {
    // The window closes on leaving the exit state rather than on entering it, so the exit
    // animation can play out first.
    if (Window* entry = Window::GachaOpenPack()) static_cast<void>(entry->ExitTopAsync());
}

void GachaPrepareForReopenBehaviour::OnStateEnter(Platform::Animator& animator,
                                                  const Platform::AnimatorStateInfo&, int) {
    Controller* controller = animator.GetComponent<Controller>();
    if (controller == nullptr) return;
    // The appear sound of the old pack is stopped before the next is prepared, because
    // InitController starts that sound again at its end.
    controller->OnExitAnimation();
    static_cast<void>(
        PrepareForReopen(Handle<Controller>(controller), Handle<Platform::Animator>(&animator)));
}

}  // namespace Corvalis::UI

/*
 * Fills the info cards of a character and of a piece of equipment, and turns their button clicks
 * into saved selections, upgrades, shop visits and events. Awake finds the buttons and subscribes
 * to the upgrade event, OnEnable and OnDisable connect and drop the clicks, and OnDestroy ends the
 * upgrade subscription. Setup and SetEquipment store a handle to the item shown, and the click
 * handlers act on that handle. The result of an upgrade is only raised as an event: the numbers on
 * a card change when its owner calls Setup, SetEquipment or RefreshCard again.
 */
#include "characters/ui/InfoCards.h"

#include <string>

#include "characters/CharacterData.h"
#include "characters/CharacterServices.h"
#include "characters/CollectionCatalogues.h"
#include "characters/CorvaAvatar.h"
#include "characters/Equipment.h"
#include "characters/PresentationServices.h"
#include "characters/StatsCalculators.h"
#include "characters/view/CharacterView.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "platform/assets/AssetTypes.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "simulation/abilities/AbilityData.h"

namespace Corvalis::Characters::UI {

namespace {

constexpr const char* CharacterIdKey = "character_id";

// For tier 3 this gives the localized words, a space and "3", so the number comes last in every
// language.
std::string ReachTierText(std::int32_t tierNumber) {
    return Localize(InfoCardWiring::ReachTierKey) + " " + std::to_string(tierNumber);
}

void EnterShop() {
    // The shop's own task; the card does not wait for it.
    auto entered = PresentationServices::GetShop().EnterShopAsync();
    (void)entered;
}

void WireClick(Platform::Subscription& subscription, const Platform::Handle<Platform::Button>& button,
               std::function<void()> handler) {
    // A missing button leaves its subscription untouched, so a card built without one of the
    // buttons still gets the others wired.
    if (Platform::Button* target = button.Get()) subscription = target->SubscribeClick(std::move(handler));
}

// Rarity colours shared by both cards.
void ApplyRarity(CharacterRarity* rarity, const ImageHandle& background, const ImageHandle& nameTag,
                 const ImageHandle& bottom, const ImageHandle& lockedBottom) {
    // Without a rarity the background and colours already on the card stay.
    if (rarity == nullptr) return;
    SetPicture(background, rarity->IconBackgroundLarge);
    SetColor(nameTag, rarity->NameTagBackgroundDarkColor);
    SetColor(bottom, rarity->BottomInfoContainerColor);
    SetColor(lockedBottom, rarity->BottomInfoContainerColor);
}

}  // namespace

// ---- buttons ---------------------------------------------------------------------

void InfoCardButtons::ShowUpgradeState(bool atMaxLevel, const UpgradeInfo& upgrade, bool locked) const {
    // Exactly one of the four holders below ends up active. Maximum level wins, then a possible
    // upgrade, and locked is looked at only when neither holds. A locked item that can be upgraded
    // therefore shows the upgrade button, not the large get more.
    const bool canUpgrade = !atMaxLevel && upgrade.CanUpgrade();
    SetActive(maxLevelButtonHolder, atMaxLevel);
    SetActive(upgradeButtonHolder, canUpgrade);
    SetActive(getMoreLargeButtonHolder, !atMaxLevel && !canUpgrade && locked);
    SetActive(getMoreButtonHolder, !atMaxLevel && !canUpgrade && !locked);
    // Otherwise the earlier cost stays in the text, under a holder that was just switched off.
    if (canUpgrade) SetText(upgradeCost, std::to_string(upgrade.Cost));
}

void InfoCardButtons::ShowSelectState(bool locked, bool selected) const {
    SetActive(selectButtonHolder, !locked && !selected);
    SetActive(selectedButtonHolder, !locked && selected);
}

Platform::Button* FindButton(const NodeHandle& holder) {
    Platform::GameObject* node = holder.Get();
    // ShowUpgradeState and ShowSelectState switch holders off, so a search of active nodes alone
    // could miss buttons that are needed later.
    return node != nullptr ? node->GetComponentInChildren<Platform::Button>(true) : nullptr;
}

void InfoCardWiring::Bind(const InfoCardButtons& buttons,
                          const Platform::Handle<Platform::Animator>& animator, int trigger) {
    // The buttons are looked up once, here. A holder replaced afterwards is not noticed until the
    // next Bind.
    selectButton = FindButton(buttons.selectButtonHolder);
    upgradeButton = FindButton(buttons.upgradeButtonHolder);
    getMoreButton = FindButton(buttons.getMoreButtonHolder);
    getMoreLargeButton = FindButton(buttons.getMoreLargeButtonHolder);
    // The lambda keeps a reference to the handle, which both cards pass as their own member, so
    // the subscription must end before the card does; OnDestroy calls Unbind for this. The event's
    // content is not read, so the trigger plays whichever item was upgraded.
    upgradeEvent =
        Orvex::Core::GlobalEventDispatcher::Subscribe<Orvex::Corvalis::Events::Upgrade::SuccessfulUpgrade>(
            [&animator, trigger](const Orvex::Corvalis::Events::Upgrade::SuccessfulUpgrade&) {
                if (Platform::Animator* target = animator.Get()) target->SetTrigger(trigger);
            });
}

void InfoCardWiring::Wire(const Platform::Handle<Platform::Button>& closeButton, Handlers handlers) {
    WireClick(clicks[0], selectButton, std::move(handlers.select));
    WireClick(clicks[1], upgradeButton, std::move(handlers.upgrade));
    // Copied here and moved on the next line, because both get more buttons share this handler.
    // Moving it here would leave the next line with a function in an unspecified state.
    WireClick(clicks[2], getMoreButton, handlers.getMore);
    WireClick(clicks[3], getMoreLargeButton, std::move(handlers.getMore));
    WireClick(clicks[4], closeButton, std::move(handlers.back));
}

// Drops the clicks only. The upgrade subscription made by Bind stays, so a disabled card still
// receives upgrade events.
void InfoCardWiring::Unwire() {
    for (auto& click : clicks) click.Reset();
}

// ---- character card --------------------------------------------------------------

CharacterInfoCardController::CharacterInfoCardController() : alive(std::make_shared<bool>(true)) {}
CharacterInfoCardController::~CharacterInfoCardController() { *alive = false; }

void CharacterInfoCardController::Awake() {
    // The view is expected on the provider's own node. If either is missing, characterView stays
    // unset and RefreshCharacter does nothing.
    if (LocalPlayerAvatarProvider* provider = cardAvatarProvider.Get())
        characterView =
            Platform::Handle<CharacterView>(provider->GetGameObject()->GetComponent<CharacterView>());
    wiring.Bind(buttons, upgradeAnimator, UpgradeAnimationHash);
}

void CharacterInfoCardController::OnEnable() {
    // The handlers are matched by position: select, upgrade, get more, back. They share one type,
    // so a swapped pair would still compile.
    wiring.Wire(closeButton, {[this] { OnSelectClicked(); }, [this] { OnUpgradeClicked(); },
                              [this] { OnGetMoreClicked(); }, [this] { OnBackButtonClicked.Raise(); }});
}

void CharacterInfoCardController::OnDisable() { wiring.Unwire(); }

void CharacterInfoCardController::OnDestroy() { wiring.Unbind(); }

::CharacterData* CharacterInfoCardController::ShownCharacter() const { return characterData.Get(); }

bool CharacterInfoCardController::IsLocked() const {
    ::CharacterData* character = characterData.Get();
    // Level 0 counts as locked, and so does having no character, which keeps the select button
    // hidden in both cases.
    return character == nullptr || character->Level() == 0;
}

bool CharacterInfoCardController::IsSelectedCharacter() const {
    ::CharacterData* character = characterData.Get();
    // Selection is not cached on the card: it is a comparison with the stored setting, made afresh
    // at each call.
    return character != nullptr &&
           character->ProductId() == CharacterServices::GetUserSettings().GetUserSetting(CharacterIdKey);
}

void CharacterInfoCardController::Setup(ICorvaAvatar* avatar) {
    if (avatar == nullptr) return;
    ::CharacterData* character = avatar->CharacterData();
    if (character == nullptr) return;

    const std::int32_t level = character->Level();
    const UpgradeInfo upgrade = character->GetNextUpgradeInfo();
    const bool atMaxLevel = character->IsAtMaxLevel();
    CharacterStatsCalculator current(character->ProductId(), level);
    CharacterStatsCalculator next(character->ProductId(), level + 1);
    // At level 4 with an upgrade available the panel compares level 4 with level 5. At maximum
    // level, or with no upgrade available, it gets the level 4 calculator twice, and the one built
    // for level 5 goes unused.
    CharacterStatsCalculator& comparison = !atMaxLevel && upgrade.CanUpgrade() ? next : current;
    if (IItemInfoPanel* panel = InfoPanel.Get()) panel->Setup(avatar, current, comparison, true);

    // Must come before the button calls at the end: IsLocked and IsSelectedCharacter read this
    // handle, not the local pointer, and would otherwise answer for the previous character.
    characterData = Platform::Handle<::CharacterData>(character);
    if (LevelBar* bar = levelBar.Get()) bar->UpdateBar(*character, true, true);
    SetText(reachTierXText, ReachTierText(character->UnlockTierNumber()));
    // Without the collection the ability's icon and name keep what they showed, while the charges
    // below are still updated.
    if (AbilitySystem::AbilityDataCollection* abilities = AbilitySystem::AbilityData::Values()) {
        const AbilitySystem::AbilityData& ability = abilities->GetAbilityData(avatar->AbilityId());
        SetPicture(abilityIcon, ability.Icon);
        SetText(abilityName, Localize(ability.DisplayNameTag));
    }
    SetText(abilityCharges, std::to_string(avatar->AbilityCharges()));
    ApplyRarity(character->Rarity(), background, nameTagBackground, bottomPanel, lockedBottomPanel);

    buttons.ShowUpgradeState(atMaxLevel, upgrade, IsLocked());
    buttons.ShowSelectState(IsLocked(), IsSelectedCharacter());
}

// Changes the provider only. The texts and characterData stay as they are until Setup runs, so a
// click in between still acts on the character set before.
void CharacterInfoCardController::SetCharacter(::CharacterData* character) {
    LocalPlayerAvatarProvider* provider = cardAvatarProvider.Get();
    if (provider != nullptr && provider->CorvaAvatar() != nullptr) provider->SetCharacter(character);
}

ICorvaAvatar* CharacterInfoCardController::GetAvatar() const {
    LocalPlayerAvatarProvider* provider = cardAvatarProvider.Get();
    return provider != nullptr ? provider->CorvaAvatar() : nullptr;
}

void CharacterInfoCardController::RefreshCharacter() {
    if (CharacterView* view = characterView.Get()) view->RefreshCharacter(nullptr, nullptr);
}

void CharacterInfoCardController::OnSelectClicked() {
    ::CharacterData* character = characterData.Get();
    if (character == nullptr || IsLocked()) return;
    // The setting is written first because IsSelectedCharacter reads it back for the toggle. The
    // event comes last, when the card already shows the new state.
    CharacterServices::GetUserSettings().SetUserSetting(CharacterIdKey, character->ProductId(), true);
    RefreshCharacter();
    buttons.ShowSelectState(IsLocked(), IsSelectedCharacter());
    OnSelectCharacter.Raise();
}

void CharacterInfoCardController::OnUpgradeClicked() {
    ::CharacterData* character = characterData.Get();
    if (character == nullptr) return;
    // Raised before the upgrade is requested, so listeners see the start before the result even if
    // the callback runs at once.
    OnUpgradeStarted.Raise();
    std::weak_ptr<bool> weak = alive;
    character->Upgrade([this, weak](bool success) {
        // The callback holds a plain `this`, and a result arriving after the card is destroyed
        // must not touch it. The test is whether the pointer has expired, not the flag's value, so
        // `alive` must keep the card as its only lasting owner.
        if (weak.expired()) return;
        // Raised for a failure too, with false.
        OnUpgradeSuccess.Raise(success);
    });
}

void CharacterInfoCardController::OnGetMoreClicked() { EnterShop(); }

// ---- equipment card --------------------------------------------------------------

EquipmentInfoCardController::EquipmentInfoCardController() : alive(std::make_shared<bool>(true)) {}
EquipmentInfoCardController::~EquipmentInfoCardController() { *alive = false; }

void EquipmentInfoCardController::Awake() {
    mainTexId = Platform::Graphics::Shader::PropertyToID(Platform::Graphics::Material::MainTexName);
    // The block exists from Awake to OnDestroy. Outside that span SetEquipment skips the racket
    // texture but still fills the rest of the card.
    propertyBlock = std::make_unique<Platform::Graphics::MaterialPropertyBlock>();
    wiring.Bind(buttons, upgradeAnimator, UpgradeAnimationHash);
}

void EquipmentInfoCardController::OnEnable() {
    wiring.Wire(closeButton, {[this] { OnSelectClicked(); }, [this] { OnUpgradeClicked(); },
                              [this] { OnGetMoreClicked(); }, [this] { OnBackButtonClicked.Raise(); }});
}

void EquipmentInfoCardController::OnDisable() { wiring.Unwire(); }

void EquipmentInfoCardController::OnDestroy() {
    wiring.Unbind();
    racketFrameTexture.reset();
    propertyBlock.reset();
}

Equipment* EquipmentInfoCardController::GetEquipment() const { return equipment.Get(); }

void EquipmentInfoCardController::SetEquipment(Equipment* item) {
    equipment = Platform::Handle<Equipment>(item);
    // A null item clears the handle, so the select and upgrade clicks and RefreshCard do nothing,
    // but the texts and pictures of the last piece stay.
    if (item == nullptr) return;
    CharacterRarity* rarity = item->Rarity();
    SetText(itemName, Localize(item->ProductId()));
    SetText(itemRarity, rarity != nullptr ? Localize(rarity->CrowdinKey) : std::string());

    // The piece's type decides the display: a racket frame shows the 3D container, anything else
    // the flat icon, never both.
    auto* racket = dynamic_cast<RacketFrame*>(item);
    SetActive(icon3DContainer, racket != nullptr);
    if (Platform::Image* picture = equipmentIcon.Get())
        picture->GetGameObject()->SetActive(racket == nullptr);
    // Released before the type is looked at, so switching to a piece that is not a racket frame
    // leaves no texture held.
    racketFrameTexture.reset();
    if (racket != nullptr) {
        racketFrameTexture = racket->GetTexture();
        // Null when no texture was returned or the asset is of another kind; the renderer then
        // keeps its present texture.
        auto texture = std::dynamic_pointer_cast<Platform::Assets::TextureAsset>(racketFrameTexture);
        if (Platform::Graphics::SkinnedMeshRenderer* renderer = racketFrameMeshRenderer.Get();
            renderer != nullptr && texture != nullptr && propertyBlock) {
            // The renderer's current block is read first, so that writing it back changes the main
            // texture and keeps the other overrides.
            renderer->GetPropertyBlock(*propertyBlock);
            propertyBlock->SetTexture(mainTexId, texture->Texture());
            renderer->SetPropertyBlock(*propertyBlock);
        }
    } else if (Platform::Image* picture = equipmentIcon.Get()) {
        picture->SetSprite(item->GetSlotInfo().ItemIcon);
    }

    ApplyRarity(rarity, background, nameTagBackground, bottomPanel, lockedBottomPanel);
    if (rarity != nullptr) {
        if (Platform::TextComponentBase* text = itemRarity.Get())
            text->SetColor(ToUiColor(rarity->RarityFontColor));
        if (EquipmentStatsPanel* panel = equipmentStatsPanel.Get())
            panel->Setup(rarity->NameTagBackgroundDarkColor);
    }
    // Comes last because it works on the stored handle and fills in what depends on level and
    // selection. It can also run alone, leaving name, picture and colours as they are.
    RefreshCard();
}

void EquipmentInfoCardController::RefreshCard() {
    Equipment* item = equipment.Get();
    if (item == nullptr) return;
    SetText(reachTierXText, ReachTierText(item->UnlockTierNumber()));

    const UpgradeInfo upgrade = item->GetNextUpgradeInfo();
    const bool atMaxLevel = item->IsAtMaxLevel();
    const bool compare = !atMaxLevel && upgrade.CanUpgrade();
    auto current = EquipmentStatsCalculator::GetStatsCalculatorFor(*item);
    // Built only when there is a gain to show. For a piece at level 3 this is level 4, and a speed
    // of 10 against 12 gives the speed bar a modifier of 2.
    auto next = compare ? EquipmentStatsCalculator::GetStatsCalculatorFor(*item, item->Level() + 1) : nullptr;
    // Without an upgrade to compare, the same calculator is passed twice and the flag is false, so
    // no bar shows a gain.
    if (EquipmentStatsPanel* panel = equipmentStatsPanel.Get())
        panel->UpdateVisualStats(current.get(), compare ? next.get() : current.get(), compare);
    const SlotInfo slot = item->GetSlotInfo();
    if (LevelBar* bar = levelBar.Get()) bar->UpdateBar(slot, true, true);

    const bool locked = item->IsLocked();
    buttons.ShowUpgradeState(atMaxLevel, upgrade, locked);
    buttons.ShowSelectState(locked, item->IsSelected());
    // The button is null until Awake has bound it. OnSelectClicked checks the lock again for
    // itself, since it can also be called directly.
    if (Platform::Button* button = wiring.SelectButton()) button->SetInteractable(!locked);
}

void EquipmentInfoCardController::OnSelectClicked() {
    Equipment* item = equipment.Get();
    if (item == nullptr || item->IsLocked()) return;
    // The key comes from the piece, unlike the character card's single fixed key.
    CharacterServices::GetUserSettings().SetUserSetting(item->DataKey(), item->ProductId(), true);
    // Locked pieces have already returned above, hence the plain false. IsSelected is asked only
    // after the setting is written.
    buttons.ShowSelectState(false, item->IsSelected());
    OnSelectEquipment.Raise(*item);
}

void EquipmentInfoCardController::OnUpgradeClicked() {
    Equipment* item = equipment.Get();
    if (item == nullptr) return;
    OnUpgradeStarted.Raise();
    std::weak_ptr<bool> weak = alive;
    item->Upgrade([this, weak](bool success) {
        // Same guard as on the character card: once the card and its `alive` are gone, the result
        // is dropped.
        if (weak.expired()) return;
        OnUpgradeSuccess.Raise(success);
    });
}

void EquipmentInfoCardController::OnGetMoreClicked() { EnterShop(); }

}  // namespace Corvalis::Characters::UI

/*
 * Turns a completed wallet transaction into what its popup offers: products to equip and card
 * packs to open. SetupAsync reads the transaction, BuildContents sorts it into contents_, and
 * ApplyContents adjusts the buttons and label to match. After that, Equip and OpenAllPacks work
 * from contents_ when their buttons are clicked. The card list and the transaction text are filled
 * last, by components among the popup's children.
 */
#include "windows/menus/PurchaseCompletePopup.h"

#include <algorithm>
#include <utility>

#include "characters/CharacterData.h"
#include "characters/CharacterManager.h"
#include "characters/CharacterServices.h"
#include "characters/Equipment.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "match/results/RewardsSeams.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Button.h"
#include "ui/widgets/IProductTextComponent.h"
#include "windowscore/LocalizationKeys.h"
#include "windowscore/PopupPresentation.h"
#include "windowscore/PurchaseCompleteSeams.h"

namespace Corvalis::UI {

namespace {

// The first three strings are compared with product types from the wallet catalogue, and the first
// two also serve as keys of productsToEquip. Changing one would make its products go unrecognised.
constexpr const char* CharacterType = "character";
constexpr const char* EquipmentType = "equipment";
constexpr const char* GachaType = "gacha";
constexpr const char* CharacterSettingKey = "character_id";

}  // namespace

// Either service may be absent: Equip and OpenAllPacks test their pointer before using it.
void PurchaseCompletePopup::Inject(Platform::DiContainer& container) {
    Construct(container.TryResolve<Orvex::Gacha::ICorvaGachaService>(),
              container.TryResolve<Characters::IUserSettings>());
}

// Works on its arguments alone, without wallet or popup. For ids c1, e1, c2 and x, typed
// character, equipment, character and something else, productsToEquip holds character with c1 and
// c2 and equipment with e1, equipTypeOrder is character, equipment, and x is left out.
PurchaseContents PurchaseCompletePopup::BuildContents(
    const std::vector<std::string>& productIds, const std::function<std::string(const std::string&)>& typeOf,
    const Orvex::Qbx::QbxHelper::Values& bundleAmounts) {
    PurchaseContents contents;
    for (const std::string& id : productIds) {
        // Without a type lookup the type is empty, matches neither kind, and nothing is offered
        // for equipping.
        const std::string type = typeOf ? typeOf(id) : std::string();
        if (type != CharacterType && type != EquipmentType) continue;
        // The map sorts by key, so the order in which types were first met is kept in a separate
        // list, extended when a type is new.
        auto [entry, added] = contents.productsToEquip.try_emplace(type);
        if (added) contents.equipTypeOrder.push_back(type);
        entry->second.push_back(id);
    }
    // A pack count is a wallet amount the server configures: one open
    // request per unit, so the units are capped.
    Orvex::Qbx::QbxHelper::CappedProductIds packs =
        Orvex::Qbx::QbxHelper::GetCappedProductIdsForType(bundleAmounts, GachaType, MaxPacksPerPurchase);
    if (packs.cut) {
        Platform::Log::Warning("[PurchaseComplete] More than " + std::to_string(MaxPacksPerPurchase) +
                               " card packs bought; the rest stay in the wallet.");
    }
    contents.gachaPacksToOpen = std::move(packs.ids);
    return contents;
}

// The id is taken by value because the coroutine uses its own copy across the wait for the text.
Platform::Task<void> PurchaseCompletePopup::SetupAsync(std::string transactionId) {
    using Orvex::Qbx::QbxHelper;
    const std::function<std::string(const std::string&)> typeOf = [](const std::string& id) {
        const auto product = QbxHelper::GetProduct(id);
        // An unknown product, or one without a type, yields an empty string and is skipped by
        // BuildContents.
        return product != nullptr ? product->Type().value_or(std::string()) : std::string();
    };
    const std::optional<QbxHelper::Values> amounts = QbxHelper::GetTransactionBundleProductValuesForProperty(
        QbxHelper::GetTransaction(transactionId), nullptr);
    // The buttons are settled before the wait below, so they do not depend on the text reload
    // finishing.
    ApplyContents(BuildContents(QbxHelper::GetTransactionProductIds(transactionId), typeOf,
                                amounts.value_or(QbxHelper::Values())));
    if (auto* manager = GetGameObject()->GetComponentInChildren<IPurchaseCompleteManager>())
        manager->InitializePurchaseComplete(transactionId);
    if (auto* text = GetGameObject()->GetComponentInChildren<Orvex::UI::IProductTextComponent>(true)) {
        text->SetTransactionId(transactionId);
        (void)co_await text->ReloadComponentAsync();
    }
}

void PurchaseCompletePopup::ApplyContents(PurchaseContents contents) {
    contents_ = std::move(contents);
    // Binding must come before the visibility is set: the first bind hides the button and would
    // undo a SetActive(true) made earlier.
    BindEquipButton();
    if (Platform::Button* button = equipButton.Get())
        button->GetGameObject()->SetActive(!contents_.productsToEquip.empty());
    // Without packs, the label and the proceed button keep what the template gave them.
    if (contents_.gachaPacksToOpen.empty()) return;
    if (Platform::TextComponentBase* text = textComponent.Get())
        text->SetText(LocalizationKeys::CLAIM_LABEL().Localize());
    // Only the action code added is replaced; the template's own stays.
    if (Platform::Button* button = proceedButton.Get())
        proceedClick_ = button->SubscribeClick([this] { (void)OpenAllPacks(); });
}

// Writes settings in the order the types were met and, within a type, in transaction order.
// Characters share one setting key, so with c1 and c2 bought both are written and c2 comes last.
// Equipment takes its key from the item's tab, so items of one tab follow one another in the same
// way. Unknown ids are logged and skipped.
void PurchaseCompletePopup::Equip() {
    Platform::Handle<::CharacterData> lastCharacter;
    for (const std::string& type : contents_.equipTypeOrder) {
        for (const std::string& id : contents_.productsToEquip[type]) {
            if (type == EquipmentType) {
                Characters::Equipment* item = Characters::Equipments::GetEquipmentFromIdOrNull(id);
                if (item == nullptr) {
                    Platform::Log::Warning("[PurchaseComplete] Unknown equipment " + id + "; not equipped.");
                    continue;
                }
                if (userSettings_ != nullptr)
                    userSettings_->SetUserSetting(
                        Characters::CharacterManager::ConvertTabIDToDataKey(item->GetTabID()), item->Name(),
                        true);
            } else {
                ::CharacterData* character = Characters::Characters::GetCharacterFromIdOrNull(id);
                if (character == nullptr) {
                    Platform::Log::Warning("[PurchaseComplete] Unknown character " + id + "; not equipped.");
                    continue;
                }
                if (userSettings_ != nullptr)
                    userSettings_->SetUserSetting(CharacterSettingKey, character->Name(), true);
                // Recorded even when there is no settings service, so the event below still names
                // the character.
                lastCharacter = Platform::Handle<::CharacterData>(character);
            }
        }
    }
    Orvex::Core::GlobalEventDispatcher::Publish(
        Orvex::Corvalis::Events::OnPurchaseCompleteEquipButtonPress{lastCharacter});
}

Platform::Task<void> PurchaseCompletePopup::OpenAllPacks() {
    if (gachaService_ == nullptr || contents_.gachaPacksToOpen.empty()) co_return;
    co_await gachaService_->OpenMultipleProductGachaPacks(contents_.gachaPacksToOpen);
}

Platform::Task<void> PurchaseCompletePopup::OnUIEnter() {
    blurRequested_ = BeginPopupPresentation();
    return UICanvasBasedUIComponent::OnUIEnter();
}

Platform::Task<void> PurchaseCompletePopup::OnUIExit(bool fromTopOfStack) {
    // Clearing the flag while reading it keeps the blur from being released twice for one entry.
    EndPopupPresentation(std::exchange(blurRequested_, false));
    return UICanvasBasedUIComponent::OnUIExit(fromTopOfStack);
}

void PurchaseCompletePopup::Awake() {
    UICanvasBasedUIComponent::Awake();
    BindEquipButton();
}

void PurchaseCompletePopup::BindEquipButton() {
    Platform::Button* button = equipButton.Get();
    // Awake and ApplyContents both call this, and the first call that finds a button does the
    // work. An empty handle leaves equipBound_ false, so a later call can still bind; this matters
    // because BuildPurchaseComplete assigns equipButton after adding the component.
    if (button == nullptr || equipBound_) return;
    equipBound_ = true;
    button->GetGameObject()->SetActive(false);
    equipClick_ = button->SubscribeClick([this] { Equip(); });
}

void PurchaseCompletePopup::OnDestroy() {
    // Both click listeners capture a bare `this` and must end before the popup does.
    equipClick_ = {};
    proceedClick_ = {};
    UICanvasBasedUIComponent::OnDestroy();
}

}  // namespace Corvalis::UI

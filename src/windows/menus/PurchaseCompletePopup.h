#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/di/DiContainer.h"
#include "platform/engine/Object.h"
#include "platform/tasks/Task.h"
#include "platform/util/EventSource.h"
#include "ui/UICanvasBasedUIComponent.h"
#include "wallet/QbxHelper.h"

namespace Platform {
class Button;
class TextComponentBase;
}  // namespace Platform

namespace Orvex::Gacha {
class ICorvaGachaService;
}

namespace Corvalis::Characters {
class IUserSettings;
}

namespace Corvalis::UI {

// What one completed transaction gave that the popup acts on.
struct PurchaseContents {
    // "character" or "equipment" -> the bought ids of that type, in
    // transaction order; `equipTypeOrder` lists the types as first met.
    std::map<std::string, std::vector<std::string>> productsToEquip;
    std::vector<std::string> equipTypeOrder;
    // One entry per bought card-pack unit.
    std::vector<std::string> gachaPacksToOpen;
};

// The purchase-complete popup (registry entry PurchaseComplete): the cards
// of what the transaction gave (through the purchase-complete manager among
// its children), the equip button for bought characters and equipment, and,
// when packs were bought, a proceed button that opens them one after
// another; the transaction's text is the Orvex::UI::IProductTextComponent
// among its children. One instance serves one transaction. Services come through
// Construct (the card-pack service and the user settings; none: that action
// does nothing).
class PurchaseCompletePopup final : public Orvex::UI::UICanvasBasedUIComponent, public Platform::IInjectable {
public:
    // The most pack units one purchase opens; the rest stay in the wallet.
    static constexpr std::size_t MaxPacksPerPurchase = 100;

    Platform::Handle<Platform::TextComponentBase> textComponent;
    Platform::Handle<Platform::Button> proceedButton;
    Platform::Handle<Platform::Button> equipButton;

    void Inject(Platform::DiContainer& container) override;
    void Construct(Orvex::Gacha::ICorvaGachaService* gachaService,
                   Characters::IUserSettings* userSettings) noexcept {
        gachaService_ = gachaService;
        userSettings_ = userSettings;
    }

    // The products to equip among `productIds` (types read through
    // `typeOf`) and one pack id per unit of the "gacha" values of
    // `bundleAmounts`: a value of 0 or less adds nothing, and past
    // MaxPacksPerPurchase units the rest is left out with a warning.
    [[nodiscard]] static PurchaseContents BuildContents(
        const std::vector<std::string>& productIds,
        const std::function<std::string(const std::string&)>& typeOf,
        const Orvex::Qbx::QbxHelper::Values& bundleAmounts);

    // Set-up for one transaction from the wallet's catalogue, then the card
    // list, then the transaction text (awaited).
    [[nodiscard]] Platform::Task<void> SetupAsync(std::string transactionId);
    // The same from contents already read (what SetupAsync does after reading).
    void ApplyContents(PurchaseContents contents);

    // Writes the bought equipment and characters as the selection (sent to
    // the server) and publishes OnPurchaseCompleteEquipButtonPress with the
    // last bought character (none when no character was bought).
    void Equip();
    // Opens the bought packs one after another through the card-pack service.
    [[nodiscard]] Platform::Task<void> OpenAllPacks();

    [[nodiscard]] const PurchaseContents& contents() const noexcept { return contents_; }

    [[nodiscard]] Platform::Task<void> OnUIEnter() override;
    [[nodiscard]] Platform::Task<void> OnUIExit(bool fromTopOfStack) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Hides the equip button and binds it to Equip, once.
    void BindEquipButton();

    Orvex::Gacha::ICorvaGachaService* gachaService_ = nullptr;
    Characters::IUserSettings* userSettings_ = nullptr;
    PurchaseContents contents_;
    Platform::Subscription equipClick_, proceedClick_;
    bool blurRequested_ = false;
    bool equipBound_ = false;
};

}  // namespace Corvalis::UI

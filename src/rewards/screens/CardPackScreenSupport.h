#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/tasks/Task.h"
#include "rewards/cardpacks/CorvaGachaService.h"
#include "rewards/gacha/GachaPackVisual.h"
#include "rewards/rewardcards/RewardCardDisplay.h"
#include "zr_gacha_protocol_v3/src/zr_gacha.pb.h"

namespace Corvalis::UI {

using Orvex::Corvalis::RewardCard::RewardCardData;
// The display of a reward card in the opening window and the extra card.
using RewardCardSpriteDisplay = Orvex::Corvalis::RewardCard::RewardCardSpriteDisplay;
// The queue of further packs of an opening, in order; the opening window
// takes the ids it opens from the front.
using PendingGachaPacks = std::vector<std::string>;

// The four card rarities that have their own background and sound; Other
// for a card without one of them.
enum class CardRarity { Common, Rare, Epic, Legendary, Other };
[[nodiscard]] CardRarity RarityOf(const RewardCardData& card);

}  // namespace Corvalis::UI

// Small shared pieces of the card-pack screens.
namespace Corvalis::UI::CardPackScreens {

// The name of an answer's result value as the card-pack error popup shows
// it: "Success", "AnotherUnlockInProgress", "Error" for an unlock answer;
// "Success", "InsufficientFunds", "SlotIsUnlocking", "SlotIsLocked",
// "SlotIsFree", "SlotIsUnlocked", "Error" for an open or break-lock answer.
// A value outside the enumeration is shown as its number.
[[nodiscard]] std::string ResultName(zr_gacha::proto::slot_chest_unlock_response::type_result result);
[[nodiscard]] std::string ResultName(zr_gacha::proto::chest_open_response::result_type result);

// The confirm of the card-pack error popup: closes the top window of the
// generic popup's layer and asks the server for the slot list, whose answer
// sets the slot views (and an open slot popup) up again. Not awaited.
void OnErrorPopupClose();
// The card-pack error popup with `errorCode` (empty when no answer came) and
// OnErrorPopupClose as its confirm. Not awaited.
void EnterGachaErrorPopup(std::string errorCode);
// Sends the open request of slot `slotIndex` through the card-pack service
// (no answer without one), then hides the loading window. True for a
// successful open; otherwise the error popup is entered with the answer's
// result name (empty when no answer came) and the task answers false.
[[nodiscard]] Platform::Task<bool> OpenSlotThenHideLoading(std::uint32_t slotIndex);

// The game card-pack service's pack model of the asset-addressing key under
// `parent`; InvalidOperationException without a card-pack service.
[[nodiscard]] Platform::Task<Platform::Handle<Platform::GameObject>> InstantiatePackModel(
    std::string key, Platform::GameObject* parent);

}  // namespace Corvalis::UI::CardPackScreens

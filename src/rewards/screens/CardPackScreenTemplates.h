#pragma once

#include <memory>
#include <string>

namespace Platform {
class GameObject;
}
namespace Platform::Assets {
class ContentCatalogData;
}

namespace Corvalis::UI {

// The object templates of the card-pack screens, with the animator graphs
// whose states, hooks and animation events the screens' code expects:
//
// - slot view ("CardPacks/GachaSlotView") and the row of three
//   (BuildSlotRow, placed by the main menu's template): slot states
//   "Free" (entry), "SeeFirstTime" -> "Locked", "StartUnlock" ->
//   "Unlocking", "Open", "Remove" -> "Free" (RemoveSlotAnimationBehaviour),
//   each entered from any state by its trigger;
// - the three pack popups under their registry templates
//   ("Windows/GachaVictoryPackPopup", "Windows/GachaPremiumPackPopup",
//   "Windows/GachaWindowNoButtons");
// - the pack-opening window ("Windows/GachaOpenPack") with its animator:
//   "Gacha_PackWaiting" -"Open"/"OpenGold"-> "Gacha_PackOpening" /
//   "Gacha_PackOpeningGold" -1 s-> "Gacha_CardReveal" (reveal hook)
//   -0.5 s or "SkipReveal"-> "Gacha_CardIdle" (idle hook) -"RevealCard"->
//   reveal / -"Lineup"-> "Gacha_RewardsLineup" (event ShowAllCards at 0)
//   -0.5 s-> "Gacha_RewardsLineupIdle" -"CollectButtonAppear"->
//   "Gacha_CollectButton" -"Exit"-> "Gacha_Exit" (exit hook) -0.5 s->
//   "Gacha_Closed"; from the idle line-up -"PrepareForReopen"->
//   "Gacha_PrepareForReopen" (prepare hook) -"StartReopen"-> waiting /
//   -"Exit"-> exit;
// - asset-addressing templates: the reward-card display (key
//   "RewardCardSpriteDisplay": states "Hidden", "Play", "Play_FreeCard",
//   "Duplicate" with its refresh event at 0.3 s) and one pack model per
//   key (states "Idle" and "Open", entered by their triggers).
class CardPackScreenTemplates {
public:
    static constexpr const char* SlotViewId = "CardPacks/GachaSlotView";
    static constexpr const char* VictoryPackPopupId = "Windows/GachaVictoryPackPopup";
    static constexpr const char* PremiumPackPopupId = "Windows/GachaPremiumPackPopup";
    static constexpr const char* PopupNoButtonsId = "Windows/GachaWindowNoButtons";
    static constexpr const char* OpenPackId = "Windows/GachaOpenPack";
    static constexpr const char* CardDisplayKey = "RewardCardSpriteDisplay";
    // The tags of the victory pack popup's buttons the card-pack tutorials
    // point at: the start of the unlock and the opening (free or for gems).
    static constexpr const char* StartUnlockButtonTag = "PackStartUnlockButton";
    static constexpr const char* OpenButtonTag = "PackOpenButton";
    static constexpr int SlotViewCount = 3;
    // Seconds of the timed states of the graphs above.
    static constexpr float PackOpeningSeconds = 1.0f;
    static constexpr float CardRevealSeconds = 0.5f;
    static constexpr float LineupSeconds = 0.5f;
    static constexpr float ExitSeconds = 0.5f;
    static constexpr float CardRefreshSeconds = 0.3f;

    CardPackScreenTemplates() = delete;

    // Registers the window and slot-view templates (again replaces them)
    // and makes the window classes known by name to the registry. Main
    // thread.
    static void Register();
    // The row: a GachaSlotsView with SlotViewCount slot views under it, on
    // a new child of `parent`. Gives the row's node.
    static Platform::GameObject* BuildSlotRow(Platform::GameObject& parent);
    // The catalog that addresses the card display and a pack model under
    // every slot and opening-window key of the pack visual sets now known
    // (registered once per process).
    [[nodiscard]] static std::shared_ptr<Platform::Assets::ContentCatalogData> Catalog();
    // Initialises the asset system when needed and installs Catalog in it.
    // Main thread, with an engine running.
    static void InstallCatalog();
};

}  // namespace Corvalis::UI

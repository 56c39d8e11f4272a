#pragma once

#include <functional>
#include <memory>
#include <string>

#include "characters/ui/CardsBar.h"
#include "characters/ui/EquipmentStatsPanel.h"
#include "characters/ui/InfoPanels.h"
#include "characters/ui/UiCommon.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Component.h"
#include "platform/graphics/Material.h"
#include "platform/ui/Button.h"
#include "platform/util/EventSource.h"

class CharacterData;

namespace Platform::Assets {
class LoadedAsset;
}
namespace Platform::Graphics {
class SkinnedMeshRenderer;
}

namespace Corvalis::Characters {
class CharacterView;
class Equipment;
class ICorvaAvatar;
class LocalPlayerAvatarProvider;
}  // namespace Corvalis::Characters

namespace Corvalis::Characters::UI {

// The six button holders and the cost text both info cards share, and the
// state that picks among them.
struct InfoCardButtons {
    NodeHandle selectButtonHolder;
    NodeHandle selectedButtonHolder;
    NodeHandle getMoreButtonHolder;
    NodeHandle getMoreLargeButtonHolder;
    NodeHandle upgradeButtonHolder;
    NodeHandle maxLevelButtonHolder;
    TextHandle upgradeCost;

    // One holder of maximum level, upgrade (with the coin cost), large get
    // more (locked) and get more (unlocked) by the item's state.
    void ShowUpgradeState(bool atMaxLevel, const UpgradeInfo& upgrade, bool locked) const;
    // Select when unlocked and not selected, selected when unlocked and
    // selected, neither when locked.
    void ShowSelectState(bool locked, bool selected) const;
};

// The first button under a holder (inactive ones included); null when none.
[[nodiscard]] Platform::Button* FindButton(const NodeHandle& holder);

// What both info cards do with their buttons: finds the buttons under the
// holders, plays the upgrade trigger on every successful upgrade from Bind to
// Unbind, and routes the clicks from Wire to Unwire. Main thread only.
class InfoCardWiring {
public:
    // The localization key of "reach tier N", followed by the tier's number.
    static constexpr const char* ReachTierKey = "reach_tornel";

    struct Handlers {
        std::function<void()> select;
        std::function<void()> upgrade;
        std::function<void()> getMore;
        std::function<void()> back;
    };

    // `animator` is read at each upgrade, so it must outlive the binding.
    void Bind(const InfoCardButtons& buttons, const Platform::Handle<Platform::Animator>& animator,
              int trigger);
    void Unbind() { upgradeEvent.Reset(); }
    void Wire(const Platform::Handle<Platform::Button>& closeButton, Handlers handlers);
    void Unwire();
    [[nodiscard]] Platform::Button* SelectButton() const { return selectButton.Get(); }

private:
    Platform::Handle<Platform::Button> selectButton;
    Platform::Handle<Platform::Button> upgradeButton;
    Platform::Handle<Platform::Button> getMoreButton;
    Platform::Handle<Platform::Button> getMoreLargeButton;
    Platform::Subscription upgradeEvent;
    Platform::Subscription clicks[5];
};

// The info card of the characters tab: the previewed character's stats,
// level, tier, ability, colours and the button of its state; raises the
// select, upgrade and back events the window handles, and plays the
// upgrade animation on every successful upgrade. Main thread only.
class CharacterInfoCardController final : public Platform::Component {
public:
    static constexpr int UpgradeAnimationHash = Platform::Animator::StringToHash("triggerUpgrade");
    static constexpr int UpgradeModelAnimationHash = Platform::Animator::StringToHash("triggerUpgrade");

    // Set in the scene.
    ImageHandle background;
    ImageHandle bottomPanel;
    ImageHandle lockedBottomPanel;
    ImageHandle nameTagBackground;
    Platform::Handle<LevelBar> levelBar;
    InfoCardButtons buttons;
    TextHandle reachTierXText;
    Platform::Handle<Platform::Button> closeButton;
    TextHandle abilityName;
    TextHandle abilityCharges;
    ImageHandle abilityIcon;
    Platform::Handle<IItemInfoPanel> InfoPanel;
    Platform::Handle<LocalPlayerAvatarProvider> cardAvatarProvider;
    Platform::Handle<Platform::Animator> upgradeAnimator;
    Platform::Handle<Platform::Animator> upgradeModelAnimator;

    Platform::EventSource<> OnSelectCharacter;
    Platform::EventSource<> OnUpgradeStarted;
    Platform::EventSource<bool> OnUpgradeSuccess;
    Platform::EventSource<> OnUpgradeAnimationComplete;
    Platform::EventSource<> OnBackButtonClicked;

    CharacterInfoCardController();
    ~CharacterInfoCardController() override;

    // Shows the avatar's character; nothing without an avatar or character.
    void Setup(ICorvaAvatar* avatar);
    // Gives the character to the card's provider when it already holds an avatar.
    void SetCharacter(::CharacterData* characterData);
    [[nodiscard]] ICorvaAvatar* GetAvatar() const;
    void RefreshCharacter();
    void UpgradeAnimationComplete() { OnUpgradeAnimationComplete.Raise(); }
    [[nodiscard]] ::CharacterData* ShownCharacter() const;

    // The button handlers (also what the buttons call).
    void OnSelectClicked();
    void OnUpgradeClicked();
    void OnGetMoreClicked();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    [[nodiscard]] bool IsLocked() const;
    [[nodiscard]] bool IsSelectedCharacter() const;

    Platform::Handle<CharacterView> characterView;
    Platform::Handle<::CharacterData> characterData;
    std::shared_ptr<bool> alive;
    InfoCardWiring wiring;
};

// The info card of an equipment tab: the previewed piece's name, rarity,
// picture (a 3D racket for racket frames), stats with the next level's gain,
// level, tier and the button of its state. Main thread only.
class EquipmentInfoCardController final : public Platform::Component {
public:
    static constexpr int UpgradeAnimationHash = Platform::Animator::StringToHash("triggerUpgrade");

    // Set in the scene.
    TextHandle itemName;
    TextHandle itemRarity;
    NodeHandle icon3DContainer;
    ImageHandle equipmentIcon;
    Platform::Handle<Platform::Graphics::SkinnedMeshRenderer> racketFrameMeshRenderer;
    ImageHandle background;
    ImageHandle bottomPanel;
    ImageHandle lockedBottomPanel;
    ImageHandle nameTagBackground;
    InfoCardButtons buttons;
    TextHandle reachTierXText;
    Platform::Handle<EquipmentStatsPanel> equipmentStatsPanel;
    Platform::Handle<LevelBar> levelBar;
    Platform::Handle<Platform::Animator> upgradeAnimator;
    Platform::Handle<Platform::Button> closeButton;

    Platform::EventSource<Equipment&> OnSelectEquipment;
    Platform::EventSource<> OnUpgradeStarted;
    Platform::EventSource<bool> OnUpgradeSuccess;
    Platform::EventSource<> OnBackButtonClicked;

    EquipmentInfoCardController();
    ~EquipmentInfoCardController() override;

    void SetEquipment(Equipment* item);
    // Tier text, stats, buttons and select toggle; nothing while no item is set.
    void RefreshCard();
    [[nodiscard]] Equipment* GetEquipment() const;
    // The racket frame texture the card holds; null unless a racket frame is shown.
    [[nodiscard]] const std::shared_ptr<Platform::Assets::LoadedAsset>& RacketFrameTexture() const noexcept {
        return racketFrameTexture;
    }

    void OnSelectClicked();
    void OnUpgradeClicked();
    void OnGetMoreClicked();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Platform::Handle<Equipment> equipment;
    std::shared_ptr<Platform::Assets::LoadedAsset> racketFrameTexture;
    std::unique_ptr<Platform::Graphics::MaterialPropertyBlock> propertyBlock;
    int mainTexId = 0;
    std::shared_ptr<bool> alive;
    InfoCardWiring wiring;
};

}  // namespace Corvalis::Characters::UI

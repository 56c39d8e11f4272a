#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/di/DiContainer.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Vector.h"
#include "platform/tasks/Task.h"
#include "platform/util/EventSource.h"

namespace Platform {
class Button;
class GameObject;
class ITextComponent;
class Slider;
class Tween;
}  // namespace Platform

namespace Orvex::Gacha {
class GachaPack;
}

namespace Orvex::PrizeRoad {
class PrizeRoadManager;
class IPrizeRoadReward;
class PrizeRoadState;
struct PrizeRoadTierState;
}  // namespace Orvex::PrizeRoad

namespace Orvex::UI {
class StandardTimer;
}

namespace Corvalis::Match {
class IPlayerProfileManager;
}

namespace Corvalis::Commerce {

class GachaPrizeRoadReward;
class PrizeRoadNotificationController;

// The prize-road client as the widget asks it: a road's state, and the
// claim of its current tier. Each answers (success, state).
class IPrizeRoadClient {
public:
    using Result = std::pair<bool, std::shared_ptr<Orvex::PrizeRoad::PrizeRoadState>>;

    virtual ~IPrizeRoadClient() = default;
    [[nodiscard]] virtual Platform::Task<Result> SendGetPrizeRoadRequest(std::string prizeRoadId) = 0;
    [[nodiscard]] virtual Platform::Task<Result> SendClaimRequest(std::string prizeRoadId) = 0;
};

// The game's prize-road client behind IPrizeRoadClient (borrowed).
class PrizeRoadManagerClient final : public IPrizeRoadClient {
public:
    explicit PrizeRoadManagerClient(Orvex::PrizeRoad::PrizeRoadManager& manager) : manager_(manager) {}
    [[nodiscard]] Platform::Task<Result> SendGetPrizeRoadRequest(std::string prizeRoadId) override;
    [[nodiscard]] Platform::Task<Result> SendClaimRequest(std::string prizeRoadId) override;

private:
    Orvex::PrizeRoad::PrizeRoadManager& manager_;
};

// The pack information the widget opens: the card-pack popup without
// buttons in place of the top window, with an action run when it closes.
class IPrizeRoadPackInfo {
public:
    virtual ~IPrizeRoadPackInfo() = default;
    [[nodiscard]] virtual Platform::Task<void> ShowPackInfo(const Orvex::Gacha::GachaPack& pack,
                                                            std::function<void()> onClose) = 0;
};

// IPrizeRoadPackInfo through the window registry's "GachaWindowNoButtons".
class WindowPrizeRoadPackInfo final : public IPrizeRoadPackInfo {
public:
    [[nodiscard]] Platform::Task<void> ShowPackInfo(const Orvex::Gacha::GachaPack& pack,
                                                    std::function<void()> onClose) override;
};

// What the widget uses beyond its nodes. Borrowed; they outlive the widget.
struct PrizeRoadUIServices {
    IPrizeRoadClient* Client = nullptr;
    // The player profile holder; none: the widget stays hidden.
    Match::IPlayerProfileManager* Profiles = nullptr;
    // None: the window registry's pack popup.
    IPrizeRoadPackInfo* PackInfo = nullptr;
    // Makes the pack model of an asset-addressing key under a parent; none:
    // the asset layer's tracked instantiation.
    std::function<Platform::Task<Platform::Handle<Platform::GameObject>>(std::string key,
                                                                         Platform::GameObject* parent)>
        InstantiateModel;
};

// The main menu's prize-road widget for the road "daily_wins". Its states:
// hidden (a player below the unlock level, or no road), in progress (the
// reward pack, "{points} / {target}", the countdown with "ends_in"), ready
// to collect ("collect_now", the full bar, the glowing pack; both buttons
// claim), and completed (bar, reward and buttons hidden or inert, the icon
// grey, "collected" and "starts_in" with the countdown to the reset). The
// client's reset event slides it out and, a second later, fetches the new
// road and slides it back in. A continuation stops before touching the
// layout once the widget is disabled or gone. Main thread.
class PrizeRoadUIController final : public Platform::Component, public Platform::IInjectable {
public:
    static constexpr const char* prizeRoadId = "daily_wins";
    // The localization keys of the progress and timer texts.
    static constexpr const char* CollectedKey = "collected";
    static constexpr const char* StartsInKey = "starts_in";
    static constexpr const char* CollectNowKey = "collect_now";
    static constexpr const char* EndsInKey = "ends_in";
    // Where the widget slides to (out of view) and back from, in local units.
    static constexpr Platform::Vector3 SlideOutPosition{0, 262, 0};
    static constexpr float SlideSeconds = 0.4F;
    static constexpr double ClaimDelaySeconds = 1.0;
    static constexpr double ResetDelaySeconds = 1.0;

    // Set in the object template.
    Platform::Handle<Platform::GameObject> container;
    Platform::Handle<Platform::ITextComponent> progressText;
    Platform::Handle<Platform::ITextComponent> timerText;
    Platform::Handle<Orvex::UI::StandardTimer> endTimer;
    Platform::Handle<Platform::Slider> slider;
    Platform::Handle<Platform::GameObject> packParent;
    Platform::Handle<Platform::GameObject> rewardContainer;
    Platform::Handle<Platform::GameObject> barFill;
    Platform::Handle<Platform::GameObject> fullBar;
    Platform::Handle<Platform::GameObject> packGlow;
    Platform::Handle<Platform::Button> prizeRoadButton;
    Platform::Handle<Platform::Button> packButton;
    Platform::Handle<PrizeRoadNotificationController> prizeRoadNotificationController;
    // Enabled exactly while the road is completed.
    Platform::Handle<Platform::Component> iconGrayScaleEffect;

    // The widget's nodes under a new "PrizeRoad" child of `parent` (the
    // main menu's template part): the sliding "Container" with the progress
    // and countdown texts, the timer, the bar with its fill and full bar, the
    // reward's pack parent and glow, both buttons and the badge. The grey
    // icon has no effect component in the headless presentation layer.
    static PrizeRoadUIController* Build(Platform::GameObject& parent);

    PrizeRoadUIController();
    ~PrizeRoadUIController() override;
    PrizeRoadUIController(const PrizeRoadUIController&) = delete;
    PrizeRoadUIController& operator=(const PrizeRoadUIController&) = delete;

    // Construct with the bound prize-road client and profile holder.
    void Inject(Platform::DiContainer& container) override;
    void Construct(PrizeRoadUIServices services);

    // A profile of at least the "PrizeRoadSettings" row 0's `level_unlock`.
    [[nodiscard]] bool IsActive() const;

    [[nodiscard]] Platform::Task<void> Initialize();
    [[nodiscard]] Platform::Task<void> SetupUI();
    [[nodiscard]] Platform::Task<void> SetupForInProgress(std::int32_t maxPoints);
    [[nodiscard]] Platform::Task<void> SetupReward(const Orvex::PrizeRoad::PrizeRoadTierState* tierState);
    [[nodiscard]] Platform::Task<Platform::Handle<Platform::GameObject>> InstantiatePackModel(
        std::string reference);
    // Nobody waits for these two; they return their task for whoever wants it.
    Platform::Task<void> OnPrizeRoadReset();
    Platform::Task<void> ClaimPrize();
    void ButtonCallback();
    void PackButtonCallback();

    [[nodiscard]] bool IsReadyToCollect() const noexcept { return isReadyToCollect; }
    [[nodiscard]] const std::shared_ptr<Orvex::PrizeRoad::PrizeRoadState>& State() const noexcept {
        return prizeRoadState;
    }
    [[nodiscard]] const Platform::Handle<Platform::GameObject>& InstantiatedPack() const noexcept {
        return instantiatedPack;
    }
    // The running slide, while it runs.
    [[nodiscard]] Platform::Tween* Slide() const noexcept;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static Platform::Task<void> InitializeRoutine(Platform::Handle<PrizeRoadUIController> self);
    static Platform::Task<void> SetupUIRoutine(Platform::Handle<PrizeRoadUIController> self);
    static Platform::Task<void> SetupForInProgressRoutine(Platform::Handle<PrizeRoadUIController> self,
                                                          std::int32_t maxPoints);
    static Platform::Task<void> SetupRewardRoutine(
        Platform::Handle<PrizeRoadUIController> self,
        std::shared_ptr<Orvex::PrizeRoad::IPrizeRoadReward> reward);
    static Platform::Task<void> ResetRoutine(Platform::Handle<PrizeRoadUIController> self);
    static Platform::Task<void> ClaimRoutine(Platform::Handle<PrizeRoadUIController> self);

    [[nodiscard]] bool IsUsable() const noexcept { return IsActiveAndEnabled(); }
    void SetupComponentsVisibility(bool complete);
    void SetupForProgressionCompleted();
    void SetupProgressText(std::uint32_t currentPoints, std::int32_t maxPoints);
    void SetupTimer();
    void SetupBar(std::int32_t maxPoints);
    void ShowPackInfo();
    void PlayAnimation(bool playFrom);
    [[nodiscard]] std::uint32_t CurrentPoints() const noexcept;

    PrizeRoadUIServices services_;
    std::unique_ptr<PrizeRoadManagerClient> ownedClient_;
    WindowPrizeRoadPackInfo windowPackInfo_;

    bool isReadyToCollect = false;
    std::shared_ptr<GachaPrizeRoadReward> prizeRoadReward;
    std::shared_ptr<Orvex::PrizeRoad::PrizeRoadState> prizeRoadState;
    Platform::Handle<Platform::GameObject> instantiatedPack;
    Platform::Vector3 initialLocalPosition{};
    Platform::Handle<Platform::Tween> slide_;
    Platform::Subscription resetSubscription_;
    Platform::Subscription buttonClick_;
    Platform::Subscription packClick_;
};

}  // namespace Corvalis::Commerce

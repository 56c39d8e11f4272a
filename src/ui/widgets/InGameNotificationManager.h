#pragma once

#include <functional>
#include <vector>

#include "core/runtime/SingletonComponent.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/util/EventSource.h"
#include "ui/UIEvent.h"

namespace Orvex::UI {

enum class InGameNotificationType {
    HomeNotification = 0,
    FreeCoinsNotification = 1,
    PowersNotification = 2,
    CharactersNotification = 3,
    CharactersTabNotification = 4,
    JerseyTabNotification = 5,
    ShortsTabNotification = 6,
    ShoesTabNotification = 7,
    WristsTabNotification = 8,
    RacketFrameTabNotification = 9,
    ProgressiveRewardsNotification = 10,
    ShopNotification = 11,
    CharacterUpgradeNotification = 12,
    EquipmentsNotification = 13,
    DailyDealsNotification = 14,
    PrizeRoadNotification = 15,
};

class InGameNotificationManager;

// One badge of the tree: a leaf keeps the Notify the game gives it; a
// parent (a node with children) is lit exactly when one of its children is,
// recomputed by Refresh.
class InGameNotificationInfo {
public:
    InGameNotificationType Type{};
    std::vector<InGameNotificationType> ChildrenTypes;  // empty for a leaf

    [[nodiscard]] bool Notify() const noexcept { return notify_; }
    void SetNotify(bool notify) noexcept { notify_ = notify; }
    void OverrideNotify(bool notify) noexcept { notify_ = notify; }

    // Recomputes this node from its children, depth first, looking them up
    // in `owner`: a leaf is left as it is; a parent becomes lit when at least
    // one child is. A child type without a node, or one that would close a
    // cycle, is logged as an error and counts as unlit.
    void Refresh(InGameNotificationManager& owner);

private:
    friend class InGameNotificationManager;
    void Refresh(InGameNotificationManager& owner, std::vector<InGameNotificationType>& path);

    bool notify_ = false;
};

// Owns the badge tree and recomputes it on request. The tree's shape
// (inGameNotifications, at most one node per type, and the roots) is set in
// the object template; the game's subclass decides when each leaf is lit.
// One instance, placed in the game's scene: the class is abstract, so
// Instance never creates one. Main thread only.
class InGameNotificationManager : public Core::SingletonComponent<InGameNotificationManager> {
public:
    // Set in the object template.
    std::vector<InGameNotificationInfo> inGameNotifications;
    std::vector<InGameNotificationType> rootNotificationTypes;

    // Raised after every recomputation (subscribe through it; the manager raises it).
    [[nodiscard]] static UIEvent<InGameNotificationManager>& OnNotificationsRefreshedEvent();

    // The registered manager, else the first one among the loaded objects;
    // null (with an error logged) when the scene holds none.
    [[nodiscard]] static InGameNotificationManager* Instance();
    [[nodiscard]] static InGameNotificationManager* GetInstance() { return Instance(); }
    // The registered manager or one among the loaded objects; null, quietly,
    // when there is none (a screen of a program without badges).
    [[nodiscard]] static InGameNotificationManager* Existing();

    // The first node of that type, or null.
    [[nodiscard]] InGameNotificationInfo* GetNotification(InGameNotificationType type);
    [[nodiscard]] const InGameNotificationInfo* GetNotification(InGameNotificationType type) const;
    [[nodiscard]] const std::vector<InGameNotificationInfo>& InGameNotifications() const noexcept {
        return inGameNotifications;
    }

    // Sets a node's Notify, then recomputes. A type without a node throws
    // Platform::ArgumentException.
    void SetNotify(InGameNotificationType notificationType, bool notify);

    // The subclass's set-up (the game calls it during start-up).
    virtual void Initialize() = 0;
    // The subclass re-evaluates its leaves.
    virtual void ValidateNotifications() = 0;
    // Refreshes each root in order, then raises OnNotificationsRefreshedEvent.
    virtual void UpdateNotifications();
    // Turns every badge off, parents included, without recomputing or raising the event.
    virtual void ClearCachedInfo();

    // Sets a node's Notify without recomputing; the node must exist
    // (Platform::ArgumentException otherwise). Public for the adapters.
    void SetNotifyInternal(InGameNotificationType notificationType, bool notify);

protected:
    // Whether the tree is recomputed when the manager starts.
    [[nodiscard]] virtual bool UpdateNotificationOnStart() const = 0;
    void Start() override;
};

// Shows one badge icon while enabled, following every recomputation.
class InGameNotificationComponent : public Platform::Component {
public:
    // Set in the object template.
    InGameNotificationType notificationType{};
    Platform::Handle<Platform::GameObject> notificationIcon;

    // Shows the icon exactly when the badge of notificationType is lit.
    virtual void Refresh();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Subscription refreshed_;
};

// Something a component raises when its custom action happens (a promotion
// display shown, ...).
// Contract: handlers run on the main thread, in subscription order.
class ICustomAction {
public:
    virtual ~ICustomAction() = default;
    [[nodiscard]] virtual Platform::Subscription SubscribeCustomAction(std::function<void()> handler) = 0;
};

// Sets a badge when another component of its node raises its custom action.
class InGameNotificationAdapter : public Platform::Component {
public:
    // Set in the object template.
    InGameNotificationType notificationType{};
    bool showNotificationIcon = false;

protected:
    // Takes the node's ICustomAction (none: the adapter does nothing).
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnCustomAction();

    Platform::Handle<ICustomAction> customAction_;
    Platform::Subscription subscription_;
};

}  // namespace Orvex::UI

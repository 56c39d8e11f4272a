/*
 * Keeps a tree of notification badges and mirrors their state in icons. A change enters through
 * SetNotify or through an adapter reacting to a custom action; UpdateNotifications then recomputes
 * each root's subtree from the leaves up and raises a static event. Enabled icon components listen
 * to that event and read their node's state back from the manager. Setting a node changes no icon
 * by itself, so SetNotifyInternal and ClearCachedInfo show only after a recomputation.
 */
#include "ui/widgets/InGameNotificationManager.h"

#include <algorithm>
#include <string>

#include "core/runtime/SingletonEngineObjectHelper.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/util/Exceptions.h"
#include "ui/EnumTraits.h"

namespace Orvex::UI {

namespace {

constexpr const char* ManagerTag = "[InGameNotificationManager] ";

}  // namespace

// ---- InGameNotificationInfo ------------------------------------------------------

void InGameNotificationInfo::Refresh(InGameNotificationManager& owner) {
    std::vector<InGameNotificationType> path;
    Refresh(owner, path);
}

// `path` holds the ancestors of this node in the current descent, not every node visited. A node
// listed under two parents is therefore refreshed under both, while A -> B -> A is caught when B
// finds A in the path.
void InGameNotificationInfo::Refresh(InGameNotificationManager& owner,
                                     std::vector<InGameNotificationType>& path) {
    // A leaf returns before the push, so push and pop stay paired and its notify_ keeps the value
    // it was given.
    if (ChildrenTypes.empty()) return;
    path.push_back(Type);
    bool anyLit = false;
    for (InGameNotificationType childType : ChildrenTypes) {
        if (std::find(path.begin(), path.end(), childType) != path.end()) {
            Platform::Log::Error(std::string(ManagerTag) + EnumMemberName(childType) +
                                 " is among its own descendants; its link under " + EnumMemberName(Type) +
                                 " is skipped.");
            continue;
        }
        InGameNotificationInfo* child = owner.GetNotification(childType);
        if (child == nullptr) {
            Platform::Log::Error(std::string(ManagerTag) + EnumMemberName(Type) + " lists " +
                                 EnumMemberName(childType) + ", which has no node.");
            continue;
        }
        // The child is refreshed before its Notify is read, or a parent child would give its old
        // state. No early exit once anyLit is true: the remaining siblings need their own refresh
        // too.
        child->Refresh(owner, path);
        anyLit = anyLit || child->Notify();
    }
    path.pop_back();
    // Overwrites whatever SetNotify put on a parent: children unlit, lit, unlit give true; if all
    // links were skipped the result is false.
    notify_ = anyLit;
}

// ---- InGameNotificationManager ---------------------------------------------------

UIEvent<InGameNotificationManager>& InGameNotificationManager::OnNotificationsRefreshedEvent() {
    // Belongs to the class rather than an instance, so icons can subscribe before a manager
    // exists.
    static UIEvent<InGameNotificationManager> event;
    return event;
}

InGameNotificationManager* InGameNotificationManager::Instance() {
    // Found among the loaded objects only: there is no supplier that could
    // create the abstract class.
    return Core::SingletonEngineObjectHelper<InGameNotificationManager>::Instance();
}

InGameNotificationManager* InGameNotificationManager::Existing() {
    using Helper = Core::SingletonEngineObjectHelper<InGameNotificationManager>;
    if (InGameNotificationManager* registered = Helper::Current()) return registered;
    const Platform::Engine* engine = Platform::Engine::TryCurrent();
    return engine != nullptr ? engine->FindObjectOfType<InGameNotificationManager>() : nullptr;
}

// The pointer goes into the inGameNotifications vector; adding or removing nodes can leave it
// dangling, so look it up again instead of keeping it.
InGameNotificationInfo* InGameNotificationManager::GetNotification(InGameNotificationType type) {
    auto it = std::find_if(inGameNotifications.begin(), inGameNotifications.end(),
                           [type](const InGameNotificationInfo& info) { return info.Type == type; });
    return it != inGameNotifications.end() ? &*it : nullptr;
}

const InGameNotificationInfo* InGameNotificationManager::GetNotification(InGameNotificationType type) const {
    return const_cast<InGameNotificationManager*>(this)->GetNotification(type);
}

void InGameNotificationManager::SetNotify(InGameNotificationType notificationType, bool notify) {
    SetNotifyInternal(notificationType, notify);
    UpdateNotifications();
}

void InGameNotificationManager::SetNotifyInternal(InGameNotificationType notificationType, bool notify) {
    InGameNotificationInfo* node = GetNotification(notificationType);
    if (node == nullptr) {
        throw Platform::ArgumentException("No notification node of type " + EnumMemberName(notificationType) +
                                          ".");
    }
    node->SetNotify(notify);
}

void InGameNotificationManager::UpdateNotifications() {
    // Nodes that no root reaches are not recomputed. A root without a node is logged and the
    // others still run, and the event is raised in either case.
    for (InGameNotificationType rootType : rootNotificationTypes) {
        if (InGameNotificationInfo* root = GetNotification(rootType)) {
            root->Refresh(*this);
        } else {
            Platform::Log::Error(std::string(ManagerTag) + "The root " + EnumMemberName(rootType) +
                                 " has no node.");
        }
    }
    OnNotificationsRefreshedEvent().Raise();
}

void InGameNotificationManager::ClearCachedInfo() {
    for (auto& node : inGameNotifications) node.SetNotify(false);
}

void InGameNotificationManager::Start() {
    if (UpdateNotificationOnStart()) UpdateNotifications();
}

// ---- InGameNotificationComponent -------------------------------------------------

void InGameNotificationComponent::OnEnable() {
    // The event reports only later recomputations, so the direct Refresh below picks up the state
    // set while this component was disabled.
    refreshed_ = InGameNotificationManager::OnNotificationsRefreshedEvent().Subscribe([this] { Refresh(); });
    Refresh();
}

void InGameNotificationComponent::OnDisable() { refreshed_.Reset(); }

void InGameNotificationComponent::Refresh() {
    Platform::GameObject* icon = notificationIcon.Get();
    if (icon == nullptr) return;
    // Existing rather than Instance, because a missing manager is a normal case here: the icon is
    // just hidden.
    const InGameNotificationManager* manager = InGameNotificationManager::Existing();
    const InGameNotificationInfo* node =
        manager != nullptr ? manager->GetNotification(notificationType) : nullptr;
    icon->SetActive(node != nullptr && node->Notify());
}

// ---- InGameNotificationAdapter ---------------------------------------------------

void InGameNotificationAdapter::Awake() {
    customAction_ = Platform::Handle<ICustomAction>(GetComponent<ICustomAction>());
}

void InGameNotificationAdapter::OnEnable() {
    if (ICustomAction* action = customAction_.Get()) {
        subscription_ = action->SubscribeCustomAction([this] { OnCustomAction(); });
    }
}

void InGameNotificationAdapter::OnDisable() { subscription_.Reset(); }

void InGameNotificationAdapter::OnCustomAction() {
    InGameNotificationManager* manager = InGameNotificationManager::Instance();
    if (manager == nullptr) return;
    // Throws when the type has no node, in which case the recomputation below is not reached.
    manager->SetNotifyInternal(notificationType, showNotificationIcon);
    manager->UpdateNotifications();
}

}  // namespace Orvex::UI

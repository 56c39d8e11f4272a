#pragma once

#include <any>
#include <string_view>

#include "platform/engine/Object.h"
#include "platform/routines/Coroutine.h"
#include "platform/routines/Enumerator.h"

namespace Platform {

class GameObject;

// The argument of a SendMessage call; empty for a message without argument.
using MessageArgument = std::any;

// A behaviour attached to a scene node. The engine calls the lifecycle hooks
// on the main thread:
// - Awake once, when the node is (or first becomes) active in the hierarchy;
// - OnEnable / OnDisable each time the component becomes active-and-enabled
//   or stops being so (deactivation, disabling, destruction);
// - Start once, before the first FixedUpdate or Update after the first OnEnable;
// - FixedUpdate on every fixed step, Update and LateUpdate once per frame,
//   while active-and-enabled and started;
// - OnDestroy once, when destroyed, if Awake ran;
// - the application hooks while active-and-enabled.
// A hook that throws is logged through Log::Exception; the engine goes on.
class Component : public Object {
public:
    ~Component() override;

    // The node the component is attached to; valid while the component lives.
    [[nodiscard]] GameObject* GetGameObject() const noexcept { return gameObject_; }

    [[nodiscard]] bool IsEnabled() const noexcept { return enabled_; }
    void SetEnabled(bool enabled);
    // The node is active in the hierarchy and the component is enabled.
    [[nodiscard]] bool IsActiveAndEnabled() const noexcept { return enabledState_; }

    template <class T>
    [[nodiscard]] T* GetComponent() const;

    // Starts a routine owned by this component: the body runs at once up to
    // its first yield, then is stepped by the engine. It stops when this
    // component is destroyed or its node is deactivated. Starting on an
    // inactive node logs an error and returns an empty handle.
    Coroutine StartCoroutine(Enumerator body);
    void StopCoroutine(const Coroutine& coroutine);
    void StopAllCoroutines();

protected:
    Component() : Object("") {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The per-step and per-frame hooks do nothing here; once the engine has
    // seen that a component keeps one of them as it is here, it no longer
    // calls that hook on it.
    virtual void FixedUpdate() { keepsFixedUpdate_ = true; }
    virtual void Update() { keepsUpdate_ = true; }
    virtual void LateUpdate() { keepsLateUpdate_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationFocus(bool hasFocus) { (void)hasFocus; }
    virtual void OnApplicationQuit() {}

    // Receives a message sent by name to the node (GameObject::SendMessage).
    // Returns true when this component has a method of that name.
    virtual bool ReceiveMessage(std::string_view method, const MessageArgument& argument) {
        (void)method;
        (void)argument;
        return false;
    }

private:
    friend class Engine;
    friend class GameObject;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;        // the enabled flag as set
    bool enabledState_ = false;  // OnEnable has run and OnDisable has not since
    bool awakened_ = false;
    bool started_ = false;
    bool pendingStart_ = false;
    // The hook is this class's own, which does nothing.
    bool keepsFixedUpdate_ = false;
    bool keepsUpdate_ = false;
    bool keepsLateUpdate_ = false;
    std::size_t registryIndex_ = 0;  // position in the engine's component list
    // Position in each of the engine's hook lists (FixedUpdate, Update,
    // LateUpdate), while the component is in them.
    std::size_t hookIndex_[3] = {0, 0, 0};
};

}  // namespace Platform

// Component::GetComponent is defined with the node type it forwards to. Every
// file that can call it must see that definition, or the call links only when
// some other object file happens to instantiate the same type.
#include "platform/engine/GameObject.h"  // IWYU pragma: export

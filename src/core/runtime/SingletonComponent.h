#pragma once

#include <string>

#include "core/runtime/PersistentSingletonsParentObject.h"
#include "core/runtime/SingletonEngineObjectHelper.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "platform/util/TypeName.h"

namespace Orvex::Core {

// One component of type T (the deriving class itself) on a node that
// survives scene changes, found or created on the main thread on first
// access and never again once the application quits.
//
// The base owns the component's Awake and OnApplicationQuit; a derived class
// puts its own work in OnAwake and OnApplicationQuitting, which run after the
// base's registration and quit steps.
template <class T>
class SingletonComponent : public Platform::Component {
public:
    // The instance: the registered one, else one found among the loaded
    // objects, else a new one on a node named after T. Null after quit (with
    // a warning each time). Any thread.
    static T* Instance() { return GetInstance(); }
    static T* GetInstance() {
        InstallSupplier();
        return SingletonEngineObjectHelper<T>::Instance();
    }

    // True: the node moves under "PersistentSingletons". A manager that must
    // stay in its scene returns false.
    [[nodiscard]] virtual bool AddToPersistentRoot() { return true; }

protected:
    void Awake() final {
        T* self = dynamic_cast<T*>(this);
        if (self == nullptr) {
            std::string actual = Platform::DemangledName(typeid(*this));
            Platform::Log::Error(
                "[SingletonComponent] Developer error  - the template argument type should be the "
                "class's own type: " +
                actual + " : SingletonComponent<" + actual + ">");
            return;
        }
        SingletonEngineObjectHelper<T>::RegisterInstance(self);
        if (AddToPersistentRoot() && IsAlive() && !IsDestroyRequested()) {
            Platform::GameObject* root = PersistentSingletonsParentObject::RootNode();
            Platform::GameObject* node = GetGameObject();
            if (node != root && node->Parent() != root) node->SetParent(root);
        }
        OnAwake();
    }

    void OnApplicationQuit() final {
        SingletonEngineObjectHelper<T>::SetApplicationIsQuitting(dynamic_cast<const T*>(this));
        OnApplicationQuitting();
    }

    virtual void OnAwake() {}
    virtual void OnApplicationQuitting() {}

private:
    static void InstallSupplier() {
        static const bool installed = [] {
            SingletonEngineObjectHelper<T>::SetSupplier([]() -> T* {
                Platform::GameObject* node = Platform::GameObject::Create(Platform::ShortTypeName<T>());
                T* component = node->template AddComponent<T>();
                Platform::GameObject* root = PersistentSingletonsParentObject::RootNode();
                if (component->IsAlive() && component->AddToPersistentRoot() && node->Parent() != root) {
                    node->SetParent(root);
                }
                return component;
            });
            return true;
        }();
        (void)installed;
    }
};

}  // namespace Orvex::Core

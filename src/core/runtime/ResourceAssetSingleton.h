#pragma once

#include "platform/engine/Application.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/util/TypeName.h"

namespace Orvex::Core {

// Called on a resource singleton right after it was loaded.
class IResourceAssetSingletonLoaded {
public:
    virtual ~IResourceAssetSingletonLoaded() = default;
    virtual void OnLoaded() = 0;
};

// One settings asset of type T, loaded from the built-in resources: the
// resource named exactly T's short name, else the first resource that is a T.
// Null when there is none (the next access tries again). Main thread.
template <class T>
class ResourceAssetSingleton : public Platform::Asset {
public:
    static T* Instance() {
        if (T* loaded = instance.Get()) return loaded;
        T* found = Platform::Resources::Load<T>(Platform::ShortTypeName<T>());
        if (found == nullptr) {
            auto all = Platform::Resources::LoadAll<T>();
            if (!all.empty()) found = all.front();
        }
        if (found != nullptr) {
            if (auto* hook = dynamic_cast<IResourceAssetSingletonLoaded*>(found)) hook->OnLoaded();
        }
        instance = Platform::Handle<T>(found);
        return found;
    }

private:
    // Reads as null once the engine that loaded it is gone.
    static inline Platform::Handle<T> instance;
};

// An asset with run-time enable and disable hooks.
class ZRAsset : public Platform::Asset {
protected:
    virtual void OnRuntimeEnable() {}
    virtual void OnRuntimeDisable() {}

    void OnEnable() override { OnRuntimeEnable(); }
    void OnDisable() override {
        if (Platform::Application::IsPlaying()) OnRuntimeDisable();
    }
};

}  // namespace Orvex::Core

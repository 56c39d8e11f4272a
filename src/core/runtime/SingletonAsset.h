#pragma once

#include <map>
#include <string>
#include <typeindex>
#include <vector>

#include "core/runtime/MainThreadDispatcher.h"
#include "core/runtime/SingletonComponent.h"
#include "core/runtime/SingletonEngineObjectHelper.h"
#include "platform/engine/Application.h"
#include "platform/engine/Asset.h"
#include "platform/log/Log.h"
#include "platform/util/TypeName.h"

namespace Orvex::Core {

// Shows the singleton assets in use (development builds).
class SingletonAssetDebugger final : public SingletonComponent<SingletonAssetDebugger> {
public:
    // Ignores null; otherwise records `asset` under its run-time type.
    void SetSingleton(Platform::Asset* asset);
    [[nodiscard]] const std::vector<Platform::Handle<Platform::Asset>>& SingletonAssets() const noexcept {
        return singletonAssets_;
    }

private:
    std::map<std::type_index, Platform::Handle<Platform::Asset>> instances_;
    std::vector<Platform::Handle<Platform::Asset>> singletonAssets_;
};

// One loaded asset of type T (the deriving class itself), found among the
// objects in memory; never created.
template <class T>
class SingletonAsset : public Platform::Asset {
public:
    static T* Instance() { return GetInstance(); }
    static T* GetInstance() {
        T* result = SingletonEngineObjectHelper<T>::Instance();
        if (!SingletonEngineObjectHelper<SingletonAssetDebugger>::ApplicationIsQuitting()) {
            MainThreadDispatcher::Invoke(
                [handle = Platform::Handle<T>(result)] {
                    if (!Platform::Application::IsDevelopmentBuild()) return;
                    if (auto* debugger = SingletonAssetDebugger::Instance())
                        debugger->SetSingleton(handle.Get());
                },
                true);
        }
        return result;
    }

protected:
    void Awake() override {
        T* self = dynamic_cast<T*>(this);
        if (self == nullptr) {
            std::string actual = Platform::DemangledName(typeid(*this));
            Platform::Log::Error(
                "[SingletonAsset] Developer error  - the template argument type should be the "
                "class's own type: " +
                actual + " : SingletonAsset<" + actual + ">");
            return;
        }
        SingletonEngineObjectHelper<T>::RegisterInstance(self);
        // Assets already survive scene loads in this engine.
    }
};

}  // namespace Orvex::Core

#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>

#include "core/runtime/MainThreadDispatcher.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/util/TypeName.h"

namespace Orvex::Core {

inline constexpr const char* SingletonEngineObjectTag = "[SingletonEngineObject]";

// The one-instance bookkeeping shared by the component and asset singletons
// of type T: the registered instance (a weak handle, so an instance the engine
// destroyed counts as missing), how to create one, and whether the registered
// instance has seen the application quit. Process-wide; reset when the
// engine goes.
template <class T>
class SingletonEngineObjectHelper {
public:
    // How to create the instance when none exists (set by SingletonComponent).
    static void SetSupplier(std::function<T*()> supplier) {
        std::lock_guard lock(State().mutex);
        State().supplier = std::move(supplier);
    }

    // Any thread. Find-or-create runs on the main thread; a worker caller
    // blocks until the main thread has run it.
    static T* Instance() {
        if (ApplicationIsQuitting()) {
            Platform::Log::Warning(
                std::string(SingletonEngineObjectTag) + " Instance '" + Platform::TypeName<T>() +
                "' already destroyed on application quit. Won't create again - returning null.");
            return nullptr;
        }
        if (T* live = Current()) return live;
        // While the engine tears its scenes down nothing new is made: a
        // component stopping on its way out finds no instance.
        if (const Platform::Engine* engine = Platform::Engine::TryCurrent();
            engine && engine->IsTearingDown()) {
            return nullptr;
        }
        MainThreadDispatcher::InvokeAndWait([] { FindOrCreate(); });
        T* result = Current();
        if (result == nullptr) {
            Platform::Log::Error(std::string(SingletonEngineObjectTag) +
                                 " Failed to create Singleton of type " + Platform::TypeName<T>());
        }
        return result;
    }

    // Called from the creation hooks: the first instance is registered, a
    // second live one is destroyed with an error.
    static void RegisterInstance(T* object) {
        T* live = Current();
        if (live == nullptr) {
            Store(object);
        } else if (live != object) {
            LogDuplicate();
            Platform::Object::Destroy(object);
        }
    }

    // Marks the quit only when `object` is the registered instance.
    static void SetApplicationIsQuitting(const T* object) {
        if (object != nullptr && Current() == object) State().quitting.store(true, std::memory_order_seq_cst);
    }

    [[nodiscard]] static bool ApplicationIsQuitting() {
        return State().quitting.load(std::memory_order_seq_cst);
    }

    [[nodiscard]] static T* Current() {
        std::lock_guard lock(State().mutex);
        return State().instance.Get();
    }

private:
    struct Shared {
        Shared() {
            Platform::Engine::RegisterTeardownHook([this] {
                std::lock_guard lock(mutex);
                instance.Reset();
                quitting.store(false);
            });
        }
        std::mutex mutex;
        Platform::Handle<T> instance;
        std::function<T*()> supplier;
        std::atomic<bool> quitting{false};
    };

    static Shared& State() {
        static Shared shared;
        return shared;
    }

    static void Store(T* object) {
        std::lock_guard lock(State().mutex);
        State().instance = Platform::Handle<T>(object);
    }

    static void LogDuplicate() {
        Platform::Log::Error(std::string(SingletonEngineObjectTag) +
                             " Something went really wrong  - there should never be more than 1 " +
                             Platform::TypeName<T>() + " singleton!");
    }

    static void FindOrCreate() {
        if (Current() != nullptr) return;
        auto found = Platform::Engine::Current().FindObjectsOfTypeAll<T>();
        if (!found.empty()) {
            Store(found.front());
            if (found.size() >= 2) {
                LogDuplicate();
                for (std::size_t i = 1; i < found.size(); ++i) Platform::Object::Destroy(found[i]);
            }
            return;
        }
        if (!Platform::Application::IsPlaying()) {
            Platform::Log::Error(std::string(SingletonEngineObjectTag) + " Creating a new " +
                                 Platform::TypeName<T>() +
                                 " singleton is only allowed when the application is running!");
            return;
        }
        std::function<T*()> supplier;
        {
            std::lock_guard lock(State().mutex);
            supplier = State().supplier;
        }
        T* created = supplier ? supplier() : nullptr;
        Store(created);
    }
};

}  // namespace Orvex::Core

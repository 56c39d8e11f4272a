#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Corvalis::Services {

// The base of a component of which each loaded scene holds one, reached
// statically while its scene lives. Unlike the persistent singletons it never
// creates an instance and never moves one out of its scene.
//
// The first component of T to awake registers itself while no live one is
// registered; later ones are left alone (neither removed nor reported). The
// slot is a weak handle: once the registered component is destroyed with its
// scene, Instance reads null until the next component of T awakes.
template <class T>
class SceneBoundSingletonBehaviour : public Platform::Component {
public:
    // The registered live instance; null when there is none. Main thread.
    [[nodiscard]] static T* Instance() noexcept { return Slot().Get(); }

protected:
    void Awake() override {
        if (Slot()) return;
        if (T* self = dynamic_cast<T*>(this)) Slot() = Platform::Handle<T>(self);
    }

private:
    static Platform::Handle<T>& Slot() noexcept {
        static Platform::Handle<T> slot;
        return slot;
    }
};

}  // namespace Corvalis::Services

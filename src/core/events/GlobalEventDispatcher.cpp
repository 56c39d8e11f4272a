#include "core/events/GlobalEventDispatcher.h"

#include <new>

namespace Orvex::Core {

TypedEventDispatcher& GlobalEventDispatcher::Instance() {
    // Constructed in static storage and never destroyed, so that objects torn
    // down at exit can still unsubscribe. The local static's initialisation
    // is the lazy holder's lock.
    alignas(TypedEventDispatcher) static unsigned char storage[sizeof(TypedEventDispatcher)];
    static TypedEventDispatcher* const instance = new (storage) TypedEventDispatcher();
    return *instance;
}

}  // namespace Orvex::Core

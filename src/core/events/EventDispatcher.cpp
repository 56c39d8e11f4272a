#include "core/events/EventDispatcher.h"

#include <new>

namespace Orvex::Core {

const ObjectArray& ArrayWithNull() {
    // Never destroyed, like the global instance, so a publish at exit still finds it.
    alignas(ObjectArray) static unsigned char storage[sizeof(ObjectArray)];
    static const ObjectArray* const arrayWithNull = new (storage) ObjectArray(1);
    return *arrayWithNull;
}

EventDispatcher<>& EventDispatcher<>::GlobalInstance() {
    // In static storage and never destroyed, so that objects torn down at exit
    // can still unsubscribe.
    alignas(EventDispatcher<>) static unsigned char storage[sizeof(EventDispatcher<>)];
    static EventDispatcher<>* const instance = new (storage) EventDispatcher<>();
    return *instance;
}

}  // namespace Orvex::Core

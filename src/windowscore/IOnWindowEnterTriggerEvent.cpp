/*
 * Wraps the window that fires in a handle and publishes it as an event on the global dispatcher.
 */
#include "windowscore/IOnWindowEnterTriggerEvent.h"

#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"

void IOnWindowEnterTriggerEvent::FireEvent() {
    Orvex::Core::GlobalEventDispatcher::Publish(
        Orvex::Corvalis::Events::Windows::OnWindowEnter(Platform::Handle<IOnWindowEnterTriggerEvent>(this)));
}

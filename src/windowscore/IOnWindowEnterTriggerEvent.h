#pragma once

// A window that announces that it was entered (the main menu, match result,
// set-break, victory-pack and pack-opening windows): each calls FireEvent
// once its entry transition has finished. The tutorial's match-events
// listener receives the event. The implementer is a window component, so the
// event holds it through a weak handle.
class IOnWindowEnterTriggerEvent {
public:
    virtual ~IOnWindowEnterTriggerEvent() = default;

    // Publishes Windows::OnWindowEnter with this window on the global event
    // dispatcher. Main thread.
    virtual void FireEvent();
};

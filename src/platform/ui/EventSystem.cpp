#include "platform/ui/EventSystem.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace Platform {

namespace {

// Handles read as null once their object is gone, so a destroyed event
// system is never current; the teardown drops the last one of an engine.
Handle<EventSystem>& CurrentHandle() {
    static Handle<EventSystem> current;
    return current;
}

const bool eventSystemResetRegistered = [] {
    Engine::RegisterTeardownHook([] { CurrentHandle().Reset(); });
    return true;
}();

}  // namespace

EventSystem* EventSystem::Current() noexcept {
    (void)eventSystemResetRegistered;
    return CurrentHandle().Get();
}

void EventSystem::SelectInCurrent(GameObject* node) noexcept {
    if (EventSystem* current = Current()) current->SetSelectedGameObject(node);
}

void EventSystem::OnEnable() { CurrentHandle() = Handle<EventSystem>(this); }

void EventSystem::OnDisable() {
    if (CurrentHandle().Get() == this) CurrentHandle().Reset();
}

}  // namespace Platform

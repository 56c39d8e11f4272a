/*
 * Polls the UI event system's selected object and publishes its path on the global bus when it
 * differs from the last published one, which is static and thus shared by all instances.
 */
#include "analytics/telemetry/LastButtonClickedFinder.h"

#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/util/EngineExtensions.h"
#include "platform/engine/Engine.h"
#include "platform/ui/EventSystem.h"

namespace Corvalis::Telemetry {

namespace {

std::string& LastPath() {
    static std::string path;
    return path;
}

const bool lastButtonClickedFinderResetRegistered = [] {
    Platform::Engine::RegisterTeardownHook([] { LastPath().clear(); });
    return true;
}();

}  // namespace

const std::string& LastButtonClickedFinder::LastPublishedPath() noexcept {
    (void)lastButtonClickedFinderResetRegistered;
    return LastPath();
}

void LastButtonClickedFinder::Update() {
    (void)lastButtonClickedFinderResetRegistered;
    Platform::EventSystem* eventSystem = Platform::EventSystem::Current();
    if (eventSystem == nullptr) return;
    Platform::GameObject* selected = eventSystem->CurrentSelectedGameObject();
    if (selected == nullptr) return;
    std::string path = Orvex::Core::TransformExtensions::GetPath(selected, nullptr, "");
    // Selecting A, then nothing, then A again publishes once, because an empty selection returns
    // earlier and leaves the stored path alone.
    if (path == LastPath()) return;
    // Copied before the move below empties path, and before publishing, so a handler reading
    // LastPublishedPath gets the new value.
    LastPath() = path;
    Orvex::Core::GlobalEventDispatcher::Publish(
        Orvex::Corvalis::Events::LastButtonClickedUpdate(std::move(path)));
}

}  // namespace Corvalis::Telemetry

/*
 * Feeds text labels from live game state by several routes: events for a match start or an
 * environment change, a repeating coroutine for latency, and a single write at start for the user
 * id. Callbacks and the coroutine hold their component through a handle and check it on each run,
 * so they stop acting once it is gone. Labels, buttons and data sources may be absent; the code
 * then skips the step or shows the prefix with empty text.
 */
#include "devtools/hooks/FramePrinter.h"

#include <string>

#include "core/environment/BuildEnvironmentRouter.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "devtools/hooks/DebugColours.h"
#include "match/driver/MatchSeams.h"
#include "match/relay/NetworkManager.h"
#include "platform/debug/Clipboard.h"
#include "platform/engine/GameObject.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Button.h"
#include "services/UserProfileData.h"
#include "simulation/state/IMatchDriver.h"

namespace Corvalis::DevTools {

namespace {

void Hide(const Platform::Handle<Platform::TextComponentBase>& label) {
    if (Platform::TextComponentBase* text = label.Get()) text->GetGameObject()->SetActive(false);
}

}  // namespace

// ---- FramePrinter ------------------------------------------------------------------

void FramePrinter::OnEnable() {
    // Paired with OnDisable, so a disabled printer leaves its labels alone when a match starts.
    matchStarted = Orvex::Core::GlobalEventDispatcher::Subscribe<Orvex::Corvalis::Events::Match::Started>(
        [self = Platform::Handle<FramePrinter>(this)](const Orvex::Corvalis::Events::Match::Started&) {
            if (FramePrinter* printer = self.Get()) {
                Hide(printer->localFrame);
                Hide(printer->opponentFrame);
            }
        });
}

void FramePrinter::OnDisable() { matchStarted = {}; }

void FramePrinter::UpdateFrames() {
    const Simulation::IMatchDriver* driver = Simulation::IMatchDriver::Current();
    Platform::TextComponentBase* label = localFrame.Get();
    // The new text does not bring back a label hidden at match start; nothing here activates it
    // again.
    if (driver == nullptr || driver->StateManager() == nullptr || label == nullptr) return;
    label->SetText(std::to_string(driver->LastKeyFrame()));
}

// ---- LatencyPrinter ----------------------------------------------------------------

Platform::Graphics::Color LatencyPrinter::ColourOf(int milliseconds) noexcept {
    // The highest limit is tested first, so the order matters: 120 is red, 99 and 50 are yellow,
    // 49 is green.
    if (milliseconds > 99) return DebugColours::Red;
    if (milliseconds > 49) return DebugColours::Yellow;
    return DebugColours::Green;
}

void LatencyPrinter::Start() {
    // A source set before Start is kept. The default fills an empty function, which Show could not
    // call without an exception.
    if (!averageLatencySource) {
        averageLatencySource = []() -> std::optional<float> {
            const Match::NetworkManager* relay = Match::NetworkManager::Instance();
            if (relay == nullptr) return std::nullopt;
            return relay->AverageLatency();
        };
    }
    (void)StartCoroutine(Refresh(Platform::Handle<LatencyPrinter>(this)));
}

// The handle is passed by value so that it lives in the coroutine's own frame across the waits.
// The component is looked up afresh after each wait, and a null result ends the loop.
Platform::Enumerator LatencyPrinter::Refresh(Platform::Handle<LatencyPrinter> self) {
    while (LatencyPrinter* printer = self.Get()) {
        printer->Show();
        co_yield Platform::WaitForSeconds{RefreshSeconds};
    }
}

void LatencyPrinter::Show() {
    Platform::TextComponentBase* label = text.Get();
    const std::optional<float> seconds = averageLatencySource();
    if (label == nullptr || !seconds) return;
    // The cast drops the fraction before the colour is chosen: 0.0999 s becomes 99 and shows
    // yellow, not red.
    const int milliseconds = static_cast<int>(*seconds * 1000.0f);
    label->SetText(std::to_string(milliseconds));
    label->SetColor(ColourOf(milliseconds));
}

// ---- DevelopmentEnvironmentDebugText -----------------------------------------------

void DevelopmentEnvironmentDebugText::Start() {
    if (auto* router = Orvex::Core::BuildEnvironmentRouter::Instance()) {
        environmentChanged = router->AddOnEnvironmentChanged(
            [self = Platform::Handle<DevelopmentEnvironmentDebugText>(this)](Orvex::Core::BuildEnvironment) {
                if (DevelopmentEnvironmentDebugText* readout = self.Get()) readout->Show();
            });
    }
    Show();
}

void DevelopmentEnvironmentDebugText::OnDestroy() { environmentChanged = {}; }

void DevelopmentEnvironmentDebugText::Show() {
    Platform::TextComponentBase* label = text.Get();
    if (label == nullptr) return;
    const auto* router = Orvex::Core::BuildEnvironmentRouter::Instance();
    const Orvex::Core::BuildEnvironmentSettings* settings = router != nullptr ? router->Settings() : nullptr;
    // A display name of Staging gives "env : Staging "; without settings only the prefix and the
    // trailing space remain.
    label->SetText(std::string(Prefix) + (settings != nullptr ? settings->DisplayName() : std::string()) +
                   " ");
}

// ---- UserIdDebugText ---------------------------------------------------------------

void UserIdDebugText::Inject(Platform::DiContainer& container) {
    if (auto* manager = container.TryResolve<Match::IPlayerProfileManager>()) Construct(manager);
}

std::string UserIdDebugText::UserId() const {
    return playerProfileManager != nullptr ? playerProfileManager->PlayerProfile().UserID : std::string();
}

void UserIdDebugText::Start() {
    if (Platform::TextComponentBase* label = text.Get()) label->SetText(std::string(Prefix) + UserId());
    if (Platform::Button* target = button.Get()) {
        click = target->SubscribeClick([self = Platform::Handle<UserIdDebugText>(this)] {
            // The id is read at the click, so the clipboard gets the current one even if the
            // label, written once at start, shows an older one.
            if (UserIdDebugText* readout = self.Get()) Platform::Debug::Clipboard::SetText(readout->UserId());
        });
    }
}

void UserIdDebugText::OnDestroy() { click = {}; }

}  // namespace Corvalis::DevTools

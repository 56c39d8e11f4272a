/*
 * Preselects the running environment in the dropdown, then applies what was picked when accept is
 * clicked. Start records the selected option as the baseline, and Accept compares with it to
 * decide whether the router must switch. The configuration flag and the endpoint go out through
 * the injected selection, and the window closes last.
 */
#include "windows/menus/EnvironmentSelectorWindow.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "core/environment/BuildEnvironmentRouter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "windowscore/Window.h"

namespace Corvalis::UI {

namespace {

using Orvex::Core::BuildEnvironment;
using Orvex::Core::BuildEnvironmentRouter;

// The characters are taken as unsigned char because std::tolower is undefined for negative values
// other than EOF. Texts of different length never match.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(
        a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// The environment of option `index`, when it is one the router has settings for.
std::optional<BuildEnvironment> ConfiguredEnvironment(const BuildEnvironmentRouter& router, int index) {
    const std::vector<Orvex::Core::BuildEnvironmentSettings*> settings = router.SettingsArray();
    // The range and size tests must come before the indexing, which they guard. With two settings
    // entries, option 2 yields no environment, as does an entry that is null.
    if (index < static_cast<int>(BuildEnvironment::Development) ||
        index > static_cast<int>(BuildEnvironment::Production) ||
        index >= static_cast<int>(settings.size()) || settings[static_cast<std::size_t>(index)] == nullptr)
        return std::nullopt;
    return static_cast<BuildEnvironment>(index);
}

}  // namespace

void EnvironmentSelectorWindow::Inject(Platform::DiContainer& container) {
    Construct(container.TryResolve<IEnvironmentSelection>());
}

void EnvironmentSelectorWindow::Start() {
    Platform::Dropdown* environments = environmentDropDown.Get();
    const BuildEnvironmentRouter* router = BuildEnvironmentRouter::Instance();
    if (environments != nullptr && router != nullptr && router->Settings() != nullptr) {
        const std::string& current = router->Settings()->DisplayName();
        const auto& options = environments->Options();
        for (std::size_t i = 0; i < options.size(); ++i)
            if (EqualsIgnoringCase(options[i].text, current)) environments->SetValue(static_cast<int>(i));
    }
    // Read after the preselection above; taken earlier, it could make Accept see a change nobody
    // picked. When no option matches, the dropdown's existing value becomes the baseline.
    previousEnvironmentValue = environments != nullptr ? environments->Value() : 0;
    if (Platform::Dropdown* configuration = configurationDropdown.Get()) configuration->SetValue(0);
    if (Platform::Button* accept = acceptButton.Get()) {
        Platform::Handle<EnvironmentSelectorWindow> self(this);
        acceptClick = accept->SubscribeClick([self] {
            if (EnvironmentSelectorWindow* window = self.Get()) window->Accept();
        });
    }
}

void EnvironmentSelectorWindow::OnDestroy() { acceptClick = {}; }

void EnvironmentSelectorWindow::Accept() {
    const Platform::Dropdown* configuration = configurationDropdown.Get();
    // Only option 1 selects the bundled configuration; a missing dropdown counts as the downloaded
    // one.
    if (selection_ != nullptr)
        selection_->SetUseBundledConfiguration(configuration != nullptr && configuration->Value() == 1);

    if (BuildEnvironmentRouter* router = BuildEnvironmentRouter::Instance()) {
        const Platform::Dropdown* environments = environmentDropDown.Get();
        // A missing dropdown falls back to the baseline, so it never causes a switch.
        const int selected = environments != nullptr ? environments->Value() : previousEnvironmentValue;
        if (selected != previousEnvironmentValue) {
            if (const auto environment = ConfiguredEnvironment(*router, selected))
                router->SetBuildEnvironment(*environment);
        }
        // Settings are read from the router after the possible switch, so the endpoint goes with
        // the environment now in force, and it is sent even when nothing changed.
        if (selection_ != nullptr && router->Settings() != nullptr)
            selection_->SetBackendEndPoint(router->Settings()->NetworkSettings().VorlinkEndpoint());
    }

    if (const Window* entry = Window::EnvironmentSelector()) (void)entry->ExitTopAsync();
}

}  // namespace Corvalis::UI

#pragma once

#include <string_view>

#include "platform/di/DiContainer.h"
#include "platform/engine/Object.h"
#include "platform/util/EventSource.h"
#include "ui/UICanvasBasedUIComponent.h"

namespace Platform {
class Button;
class Dropdown;
}  // namespace Platform

namespace Corvalis::UI {

// What accepting the environment selector changes beyond the windows: the
// configuration source of the next configuration load, and the backend
// client's endpoint (the backend client's SetEndPoint). Main thread.
class IEnvironmentSelection {
public:
    virtual ~IEnvironmentSelection() = default;
    virtual void SetUseBundledConfiguration(bool useBundled) = 0;
    virtual void SetBackendEndPoint(std::string_view endpoint) = 0;
};

// The developer window that picks the build environment and the
// configuration source. environmentDropDown lists the environments in their
// numeric order (Development, Testing, Staging, Production);
// configurationDropdown offers the downloaded configuration (0) and the one
// shipped with the build (1). When the window first becomes active it
// selects the current environment (by display name, ignoring case; the last
// match) and the downloaded configuration. Accept switches the environment
// when it changed and always points the backend client at the selected
// environment's configured endpoint, then closes the window. Only the
// configured environments can be chosen: an option beyond them keeps the
// current environment. The back button does nothing here. Main thread.
class EnvironmentSelectorWindow final : public Orvex::UI::UICanvasBasedUIComponent,
                                        public Platform::IInjectable {
public:
    Platform::Handle<Platform::Dropdown> environmentDropDown;
    Platform::Handle<Platform::Dropdown> configurationDropdown;
    Platform::Handle<Platform::Button> acceptButton;

    void Inject(Platform::DiContainer& container) override;
    // Borrowed; outlives the window. Null leaves the endpoint and the
    // configuration flag alone.
    void Construct(IEnvironmentSelection* selection) noexcept { selection_ = selection; }

    [[nodiscard]] bool TryCustomBackButtonBehaviour() override { return true; }
    void Accept();

    [[nodiscard]] int PreviousEnvironmentValue() const noexcept { return previousEnvironmentValue; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    IEnvironmentSelection* selection_ = nullptr;
    Platform::Subscription acceptClick;
    int previousEnvironmentValue = 0;
};

}  // namespace Corvalis::UI

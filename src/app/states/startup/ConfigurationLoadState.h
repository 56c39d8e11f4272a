#pragma once

#include <memory>

#include "core/states/ZQState.h"
#include "core/states/ZQStatesManager.h"
#include "platform/di/DiContainer.h"
#include "platform/util/EventSource.h"

namespace Corvalis::Content {
class ZQContentVersionManager;
}

namespace Corvalis::States {

class IGameWindows;

// Follows a successful login. Behind the loading window it parses the match
// tuning parameters, brings the newest configuration content (unless the
// configuration shipped with the build is forced), loads the data assets and
// the game scene, starts the game manager, registers the in-app products and
// moves on to PromoSystemLoadState.
//
// OnStateEnter: awaits the loading window's showing (no text), adds
// HandleConfigProcessFinished to the tuning parser's parsed event and asks
// the parser to parse; the enter task ends there.
// HandleConfigProcessFinished, fire-and-forget, each step awaited: the
// content download (skipped with UseBundledConfiguration; its outcome is not
// examined), the data assets (AssetLoader), then SetupAndStartGame. A step
// that fails is logged and ends the handler without a transition: the
// loading window stays and the chain stops there.
// OnStateExit: removes the handler, then awaits the loading window's hiding,
// so a parsed event raised after the exit does nothing.
//
// Made by the container at every entry; the container keeps the object.
class ConfigurationLoadState final : public Orvex::StatesManager::ZQState {
public:
    // The log line of a failing handler step: this prefix, then the error's text.
    static constexpr const char* HandlerFailedPrefix =
        "[ConfigurationLoadState] The configuration load stopped: ";

    // The states machine and the content version manager, and the windows,
    // from the container (kept to inject the game scene's objects).
    explicit ConfigurationLoadState(Platform::DiContainer& container);
    ~ConfigurationLoadState() override;

    // True: the newest configuration content is not downloaded and the
    // configuration preloaded at start-up stays in use. False unless set
    // (the environment selector sets it). Main thread.
    [[nodiscard]] static bool UseBundledConfiguration() noexcept;
    static void SetUseBundledConfiguration(bool value) noexcept;

    // The rest of the start after the configuration, each step awaited: the
    // game scene (LoadGameScene), the injection of its objects from
    // `container`, GameManager::Initialize on its game manager, the
    // registration of the configured in-app products (result not examined),
    // then the transition to PromoSystemLoadState. A scene without a game
    // manager is InvalidOperationException. A states manager destroyed
    // meanwhile gets no transition: "[ConfigurationLoadState] " and
    // ZQState::TransitionDroppedWarning are logged instead.
    [[nodiscard]] static Platform::Task<void> SetupAndStartGame(
        Platform::Handle<Orvex::StatesManager::ZQStatesManager> statesManager,
        Platform::DiContainer& container);
    // Loads the game scene of ConfigurationBucketLoader additively, even when
    // it is already loaded. An unload of that scene still pending (a
    // reconnect's clean-up) is waited for first, so that the new scene's game
    // manager is the one registered.
    [[nodiscard]] static Platform::Task<void> LoadGameScene();

protected:
    [[nodiscard]] Platform::Task<void> OnStateEnter() override;
    [[nodiscard]] Platform::Task<void> OnStateExit() override;

private:
    // The parsed event's handler; starts the sequence above.
    void HandleConfigProcessFinished();
    [[nodiscard]] Platform::Task<void> RunConfigProcess();

    Platform::DiContainer& container_;
    Content::ZQContentVersionManager& contentVersionManager_;
    IGameWindows& windows_;
    Platform::Subscription parsedData_;
};

}  // namespace Corvalis::States

#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/SynchronizationContext.h"
#include "platform/tasks/Task.h"

namespace Platform::Http {
class IHttpClient;
}

namespace Orvex::AddressedAssets {

class IGlobalAddressedAssetsListener;

// Polls "latest.txt" under a base address (a local content server) for a
// content version newer than the current one. Checks run off the main thread
// every CheckIntervalSeconds of real time (at once again after a positive
// answer) until stopped, the application quits or the engine goes; the
// listener is told on the main thread (it is a SafeListener). Start and stop
// on the main thread.
//
// The checks touch the engine (its real-time timers, its main queue) from
// worker threads. A small component on the persistent root marks the engine
// gone when it is torn down, under the same lock the workers take around
// those calls, so no check reaches a destroyed engine.
class RemoteCatalogWatcher {
public:
    static constexpr std::int32_t InvalidContentVersion = -1;
    static constexpr double CheckIntervalSeconds = 5;
    static constexpr double RequestTimeoutSeconds = 2;
    static constexpr std::size_t MaxLatestBytes = 64;

    // `http` is borrowed and outlives the watcher.
    RemoteCatalogWatcher(const std::string& basePath, Platform::Http::IHttpClient& http);
    ~RemoteCatalogWatcher();
    RemoteCatalogWatcher(const RemoteCatalogWatcher&) = delete;
    RemoteCatalogWatcher& operator=(const RemoteCatalogWatcher&) = delete;

    // Cancels a previous run and starts a new one.
    void StartCheckingForUpdates(std::shared_ptr<IGlobalAddressedAssetsListener> listener);
    void StopCheckingForUpdates();

    [[nodiscard]] const std::string& LatestUrl() const noexcept { return state_->latestUrl; }
    [[nodiscard]] bool HasNewCatalog() const noexcept { return state_->hasNewCatalog.load(); }
    [[nodiscard]] std::int32_t LatestContentVersion() const noexcept {
        return state_->latestContentVersion.load();
    }

    // True when the latest version read now is valid, differs from the
    // current one and from the one read before. Any thread.
    Platform::Task<bool> HasNewCatalogAsync();
    // The version in latest.txt; -1 (with a warning) when it cannot be read.
    Platform::Task<std::int32_t> GetLatestVersionAsync();

private:
    struct State {
        // Runs `f` (which touches the engine) unless the engine is gone.
        template <class F>
        bool WithEngine(F&& f) {
            std::lock_guard lock(engineMutex);
            if (!engineAlive) return false;
            f();
            return true;
        }
        void EngineGone() {
            std::lock_guard lock(engineMutex);
            engineAlive = false;
        }

        std::mutex engineMutex;
        bool engineAlive = true;
        std::shared_ptr<Platform::SynchronizationContext> mainContext;
        std::string latestUrl;
        Platform::Http::IHttpClient* http = nullptr;
        std::atomic<bool> hasNewCatalog{false};
        std::atomic<std::int32_t> latestContentVersion{InvalidContentVersion};
    };
    class EngineGuard;
    static Platform::Task<std::int32_t> ReadCurrentVersion(std::shared_ptr<State> state);
    static Platform::Task<std::int32_t> ReadLatest(std::shared_ptr<State> state);
    static Platform::Task<bool> Check(std::shared_ptr<State> state);
    static Platform::Task<void> Loop(std::shared_ptr<State> state, Platform::CancellationToken token,
                                     std::shared_ptr<IGlobalAddressedAssetsListener> listener);

    std::shared_ptr<State> state_;
    std::unique_ptr<Platform::CancellationTokenSource> run_;
    Platform::Subscription quitting_;
};

}  // namespace Orvex::AddressedAssets

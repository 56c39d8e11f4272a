/*
 * Repeats one check round: read the current version on the main context, fetch the latest one over
 * HTTP, compare the two, and tell the listener. Loop drives the rounds through the same Check that
 * HasNewCatalogAsync runs once, so both update the last version seen. The coroutines are static
 * and hold the shared State, not the watcher, so a round already under way can outlive it.
 * Stopping only cancels the token, which Loop tests between steps.
 */
#include "core/environment/RemoteCatalogWatcher.h"

#include <charconv>
#include <coroutine>

#include "core/environment/AddressedAssetsTypes.h"
#include "core/environment/ZQAddressedAssets.h"
#include "core/environment/ZQAddressedAssetsRuntimeSettings.h"
#include "core/runtime/ApplicationEvents.h"
#include "core/runtime/MainThreadDispatcher.h"
#include "core/runtime/PersistentSingletonsParentObject.h"
#include "platform/engine/GameObject.h"
#include "platform/http/HttpClient.h"
#include "platform/log/Log.h"
#include "platform/tasks/Tasks.h"
#include "platform/tasks/ThreadPool.h"

namespace Orvex::AddressedAssets {

namespace {

// Resumes the awaiting coroutine on a worker of the shared pool (a pool that
// stops before running it frees the frame).
struct ResumeOnWorker {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const {
        Platform::ThreadPool::Shared().Post(
            [coroutine = Platform::Detail::OwnedCoroutine(handle)]() mutable { coroutine.Resume(); });
    }
    void await_resume() const noexcept {}
};

// Line breaks around the number must go, since from_chars takes no leading white space and
// ReadLatest accepts no trailing characters: "12\n" becomes "12". Text of white space alone gives
// an empty string.
std::string Trim(const std::string& text) {
    auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return {};
    auto end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

}  // namespace

// Marks the engine gone for the watcher's checks when the engine destroys
// its objects, before anything the checks call into is torn down.
class RemoteCatalogWatcher::EngineGuard final : public Platform::Component {
public:
    explicit EngineGuard(std::shared_ptr<State> state) : state_(std::move(state)) {}

protected:
    void OnDestroy() override { state_->EngineGone(); }

private:
    std::shared_ptr<State> state_;
};

// Gives a finished task when called on the main context or when there is none; otherwise the task
// completes once the posted read has run there.
Platform::Task<std::int32_t> RemoteCatalogWatcher::ReadCurrentVersion(std::shared_ptr<State> state) {
    Platform::TaskCompletionSource<std::int32_t> source;
    auto task = source.GetTask();
    if (state->mainContext == nullptr || state->mainContext->IsOnContextThread()) {
        source.TrySetResult(ZQAddressedAssets::CurrentContentVersion());
        return task;
    }
    // A post the engine no longer runs is dropped, and the check with it.
    state->mainContext->Post([source] { source.TrySetResult(ZQAddressedAssets::CurrentContentVersion()); });
    return task;
}

RemoteCatalogWatcher::RemoteCatalogWatcher(const std::string& basePath, Platform::Http::IHttpClient& http)
    : state_(std::make_shared<State>()) {
    state_->latestUrl = JoinAddress(basePath, "latest.txt");
    state_->http = &http;
    // Captured here, so the thread that constructs the watcher decides where the current version
    // is read.
    state_->mainContext = Platform::SynchronizationContext::Current();
    // The guard shares State, so it can still mark the engine gone after the watcher has been
    // destroyed.
    Core::PersistentSingletonsParentObject::RootNode()->AddComponent<EngineGuard>(state_);
}

RemoteCatalogWatcher::~RemoteCatalogWatcher() { StopCheckingForUpdates(); }

void RemoteCatalogWatcher::StartCheckingForUpdates(std::shared_ptr<IGlobalAddressedAssetsListener> listener) {
    // Ends the earlier run first, so that at most one loop holds a token that is not cancelled.
    StopCheckingForUpdates();
    run_ = std::make_unique<Platform::CancellationTokenSource>();
    // The quit callback gets its own copy and so does not depend on run_, which
    // StopCheckingForUpdates resets.
    Platform::CancellationTokenSource source = *run_;
    if (auto* events = Core::ApplicationEvents::Instance()) {
        quitting_ = events->SubscribeQuitting([source]() mutable { source.Cancel(); });
    }
    auto token = run_->Token();
    auto state = state_;
    (void)Loop(state, token, std::move(listener));
}

void RemoteCatalogWatcher::StopCheckingForUpdates() {
    quitting_.Reset();
    if (run_) {
        run_->Cancel();
        run_.reset();
    }
}

Platform::Task<bool> RemoteCatalogWatcher::HasNewCatalogAsync() { return Check(state_); }

Platform::Task<std::int32_t> RemoteCatalogWatcher::GetLatestVersionAsync() { return ReadLatest(state_); }

Platform::Task<std::int32_t> RemoteCatalogWatcher::ReadLatest(std::shared_ptr<State> state) {
    auto request = state->http->GetAsync(state->latestUrl, RequestTimeoutSeconds, MaxLatestBytes);
    Platform::Http::HttpResponse response = co_await request;
    if (response.IsSuccess()) {
        std::string text = Trim(response.body);
        std::int32_t version = 0;
        // The whole text must be one number that fits: "12a" stops at the letter and is refused,
        // as is a value out of range.
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), version);
        if (error == std::errc() && end == text.data() + text.size() && !text.empty()) co_return version;
    }
    Platform::Log::Warning("[RemoteCatalogWatcher] Cannot read the latest content version at " +
                           state->latestUrl + " (" + response.Describe() + ")");
    co_return InvalidContentVersion;
}

// An exception from either read is logged and counts as no new content, so it does not end the
// loop.
Platform::Task<bool> RemoteCatalogWatcher::Check(std::shared_ptr<State> state) {
    try {
        auto currentTask = ReadCurrentVersion(state);
        std::int32_t current = co_await currentTask;
        auto latestTask = ReadLatest(state);
        std::int32_t latest = co_await latestTask;
        // With current 5 and previous -1, reading 7 answers true; reading 7 again answers false,
        // because 7 is now the previous version. A failed read stores -1, so the next 7 answers
        // true once more.
        std::int32_t previous = state->latestContentVersion.exchange(latest);
        co_return latest != InvalidContentVersion&& current != InvalidContentVersion&& latest !=
            current&& latest != previous;
    } catch (const std::exception& e) {
        Platform::Log::Warning(std::string("[RemoteCatalogWatcher] Checking for new content failed: ") +
                               e.what());
        co_return false;
    }
}

Platform::Task<void> RemoteCatalogWatcher::Loop(std::shared_ptr<State> state,
                                                Platform::CancellationToken token,
                                                std::shared_ptr<IGlobalAddressedAssetsListener> listener) {
    for (;;) {
        // Each round moves to a worker first, since the awaits of the round before may have
        // resumed elsewhere.
        co_await ResumeOnWorker{};
        if (token.IsCancellationRequested()) co_return;
        if (listener) listener->OnStartedCheckingForUpdates();
        auto check = Check(state);
        bool answer = co_await check;
        // Tested again because the run may have been stopped during the check; its answer is then
        // not published.
        if (token.IsCancellationRequested()) co_return;
        state->hasNewCatalog.store(answer);
        if (listener) listener->OnFinishedCheckingForUpdates(answer, state->latestContentVersion.load());
        if (!answer) {
            Platform::Task<void> delay;
            // The timer is created under the engine lock but awaited after the lock is released,
            // so the mutex is not held during the wait. False means the engine is gone, and the
            // loop ends.
            if (!state->WithEngine(
                    [&] { delay = Platform::Tasks::DelayRealtime(CheckIntervalSeconds, token); })) {
                co_return;
            }
            co_await delay;
        }
    }
}

}  // namespace Orvex::AddressedAssets

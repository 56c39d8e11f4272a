#pragma once

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/events/EventRecords.h"
#include "platform/tasks/Task.h"
#include "windows/states/AppStateSeams.h"

// Scriptable fakes of every seam in windows/states/AppStateSeams.h. Each fake
// writes its calls into an optional shared AppCallLog ("windows.ReplaceTop
// MatchMaking", "tutorial.TryStartTutorial", ...), so that a test can assert
// the order of calls across seams; each also keeps its own counts and state.
// Main thread only, like the seams.
namespace CorvaTest {

// The calls of several fakes in the order they were made.
class AppCallLog {
public:
    std::vector<std::string> entries;

    void Add(std::string entry) { entries.push_back(std::move(entry)); }
    [[nodiscard]] bool Contains(const std::string& entry) const {
        return std::find(entries.begin(), entries.end(), entry) != entries.end();
    }
    // Index of the first `entry`, or -1.
    [[nodiscard]] int IndexOf(const std::string& entry) const {
        auto it = std::find(entries.begin(), entries.end(), entry);
        return it == entries.end() ? -1 : static_cast<int>(it - entries.begin());
    }
    [[nodiscard]] int Count(const std::string& entry) const {
        return static_cast<int>(std::count(entries.begin(), entries.end(), entry));
    }
    // The entries that begin with `prefix`, in order.
    [[nodiscard]] std::vector<std::string> WithPrefix(const std::string& prefix) const {
        std::vector<std::string> result;
        for (const auto& e : entries) {
            if (e.rfind(prefix, 0) == 0) result.push_back(e);
        }
        return result;
    }
    void Clear() { entries.clear(); }
};

// Writes to a log that may be absent.
class LoggingFake {
public:
    AppCallLog* log = nullptr;

protected:
    void Log(const std::string& entry) const {
        if (log != nullptr) log->Add(entry);
    }
};

// The window stack, one stack per layer. Every window sits on the main layer
// but the loading window (its own overlay layer) and the popups (the popup
// layer); `layerOf` can move an entry. ReplaceTop replaces the top of the
// entry's layer; ExitTop closes it. A window in `hold` (or every one with
// holdAll) opens or closes only when Release is called: its task waits.
// A window in `failOn` faults its task with a runtime_error.
class FakeGameWindows final : public Corvalis::States::IGameWindows {
public:
    enum class Layer { Main, Overlay, Popup };
    using Window = Corvalis::States::GameWindow;

    std::map<Window, Layer> layerOf;
    std::map<Layer, std::vector<Window>> stacks;
    std::vector<Window> hold;
    bool holdAll = false;
    std::vector<Window> failOn;

    int replaceCalls = 0;
    int exitCalls = 0;
    int destroyCachedCalls = 0;
    int exitAllCalls = 0;
    std::optional<Orvex::Corvalis::Events::Network::OnMatchRewardCollectedEvent> matchResultSetup;

    // The loading overlay (shown by either form).
    bool loadingShown = false;
    bool loadingSplash = false;
    std::vector<std::string> loadingTexts;
    bool holdLoading = false;

    // The soft-upgrade popup's callbacks while it is open; the popup is the
    // generic popup (open on its layer until closed).
    std::function<void()> softUpgradeConfirm;
    std::function<void()> softUpgradeClose;
    bool softUpgradeOpen = false;
    int softUpgradeShows = 0;

    AppCallLog* log = nullptr;

    FakeGameWindows() {
        layerOf[Window::LoadingWindow] = Layer::Overlay;
        layerOf[Window::GenericPopup] = Layer::Popup;
        layerOf[Window::AccountDeletionPopup] = Layer::Popup;
    }

    [[nodiscard]] Layer LayerOf(Window window) const {
        auto it = layerOf.find(window);
        return it == layerOf.end() ? Layer::Main : it->second;
    }
    [[nodiscard]] std::optional<Window> Top(Layer layer) const {
        auto it = stacks.find(layer);
        if (it == stacks.end() || it->second.empty()) return std::nullopt;
        return it->second.back();
    }
    // Opens `window` on its layer at once, as a window opened by someone else.
    void Open(Window window) { stacks[LayerOf(window)].push_back(window); }

    Platform::Task<void> ReplaceTopAsync(Window window) override {
        ++replaceCalls;
        Log("windows.ReplaceTop " + Name(window));
        return Later(window, [this, window] { ReplaceNow(window); });
    }
    Platform::Task<void> ReplaceTopWithMatchResultAsync(
        const Orvex::Corvalis::Events::Network::OnMatchRewardCollectedEvent& reward) override {
        ++replaceCalls;
        matchResultSetup = reward;
        Log("windows.ReplaceTop MatchResult");
        return Later(Window::MatchResult, [this] { ReplaceNow(Window::MatchResult); });
    }
    Platform::Task<void> ExitTopAsync(Window window) override {
        ++exitCalls;
        Log("windows.ExitTop " + Name(window));
        return Later(window, [this, window] {
            auto& stack = stacks[LayerOf(window)];
            if (!stack.empty()) stack.pop_back();
        });
    }
    [[nodiscard]] bool IsOpen(Window window) const override {
        if (window == Window::LoadingWindow) return loadingShown;
        auto it = stacks.find(LayerOf(window));
        return it != stacks.end() &&
               std::find(it->second.begin(), it->second.end(), window) != it->second.end();
    }
    void DestroyAllCachedUIInstances() override {
        ++destroyCachedCalls;
        Log("windows.DestroyAllCachedUIInstances");
    }

    Platform::Task<void> ShowLoadingAsync(std::string text = {}) override {
        Log("windows.ShowLoading");
        loadingShown = true;
        loadingSplash = false;
        loadingTexts.push_back(std::move(text));
        return LoadingTask();
    }
    Platform::Task<void> ShowLoadingSplashAsync(std::string text = {}) override {
        Log("windows.ShowLoadingSplash");
        loadingShown = true;
        loadingSplash = true;
        loadingTexts.push_back(std::move(text));
        return LoadingTask();
    }
    Platform::Task<void> HideLoadingAsync() override {
        Log("windows.HideLoading");
        loadingShown = false;
        loadingSplash = false;
        return Platform::Task<void>::CompletedTask();
    }

    Platform::Task<void> EnterSoftUpgradePopupAsync(std::function<void()> confirm,
                                                    std::function<void()> onClose = {}) override {
        Log("windows.EnterSoftUpgradePopup");
        ++softUpgradeShows;
        softUpgradeOpen = true;
        Open(Window::GenericPopup);
        softUpgradeConfirm = std::move(confirm);
        softUpgradeClose = std::move(onClose);
        return Platform::Task<void>::CompletedTask();
    }
    // Closes every window of every layer (the loading overlay too); with
    // holdAll the task waits for Release.
    Platform::Task<void> ExitAllAsync() override {
        ++exitAllCalls;
        Log("windows.ExitAll");
        auto closeAll = [this] {
            stacks.clear();
            loadingShown = false;
            loadingSplash = false;
        };
        if (holdAll) {
            held_.push_back({Window::LoadingWindow, std::move(closeAll), {}});
            return held_.back().done.GetTask();
        }
        closeAll();
        return Platform::Task<void>::CompletedTask();
    }

    // The player presses the popup's button (it stays open).
    void PressSoftUpgradeConfirm() {
        if (softUpgradeConfirm) softUpgradeConfirm();
    }
    // The player leaves the popup.
    void CloseSoftUpgradePopup() {
        if (softUpgradeOpen) Close(Window::GenericPopup);
        softUpgradeOpen = false;
        auto onClose = std::exchange(softUpgradeClose, {});
        softUpgradeConfirm = {};
        if (onClose) onClose();
    }

    // Closes `window` at once, wherever it sits on its layer's stack.
    void Close(Window window) {
        auto& stack = stacks[LayerOf(window)];
        auto it = std::find(stack.rbegin(), stack.rend(), window);
        if (it != stack.rend()) stack.erase(std::next(it).base());
    }

    // Completes the held operations (of `window`, or all); returns how many.
    int Release(std::optional<Window> window = std::nullopt) {
        int released = 0;
        auto held = std::move(held_);
        held_.clear();
        for (auto& entry : held) {
            if (window && entry.window != *window) {
                held_.push_back(std::move(entry));
                continue;
            }
            entry.apply();
            entry.done.TrySetResult();
            ++released;
        }
        return released;
    }
    [[nodiscard]] std::size_t HeldCount() const noexcept { return held_.size(); }
    // Completes the held loading overlay shows.
    void ReleaseLoading() {
        auto held = std::move(heldLoading_);
        heldLoading_.clear();
        for (auto& source : held) source.TrySetResult();
    }

    [[nodiscard]] static std::string Name(Window window) {
        return std::string(Corvalis::States::GameWindowName(window));
    }

private:
    struct Held {
        Window window;
        std::function<void()> apply;
        Platform::TaskCompletionSource<void> done;
    };

    void Log(const std::string& entry) const {
        if (log != nullptr) log->Add(entry);
    }
    void ReplaceNow(Window window) {
        auto& stack = stacks[LayerOf(window)];
        if (!stack.empty()) stack.pop_back();
        stack.push_back(window);
    }
    Platform::Task<void> Later(Window window, std::function<void()> apply) {
        if (std::find(failOn.begin(), failOn.end(), window) != failOn.end()) {
            return Platform::Task<void>::FromException(
                std::make_exception_ptr(std::runtime_error("window " + Name(window) + " failed")));
        }
        if (holdAll || std::find(hold.begin(), hold.end(), window) != hold.end()) {
            held_.push_back({window, std::move(apply), {}});
            return held_.back().done.GetTask();
        }
        apply();
        return Platform::Task<void>::CompletedTask();
    }
    Platform::Task<void> LoadingTask() {
        if (!holdLoading) return Platform::Task<void>::CompletedTask();
        heldLoading_.emplace_back();
        return heldLoading_.back().GetTask();
    }

    std::vector<Held> held_;
    std::vector<Platform::TaskCompletionSource<void>> heldLoading_;
};

// Answers `startsTutorial`.
class FakeTutorialStarter final : public Corvalis::States::ITutorialStarter, public LoggingFake {
public:
    bool startsTutorial = false;
    int calls = 0;

    bool TryStartTutorial() override {
        ++calls;
        Log("tutorial.TryStartTutorial");
        return startsTutorial;
    }
};

class FakeAdPreloader final : public Corvalis::States::IAdPreloader, public LoggingFake {
public:
    int interstitialPreloads = 0;
    int rewardedVideoPreloads = 0;

    void PreloadInterstitial() override {
        ++interstitialPreloads;
        Log("ads.PreloadInterstitial");
    }
    void PreloadProgressiveRewardedVideo() override {
        ++rewardedVideoPreloads;
        Log("ads.PreloadProgressiveRewardedVideo");
    }
};

// With `animationPending` the level-up window opens (the flag clears) and
// `onClose` waits for CloseLevelUpWindow; otherwise it runs at once.
class FakeLevelUpManager final : public Corvalis::States::ILevelUpManager, public LoggingFake {
public:
    bool animationPending = false;
    std::vector<std::uint32_t> levels;
    std::function<void()> pendingClose;

    void TriggerAnimationIfAvailable(std::uint32_t level, std::function<void()> onClose) override {
        levels.push_back(level);
        Log("levelUp.TriggerAnimationIfAvailable " + std::to_string(level));
        if (!animationPending) {
            if (onClose) onClose();
            return;
        }
        animationPending = false;
        pendingClose = std::move(onClose);
    }
    void Initialize() override { Log("levelUp.Initialize"); }
    [[nodiscard]] bool WindowOpen() const noexcept { return static_cast<bool>(pendingClose); }
    void CloseLevelUpWindow() {
        auto onClose = std::exchange(pendingClose, {});
        if (onClose) onClose();
    }
};

class FakeRatePrompt final : public Corvalis::States::IRatePrompt, public LoggingFake {
public:
    bool canShow = false;
    int shows = 0;

    bool CanShowRatePopup() override {
        Log("rate.CanShowRatePopup");
        return canShow;
    }
    void ShowRatePopup() override {
        ++shows;
        Log("rate.ShowRatePopup");
    }
};

// With `scheduled` the warning popup opens and the task completes (true) when
// ClosePopup is called, or at once with autoClose; otherwise false at once.
// `fail` faults the task with a runtime_error.
class FakeAccountDeletion final : public Corvalis::States::IAccountDeletion, public LoggingFake {
public:
    bool scheduled = false;
    bool autoClose = false;
    bool fail = false;
    int calls = 0;

    Platform::Task<bool> ShowAccountDeletionWarningPopupIfScheduled() override {
        ++calls;
        Log("accountDeletion.ShowWarningIfScheduled");
        if (fail) {
            return Platform::Task<bool>::FromException(
                std::make_exception_ptr(std::runtime_error("account deletion failed")));
        }
        if (!scheduled) return Platform::Task<bool>::FromResult(false);
        if (autoClose) return Platform::Task<bool>::FromResult(true);
        popups_.emplace_back();
        return popups_.back().GetTask();
    }
    void CleanLocalUserIfAccountDeletionDeadlineSurpassed() override {
        Log("accountDeletion.CleanLocalUserIfDeadlineSurpassed");
    }
    [[nodiscard]] bool PopupOpen() const noexcept { return !popups_.empty(); }
    void ClosePopup() {
        auto popups = std::move(popups_);
        popups_.clear();
        for (auto& popup : popups) popup.TrySetResult(true);
    }

private:
    std::vector<Platform::TaskCompletionSource<bool>> popups_;
};

class FakePromotionEvents final : public Corvalis::States::IPromotionEvents, public LoggingFake {
public:
    std::vector<std::string> menuEnters;

    void OnMenuStateEnter(const std::string& menuName) override {
        menuEnters.push_back(menuName);
        Log("promotion.OnMenuStateEnter " + menuName);
    }
};

// One of each fake, all writing to one call log.
struct FakeAppStateSeams {
    AppCallLog log;
    FakeGameWindows windows;
    FakeTutorialStarter tutorial;
    FakeAdPreloader ads;
    FakeLevelUpManager levelUp;
    FakeRatePrompt rate;
    FakeAccountDeletion accountDeletion;
    FakePromotionEvents promotion;

    FakeAppStateSeams() {
        windows.log = &log;
        tutorial.log = &log;
        ads.log = &log;
        levelUp.log = &log;
        rate.log = &log;
        accountDeletion.log = &log;
        promotion.log = &log;
    }
    FakeAppStateSeams(const FakeAppStateSeams&) = delete;
    FakeAppStateSeams& operator=(const FakeAppStateSeams&) = delete;
};

}  // namespace CorvaTest

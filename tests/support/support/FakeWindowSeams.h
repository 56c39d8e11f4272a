#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/tasks/Task.h"
#include "windowscore/WindowSeams.h"

namespace CorvaTest {

// Records the window commands of the widgets in one journal, in call order:
// "<entry> replace-top", "<entry> enter" / "<entry> enter queued",
// "exit-top <layer value>", "generic-popup", "show-loading", "hide-loading".
// Every command completes at once. Installed (borrowed) while it lives.
class FakeWindowCommands final : public Corvalis::UI::IGameWindowCommands {
public:
    FakeWindowCommands() { Install(this); }
    ~FakeWindowCommands() override { Install(nullptr); }
    FakeWindowCommands(const FakeWindowCommands&) = delete;
    FakeWindowCommands& operator=(const FakeWindowCommands&) = delete;

    Platform::Task<void> ExitTopAsync(Corvalis::UI::GameUILayers layer) override {
        journal.push_back("exit-top " + std::to_string(static_cast<std::int32_t>(layer)));
        return Platform::Task<void>::CompletedTask();
    }
    Platform::Task<void> ReplaceTopWithGenericPopupAsync(
        std::shared_ptr<const Corvalis::UI::GenericPopupInfo> info) override {
        journal.push_back("generic-popup");
        popupInfos.push_back(std::move(info));
        return Platform::Task<void>::CompletedTask();
    }
    Platform::Task<void> ShowLoadingAsync() override {
        journal.push_back("show-loading");
        return Platform::Task<void>::CompletedTask();
    }
    Platform::Task<void> HideLoadingAsync() override {
        journal.push_back("hide-loading");
        return Platform::Task<void>::CompletedTask();
    }

    std::vector<std::string> journal;
    std::vector<std::shared_ptr<const Corvalis::UI::GenericPopupInfo>> popupInfos;
};

// A registry entry that writes its opening commands into a journal (a
// FakeWindowCommands' to keep one order).
class FakeWindowEntry final : public Corvalis::UI::IWindowEntry {
public:
    FakeWindowEntry(std::string name, std::vector<std::string>& journal)
        : name(std::move(name)), journal(journal) {}

    Platform::Task<void> ReplaceTopAsync() const override {
        journal.push_back(name + " replace-top");
        return Platform::Task<void>::CompletedTask();
    }
    Platform::Task<void> EnterAsync(bool addToQueue) const override {
        journal.push_back(name + (addToQueue ? " enter queued" : " enter"));
        return Platform::Task<void>::CompletedTask();
    }

private:
    std::string name;
    std::vector<std::string>& journal;
};

// The tutorial's running id as a test sets it (empty: none runs).
// Installed (borrowed) while it lives.
class FakeTutorialRunningId final : public Corvalis::UI::ITutorialRunningId {
public:
    FakeTutorialRunningId() { Install(this); }
    ~FakeTutorialRunningId() override { Install(nullptr); }
    FakeTutorialRunningId(const FakeTutorialRunningId&) = delete;
    FakeTutorialRunningId& operator=(const FakeTutorialRunningId&) = delete;

    [[nodiscard]] std::string RunningTutorialId() const override { return runningId; }

    std::string runningId;
};

}  // namespace CorvaTest

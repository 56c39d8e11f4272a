#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "accounts/abtest/ABTestConfigurationPlugin.h"
#include "accounts/abtest/IABTestService.h"
#include "core/runtime/ServiceProvider.h"

namespace Orvex::ABTest {

// The A/B-test service: the session's assignments in memory (set again by
// every session), the player's segment in the player preferences, and the
// configuration plug-in that applies both to the tables.
//
// Assignments are set on the main thread; tables are processed on worker
// threads, which read the assignments and the segment: both are guarded by
// the service's lock.
class DefaultABTestServiceImplementation final : public IABTestService, public Core::IServiceImplementation {
public:
    static constexpr const char* defaultSegmentId = "default";
    static constexpr const char* activeSegmentPrefsKey = "activeSegmentPrefsKey";
    static constexpr const char* ControlGroup = "Control";
    static constexpr const char* UserGroupsErrorName = "ABTest user groups cannot contain null!: ";

    DefaultABTestServiceImplementation() = default;
    DefaultABTestServiceImplementation(const DefaultABTestServiceImplementation&) = delete;
    DefaultABTestServiceImplementation& operator=(const DefaultABTestServiceImplementation&) = delete;
    // Uninstalls itself when installed, and removes its plug-in from the
    // configuration service.
    ~DefaultABTestServiceImplementation() override;

    // The first call makes the plug-in and adds it to the configuration
    // service; it also reads the segment now, on the main thread, so that
    // table processing never waits for the main thread.
    void RegisterConfigurationABTestPlugin() override;
    void SetUserGroups(const std::vector<UserGroup>& tests) override;
    [[nodiscard]] std::string GetActiveUserGroup(const std::string& testName) override;
    // The held segment; when none is held, the stored one (default
    // "default"), read on the main thread.
    [[nodiscard]] std::string ActiveSegment() override;
    // Keeps and stores the segment, then re-applies every segment entry.
    void SetActiveSegment(const std::string& segment);

    // For each test in order: drops its assignment and re-applies it with
    // "Control".
    void RemoveUserFromTests(const std::vector<std::string>& testNames);
    // Every test the plug-in holds, distinct by name; empty without it.
    [[nodiscard]] std::vector<std::shared_ptr<const TestData>> AllTests() const;
    // The assigned test ids, in the order first assigned.
    [[nodiscard]] std::vector<std::string> ActiveTestNames() const;
    [[nodiscard]] std::shared_ptr<ABTestConfigurationPlugin> Plugin() const;

    void SetSelfAsImplementation() override;
    void OnSetAsImplementation(Core::IServiceImplementation*) override {}
    // Removes the plug-in from the configuration service (it is kept).
    void OnRemovedAsImplementation() override;

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<std::string, std::string>> activeTests_;
    std::shared_ptr<ABTestConfigurationPlugin> plugin_;
    std::string segment_;
};

}  // namespace Orvex::ABTest

#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Orvex::ABTest {

// One assignment of the session response: (test id, group id). Either may be
// absent, which SetUserGroups reports as an invalid pair.
using UserGroup = std::pair<std::optional<std::string>, std::optional<std::string>>;

// The A/B-test service behind the ABTestService facade.
class IABTestService {
public:
    virtual ~IABTestService() = default;
    // Adds, once, the configuration plug-in that writes each test's and
    // segment's values into the loaded tables. Main thread.
    virtual void RegisterConfigurationABTestPlugin() = 0;
    // Records each valid pair in order and rewrites the loaded tables for it;
    // afterwards throws Platform::ArgumentNullException naming every pair
    // whose test or group was absent or empty. Main thread.
    virtual void SetUserGroups(const std::vector<UserGroup>& tests) = 0;
    // The test's assigned group, "Control" when it has none. Any thread.
    [[nodiscard]] virtual std::string GetActiveUserGroup(const std::string& testName) = 0;
    // The active player segment, "default" unless one is stored. Any thread.
    [[nodiscard]] virtual std::string ActiveSegment() = 0;
};

}  // namespace Orvex::ABTest

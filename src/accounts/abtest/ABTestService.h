#pragma once

#include <string>
#include <vector>

#include "accounts/abtest/IABTestService.h"

namespace Orvex::ABTest {

// The static facade of the A/B-test service: every call goes to the current
// implementation, a process-wide DefaultABTestServiceImplementation made on
// first use unless another one installed itself.
class ABTestService {
public:
    ABTestService() = delete;

    [[nodiscard]] static IABTestService& Implementation();
    // Installs `implementation` (borrowed: it stays alive while installed);
    // null restores the default.
    static void SetImplementation(IABTestService* implementation);

    static void RegisterConfigurationABTestPlugin();
    static void SetUserGroups(const std::vector<UserGroup>& tests);
    [[nodiscard]] static std::string GetActiveUserGroup(const std::string& testName);
    [[nodiscard]] static std::string ActiveSegment();
};

}  // namespace Orvex::ABTest

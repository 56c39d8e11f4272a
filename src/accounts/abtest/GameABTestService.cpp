/*
 * Wraps each plain string pair as a UserGroup with both optionals set, so an empty string arrives
 * as empty rather than absent, and forwards to the facade.
 */
#include "accounts/abtest/GameABTestService.h"

#include "accounts/abtest/ABTestService.h"

namespace Orvex::ABTest {

void GameABTestService::SetUserGroups(const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::vector<UserGroup> tests;
    tests.reserve(pairs.size());
    for (const auto& [test, group] : pairs) tests.emplace_back(test, group);
    ABTestService::SetUserGroups(tests);
}

void GameABTestService::RegisterConfigurationABTestPlugin() {
    ABTestService::RegisterConfigurationABTestPlugin();
}

}  // namespace Orvex::ABTest

/*
 * Forwards each static call to the implementation that the service provider returns at that
 * moment, so a replacement takes effect from the next call. The Provider alias is the one place
 * here that ties the facade to its default type, and the facade keeps no state of its own.
 */
#include "accounts/abtest/ABTestService.h"

#include "accounts/abtest/DefaultABTestServiceImplementation.h"

namespace Orvex::ABTest {

namespace {
using Provider = Core::ServiceProvider<IABTestService, DefaultABTestServiceImplementation>;
}

IABTestService& ABTestService::Implementation() { return *Provider::Implementation(); }

void ABTestService::SetImplementation(IABTestService* implementation) {
    Provider::SetImplementation(implementation);
}

void ABTestService::RegisterConfigurationABTestPlugin() {
    Implementation().RegisterConfigurationABTestPlugin();
}

void ABTestService::SetUserGroups(const std::vector<UserGroup>& tests) {
    Implementation().SetUserGroups(tests);
}

std::string ABTestService::GetActiveUserGroup(const std::string& testName) {
    return Implementation().GetActiveUserGroup(testName);
}

std::string ABTestService::ActiveSegment() { return Implementation().ActiveSegment(); }

}  // namespace Orvex::ABTest

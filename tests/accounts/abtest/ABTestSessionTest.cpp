// The game services' session hook with the real A/B-test service: an invalid
// assignment is logged after the valid ones are applied, and the rest of the
// session hooks still run.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GameServicesFixture.h"
#include "accounts/abtest/ABTestService.h"
#include "accounts/abtest/DefaultABTestServiceImplementation.h"
#include "accounts/abtest/GameABTestService.h"
#include "platform/log/Log.h"

namespace GameServicesTest {
namespace {

namespace user = vorlink::user_proto;
using Orvex::ABTest::ABTestService;

// Puts the real A/B-test service behind the game services' seam, so a session response passes
// through the same code as in the overlay tests.
class ABTestSessionTest : public GameServicesFixture {
protected:
    void SetUp() override {
        // The base is set up first and the seam is in place before a test calls Start.
        GameServicesFixture::SetUp();
        service.SetSelfAsImplementation();
        abTestSeam = &seam;
    }
    void TearDown() override {
        // The game services go down while the A/B-test service is still installed; only then is it
        // unhooked.
        GameServicesFixture::TearDown();
        ABTestService::SetImplementation(nullptr);
    }

    // A plain member, so the static interface must let go of it before the fixture is destroyed.
    Orvex::ABTest::DefaultABTestServiceImplementation service;
    Orvex::ABTest::GameABTestService seam;
};

TEST_F(ABTestSessionTest, AnEmptyGroupIsLoggedAfterTheValidPairsAndThePrivacySetUpAndSessionFollow) {
    Start();
    user::CreateSessionResponse response = CorvaTest::TestBackend::DefaultSessionResponse();
    response.set_user_id("user-7");
    response.set_gdpr_token("privacy-token");
    // The empty group stands between two valid pairs, so "t3" being applied shows that the work
    // went on past it.
    for (const auto& [test, group] : {std::pair{"t1", "B"}, std::pair{"t2", ""}, std::pair{"t3", "C"}}) {
        auto* assignment = response.add_ab_test_assignments();
        assignment->set_test_id(test);
        assignment->set_group_id(group);
    }
    backend->AnswerWith<user::CreateSessionRequest>(response);
    ASSERT_TRUE(Connect().first);

    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error,
                             "[GameNetworkServicesManager] A/B test groups failed: Value cannot be null. "
                             "(Parameter 'ABTest user groups cannot contain null!: Test name:t2 Group: ')"));
    EXPECT_EQ(ABTestService::GetActiveUserGroup("t1"), "B");
    // A rejected pair leaves its test unassigned, which reads as "Control".
    EXPECT_EQ(ABTestService::GetActiveUserGroup("t2"), "Control");
    EXPECT_EQ(ABTestService::GetActiveUserGroup("t3"), "C");
    EXPECT_EQ(gdpr.calls, (std::vector<std::pair<std::string, std::string>>{{"user-7", "privacy-token"}}));
    // The order matters: the privacy set-up comes before the session effect, and the logged error
    // stops neither.
    EXPECT_EQ(effects, (EffectLog{"gdpr", "session"}));
    EXPECT_TRUE(services->IsConnected());
}

}  // namespace
}  // namespace GameServicesTest

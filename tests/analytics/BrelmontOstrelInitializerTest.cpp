#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AnalyticsSettings.h"
#include "OstrelClientFixture.h"
#include "analytics/game/BrelmontOstrelInitializer.h"
#include "analytics/game/EnvironmentsDefinition.h"
#include "analytics/game/OstrelBrelmontEventFactory.h"
#include "net/backend/VorlinkComm.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "support/CoreFixture.h"
#include "support/FakeOstrel.h"
#include "vorlink_user.pb.h"

namespace {

namespace user = vorlink::user_proto;
using CorvaTest::AnalyticsSettings;
using CorvaTest::TestApiKey;
using CorvaTest::TestHmacKey;
using CorvaTest::TestProductionApiKey;
using CorvaTest::TestProductionHmacKey;
using Orvex::Ostrel::BrelmontOstrelInitializer;
using Orvex::Ostrel::EnvironmentsDefinition;
using Orvex::Ostrel::OstrelBrelmontEventFactory;

// The initializer on a node of its own, listening to a backend client that
// is never connected: the tests hand it session responses as the read thread
// would (DispatchMessage), with a recording analytics client installed.
class BrelmontOstrelInitializerTest : public CorvaTest::CoreTest {
protected:
    void SetUp() override { UseBuild("Testing", AnalyticsSettings::FourKeys(TestApiKey, TestHmacKey)); }
    void TearDown() override {
        if (comm) comm->Close();
        comm.reset();
        CoreTest::TearDown();
        settings.reset();
    }

    void UseBuild(const std::string& environment, const std::string& members) {
        settings = std::make_unique<AnalyticsSettings>(environment, members);
        comm = Orvex::Net::VorlinkComm::CreateVorlinkComm("tls://localhost:1", nullptr, 20000);
        initializer = Platform::GameObject::Create("BrelmontOstrelInitializer")
                          ->AddComponent<BrelmontOstrelInitializer>();
        initializer->Construct(*comm);
    }

    // A session response as the backend sends it, delivered on the main
    // thread in the next frame.
    void CreateSession(const std::string& userId, const std::string& sessionId) {
        user::CreateSessionResponse response;
        response.set_user_id(userId);
        response.set_analytics_session_id(sessionId);
        comm->DispatchMessage(Orvex::Net::Object::Make(std::move(response)), 0);
        Frames(1);
    }
    // Frames until `count` events reached the client.
    bool EventsArrive(std::size_t count) {
        return FramesUntil([&] { return client.SentEvents().size() >= count; });
    }
    [[nodiscard]] std::size_t CountOf(const std::string& type) const {
        const auto types = client.SentTypes();
        return static_cast<std::size_t>(std::count(types.begin(), types.end(), type));
    }
    [[nodiscard]] static std::string SetupCall(const std::string& api, const std::string& hmac,
                                               const std::string& userId, const std::string& sessionId) {
        return "Setup(" + api + ", " + hmac + ", " + userId + ", " + sessionId + ")";
    }

    CorvaTest::FakeOstrel client;
    std::unique_ptr<AnalyticsSettings> settings;
    std::shared_ptr<Orvex::Net::VorlinkComm> comm;
    BrelmontOstrelInitializer* initializer = nullptr;
};

// Every build environment sets the client up with its analytics
// environment's keys, and the logger follows the development flag, never
// writing to the engine log.
TEST_F(BrelmontOstrelInitializerTest, EachBuildSetsTheClientUpWithItsEnvironmentsKeys) {
    struct Case {
        Orvex::Core::BuildEnvironment build;
        bool developmentBuild;
        const char* analyticsEnvironment;
        const char* apiKey;
        const char* hmacKey;
    };
    using Orvex::Core::BuildEnvironment;
    const Case cases[] = {
        {BuildEnvironment::Development, true, "staging", TestApiKey, TestHmacKey},
        {BuildEnvironment::Testing, false, "staging", TestApiKey, TestHmacKey},
        {BuildEnvironment::Staging, false, "staging", TestApiKey, TestHmacKey},
        {BuildEnvironment::Production, false, "production", TestProductionApiKey, TestProductionHmacKey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Orvex::Core::BuildEnvironmentName(c.build));
        Orvex::Core::BuildEnvironmentRouter::Instance()->SetBuildEnvironment(c.build);
        Platform::Application::SetDevelopmentBuild(c.developmentBuild);
        EXPECT_EQ(EnvironmentsDefinition::CurrentAnalyticsEnvironment(), c.analyticsEnvironment);
        client.ClearCalls();
        client.logger = {};
        initializer->Initialize("u-1", "s-1");
        EXPECT_EQ(client.Calls(),
                  (std::vector<std::string>{SetupCall(c.apiKey, c.hmacKey, "u-1", "s-1"), "Start()"}));
        EXPECT_EQ(client.logger.LogInfo, c.developmentBuild);
        EXPECT_EQ(client.logger.LogWarnings, c.developmentBuild);
        EXPECT_EQ(client.logger.LogErrors, c.developmentBuild);
        EXPECT_FALSE(client.logger.UseEngineLog);
    }
    EXPECT_FALSE(EnvironmentsDefinition::GetEnvironmentProperties("Production").has_value());
    EXPECT_FALSE(EnvironmentsDefinition::GetEnvironmentProperties("").has_value());
}

// A reconnect's second session sets the client up again and queues a second
// client-init pair; the pause handler stays subscribed once: one pause stops
// the client once, the resume starts it once, and quitting stops it.
TEST_F(BrelmontOstrelInitializerTest, TwoSessionsQueueTwoClientInitPairsAndKeepOnePauseSubscription) {
    CreateSession("u-1", "as-1");
    ASSERT_TRUE(EventsArrive(2));
    CreateSession("u-1", "as-2");
    ASSERT_TRUE(EventsArrive(4));
    Frames(3);
    EXPECT_EQ(CountOf("client_init"), 2u);
    EXPECT_EQ(CountOf("client_init_extended"), 2u);
    EXPECT_EQ(client.SentEvents().size(), 4u);
    EXPECT_EQ(client.Calls(),
              (std::vector<std::string>{SetupCall(TestApiKey, TestHmacKey, "u-1", "as-1"), "Start()",
                                        SetupCall(TestApiKey, TestHmacKey, "u-1", "as-2"), "Start()"}));

    client.ClearCalls();
    GetEngine().SetApplicationPause(true);
    Frames(1);
    EXPECT_EQ(client.Calls(), (std::vector<std::string>{"Stop()"}));
    GetEngine().SetApplicationPause(false);
    Frames(1);
    EXPECT_EQ(client.Calls(), (std::vector<std::string>{"Stop()", "Start()"}));
    GetEngine().Quit();
    Frames(1);
    EXPECT_EQ(client.Calls(), (std::vector<std::string>{"Stop()", "Start()", "Stop()"}));
}

// Before the first session nothing is paused or set up; an action added
// before it runs once, right after the first set-up (with the client already
// started); one added after it runs at once, and neither runs again at the
// next session.
TEST_F(BrelmontOstrelInitializerTest, AddOnInitializeEventRunsOnceBeforeAndAfterTheFirstSetUp) {
    std::vector<std::string> runs;
    EXPECT_FALSE(BrelmontOstrelInitializer::IsInitialized());
    BrelmontOstrelInitializer::AddOnInitializeEvent(
        [&] { runs.push_back("before:" + client.Calls().back()); });
    GetEngine().SetApplicationPause(true);
    Frames(1);
    EXPECT_TRUE(runs.empty());
    EXPECT_TRUE(client.Calls().empty());
    GetEngine().SetApplicationPause(false);

    CreateSession("u-1", "as-1");
    EXPECT_TRUE(BrelmontOstrelInitializer::IsInitialized());
    EXPECT_EQ(runs, (std::vector<std::string>{"before:Start()"}));
    BrelmontOstrelInitializer::AddOnInitializeEvent([&] { runs.push_back("after"); });
    EXPECT_EQ(runs, (std::vector<std::string>{"before:Start()", "after"}));

    CreateSession("u-1", "as-2");
    EXPECT_EQ(runs, (std::vector<std::string>{"before:Start()", "after"}));
}

// Without keys for its analytics environment the client is not set up (said
// once in the log, without any key); the client-init pair is still handed
// over (the client refuses it) and waiting actions still run. A destroyed
// initializer hears no further session.
class BrelmontOstrelInitializerWithoutKeysTest : public BrelmontOstrelInitializerTest {
protected:
    // A Production build whose settings carry only a staging key.
    void SetUp() override {
        UseBuild("Production", std::string(R"(,"ostrelStagingApiKey":")") + TestApiKey + "\"");
    }
};

TEST_F(BrelmontOstrelInitializerWithoutKeysTest, TheClientIsNotSetUpAndADestroyedInitializerHearsNothing) {
    int runs = 0;
    BrelmontOstrelInitializer::AddOnInitializeEvent([&] { ++runs; });
    CreateSession("u-1", "as-1");
    EXPECT_TRUE(client.Calls().empty());
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error,
                             "Ostrel: the build's settings carry no keys of the analytics environment "
                             "production, the client is not set up"));
    ASSERT_TRUE(EventsArrive(2));

    Platform::Object::Destroy(initializer->GetGameObject());
    Frames(1);
    CreateSession("u-1", "as-2");
    Frames(2);
    EXPECT_EQ(client.SentEvents().size(), 2u);
}

// The factory's events: their types, their fields as the intake gets them,
// and how each is handed over (only the termination goes at once).
TEST_F(BrelmontOstrelInitializerTest, FactoryBuildsEachEventWithItsFields) {
    struct Case {
        std::function<void()> report;
        std::string type;
        std::string json;  // the whole text, or its start when `prefixOnly`
        bool transmitted;
        bool prefixOnly = false;
    };
    const std::vector<Case> cases = {
        {[] { OstrelBrelmontEventFactory::ReportAnr(); }, "app_termination", "{}", true},
        {[] {
             OstrelBrelmontEventFactory::ReportPrivacyPolicyConsent("click", "privacy_policy", "login_menu");
         },
         "privacy_policy_consent",
         R"({"click_result":"privacy_policy","context":"login_menu","step":"click"})", false},
        {[] { OstrelBrelmontEventFactory::ReportTutorialEvent("serve_done"); }, "tutorial_funnel",
         R"({"step":"serve_done"})", false},
        {[] { OstrelBrelmontEventFactory::ReportExternalIdUpdateEvent(std::string("fb-1"), "facebook"); },
         "external_id_update", R"({"id":"fb-1","type":"facebook"})", false},
        {[] { OstrelBrelmontEventFactory::ReportUaTrackerEvent("group", "ad-7", "spring", "organic"); },
         "ua_tracker", R"({"ad_group":"group","ad_id":"ad-7","campaign":"spring",)", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const std::size_t before = client.SentEvents().size();
        c.report();
        ASSERT_TRUE(EventsArrive(before + 1));
        const auto sent = client.SentEvents().back();
        EXPECT_EQ(sent.type, c.type);
        if (c.prefixOnly)
            EXPECT_EQ(sent.json.rfind(c.json, 0), 0u) << sent.json;
        else
            EXPECT_EQ(sent.json, c.json);
        EXPECT_EQ(sent.transmitted, c.transmitted);
        EXPECT_FALSE(sent.callback);
    }
    // The ua tracker completes the device id itself, after the caller's fields.
    const std::string uaTracker = client.SentEvents().back().json;
    EXPECT_NE(uaTracker.find(R"("network":"organic")"), std::string::npos) << uaTracker;
}

}  // namespace

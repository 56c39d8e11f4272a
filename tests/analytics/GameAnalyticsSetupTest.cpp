#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AnalyticsSettings.h"
#include "OstrelClientFixture.h"
#include "accounts/SocialServicesManager.h"
#include "analytics/game/BrelmontOstrelInitializer.h"
#include "app/install/GameAnalytics.h"
#include "net/backend/VorlinkComm.h"
#include "platform/di/DiContainer.h"
#include "vorlink_user.pb.h"
#include "windows/menus/AccountWindowSeams.h"

namespace {

namespace Json = Orvex::Core::Json;
using CorvaTest::AnalyticsSettings;
using CorvaTest::TestApiKey;
using CorvaTest::TestHmacKey;

// The game's analytics as the installer binds it, end to end: a Testing
// build's settings, the client over the loopback HTTPS server playing the
// intake, the set-up node made by the container over a backend client the
// test hands session responses to (as its read thread would).
class GameAnalyticsSetupTest : public CorvaTest::OstrelClientTest {
protected:
    GameAnalyticsSetupTest() {
        settings = std::make_unique<AnalyticsSettings>(
            "Testing", AnalyticsSettings::FourKeys(TestApiKey, TestHmacKey) +
                           R"(,"ostrelIntakeDomainSuffix":".intake.test:)" + std::to_string(server.Port()) +
                           "\"");
        Orvex::Ostrel::OstrelClient::Services services;
        services.HttpClient = http.get();
        services.MakeTimer = timers.Factory();
        services.PersistentDataPath = dataDir.Path().string();
        analytics = std::make_unique<Corvalis::Install::GameAnalytics>(std::move(services));
        comm = Orvex::Net::VorlinkComm::CreateVorlinkComm("tls://localhost:1", nullptr, 20000);
        manager = std::make_shared<Orvex::Social::SocialServicesManager>(comm);
        container.Bind<Orvex::Net::VorlinkComm>().FromInstance(comm);
        container.Bind<Orvex::Social::SocialServicesManager>().FromInstance(manager);
        Corvalis::Install::BindGameAnalyticsSetup(container);
        container.ResolveRoots();
    }
    void TearDown() override {
        analytics.reset();
        manager.reset();
        comm->Close();
        OstrelClientTest::TearDown();
        settings.reset();
    }

    void CreateSession(const std::string& userId, const std::string& sessionId) {
        vorlink::user_proto::CreateSessionResponse response;
        response.set_user_id(userId);
        response.set_analytics_session_id(sessionId);
        comm->DispatchMessage(Orvex::Net::Object::Make(std::move(response)), 0);
        Frames(1);
    }

    std::unique_ptr<AnalyticsSettings> settings;
    std::unique_ptr<Corvalis::Install::GameAnalytics> analytics;
    std::shared_ptr<Orvex::Net::VorlinkComm> comm;
    std::shared_ptr<Orvex::Social::SocialServicesManager> manager;
    Platform::DiContainer container;
};

// The first session sets the client up with the staging keys and its ids;
// the client-init pair and the login window's consent click (waiting for the
// set-up) reach the intake signed with the staging HMAC key.
TEST_F(GameAnalyticsSetupTest, ATestingBuildPostsItsClientInitPairSignedWithTheStagingKeys) {
    auto& initializer = container.Resolve<Corvalis::UI::IAnalyticsInitializer>();
    auto& consent = container.Resolve<Corvalis::UI::IPrivacyConsentReporter>();
    initializer.AddOnInitializeEvent(
        [&consent] { consent.ReportPrivacyPolicyConsent("click", "terms_and_conditions", "login_menu"); });
    EXPECT_FALSE(Orvex::Ostrel::BrelmontOstrelInitializer::IsInitialized());

    CreateSession("u-42", "as-7");
    Orvex::Ostrel::OstrelClient& ostrel = analytics->Client();
    EXPECT_EQ(ostrel.UserId(), "u-42");
    EXPECT_TRUE(ostrel.Started());
    // The client-init event is sent on its own at once; the rest at the next step.
    auto settle = [&] {
        ostrel.WaitForTransmissions();
        Frames(1);
    };
    ASSERT_TRUE(FramesUntil([&] {
        settle();
        return ostrel.QueuedCount() >= 2 && !Posts().empty();
    }));
    ASSERT_TRUE(FireTimer());
    settle();

    const auto posts = Posts();
    ASSERT_EQ(posts.size(), 2u);
    std::vector<std::string> types;
    for (const auto& post : posts) {
        EXPECT_EQ(post.Header("apikey"), TestApiKey);
        EXPECT_EQ(post.Header("checksum"), CorvaTest::OpenSslChecksum(TestHmacKey, post.body));
        EXPECT_NE(post.body.find(R"("user_id":"u-42")"), std::string::npos) << post.body;
        for (const char* type : {"client_init", "client_init_extended", "privacy_policy_consent"}) {
            if (!EventsOfType(post.body, type).empty()) types.push_back(type);
        }
    }
    EXPECT_EQ(types,
              (std::vector<std::string>{"client_init", "client_init_extended", "privacy_policy_consent"}));
    const auto consents = EventsOfType(posts[1].body, "privacy_policy_consent");
    ASSERT_EQ(consents.size(), 1u);
    EXPECT_EQ(consents[0].Get<Json::Map>().At("click_result").Get<std::string>(), "terms_and_conditions");
    EXPECT_NE(posts[0].body.find(R"("session_id":"as-7")"), std::string::npos) << posts[0].body;
}

}  // namespace

/*
 * Drives the reporter through session responses, graph answers and account links, then checks the
 * JSON events that reach a recording analytics client. A test first brings the social services
 * manager into some login state and hands the reporter a response, or lets the scripted backend
 * answer a link. It then runs frames before reading the client, so that events sent later than the
 * call are counted too. The business id takes a second step: the reporter asks the graph, the test
 * plays the answer, and a second event follows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SocialServicesFixture.h"
#include "analytics/game/OstrelExternalIdUpdateReporter.h"
#include "platform/engine/GameObject.h"
#include "support/FakeOstrel.h"

namespace {

namespace user = vorlink::user_proto;
using AccountsTest::AppleUserId;
using AccountsTest::FacebookToken;
using AccountsTest::FacebookUserId;
using Orvex::Ostrel::OstrelExternalIdUpdateReporter;
using Platform::Social::FakeSocialLoginSdk;

// Text under which the fake SDK records the request for the business id. It spells out the user id
// the tests log in with, so the two have to change together.
constexpr const char* BusinessQuery = "GraphRequest(GET fb-user-4711?fields=token_for_business)";

user::CreateSessionResponse SessionOf(user::NewAccountCredentials::ForCase kind) {
    user::CreateSessionResponse response;
    response.set_user_id("u-1");
    // Taking the mutable pointer already marks the credentials as present. With FOR_NOT_SET none
    // of the branches below runs, which gives a response that has credentials but no kind chosen.
    auto* credentials = response.mutable_new_account_credentials();
    if (kind == user::NewAccountCredentials::kFacebook)
        credentials->mutable_facebook()->set_alternate_token("alt");
    if (kind == user::NewAccountCredentials::kApple) credentials->mutable_apple()->set_alternate_token("alt");
    if (kind == user::NewAccountCredentials::kUserStore)
        credentials->mutable_user_store()->set_auth_token("t");
    return response;
}

Platform::Social::GraphResult BusinessAnswer(const std::string& token) {
    Platform::Social::GraphResult result;
    result.ResultDictionary = {{"id", FacebookUserId}, {"token_for_business", token}};
    return result;
}

// The reporter beside the social services manager of the accounts' fixture
// (the loopback backend playing the game, the scriptable social-network SDK
// and phone-maker platform), with a recording analytics client.
class OstrelExternalIdUpdateReporterTest : public AccountsTest::SocialServicesTest {
protected:
    void SetUp() override {
        // Resetting first destroys the old client before the new one is built; a plain assignment
        // would have both alive for a moment. This matters because LinkAnswerTable runs SetUp
        // again on the same fixture.
        client.reset();
        client = std::make_unique<CorvaTest::FakeOstrel>();
        SocialServicesTest::SetUp();
        reporter = Platform::GameObject::Create("BrelmontOstrelInitializer")
                       ->AddComponent<OstrelExternalIdUpdateReporter>();
        // Needs the communication object and the manager of the base fixture, so it has to come
        // after the base SetUp.
        reporter->Construct(*comm, *manager);
    }
    void TearDown() override {
        // The component goes with its game object. The frame that follows lets the destruction
        // finish while the manager and the client still exist; the base TearDown comes last for
        // that reason.
        if (reporter != nullptr) Platform::Object::Destroy(reporter->GetGameObject());
        reporter = nullptr;
        Frames(1);
        SocialServicesTest::TearDown();
    }

    // The events handed to the client, as "type id".
    [[nodiscard]] std::vector<std::string> Reported() const {
        // Each entry is the event's raw JSON, in sending order, ready to compare with Event(). The
        // type is checked here, so every test that reads the events also checks it.
        std::vector<std::string> lines;
        for (const auto& sent : client->SentEvents()) {
            EXPECT_EQ(sent.type, "external_id_update");
            lines.push_back(sent.json);
        }
        return lines;
    }
    [[nodiscard]] static std::string Event(const std::string& id, const std::string& type) {
        // Event("biz-1", "facebook_for_business") gives
        // {"id":"biz-1","type":"facebook_for_business"}. The comparison is by text, so the order
        // of the members and the lack of spaces count.
        return R"({"id":")" + id + R"(","type":")" + type + "\"}";
    }
    // Signs in with the social network by hand, before any session.
    void ManualFacebookLogin() {
        Await(manager->Initialize("corva-social-app", {"public_profile"}, resolver));
        std::vector<bool> results;
        // The outcome is scripted before the login starts, so that the fake has it at hand when
        // LoginFacebook asks.
        sdk().ScriptLogin(FakeSocialLoginSdk::Success(FacebookUserId, FacebookToken));
        manager->LoginFacebook(Recorder(results));
        ASSERT_TRUE(Pump([&] { return !results.empty(); }));
        // A failed ASSERT leaves just this helper, not the test that called it. Callers therefore
        // check HasFatalFailure() before they go on.
        ASSERT_TRUE(Orvex::Social::SocialServicesManager::FacebookService()->ManuallyLoggedIn());
    }

    std::unique_ptr<CorvaTest::FakeOstrel> client;
    // Not owned here: the game object holds the component, and TearDown destroys that object and
    // clears the pointer.
    OstrelExternalIdUpdateReporter* reporter = nullptr;
};

// A login the SDK kept from an earlier run is no sign-in of this run: its
// session reports nothing and asks the graph nothing.
TEST_F(OstrelExternalIdUpdateReporterTest, ARestoredLoginReportsNothing) {
    // The kept login has to be on the device before Initialize, which restores it. The user then
    // counts as logged in without ManuallyLoggedIn ever being asked for.
    sdk().Device()->keptLogin = Platform::Social::AccessToken{FacebookUserId, FacebookToken};
    Await(manager->Initialize("corva-social-app", {"public_profile"}, resolver));
    ASSERT_TRUE(Pump([&] { return Orvex::Social::SocialServicesManager::FacebookService()->IsLoggedIn(); }));
    reporter->OnCreateSessionResponse(SessionOf(user::NewAccountCredentials::kFacebook));
    Frames(2);
    EXPECT_TRUE(Reported().empty());
    EXPECT_EQ(sdk().CountOf("GraphRequest("), 0);
}

// After a login by hand the session reports the social network's id, then
// the business id the graph answers; the other session kinds report nothing
// of the social network.
TEST_F(OstrelExternalIdUpdateReporterTest, AManualLoginReportsItsIdThenItsBusinessId) {
    ManualFacebookLogin();
    if (HasFatalFailure()) return;
    // The first two responses come after a login by hand and still add nothing, so the single
    // event expected below belongs to the kFacebook response.
    reporter->OnCreateSessionResponse(SessionOf(user::NewAccountCredentials::kUserStore));
    reporter->OnCreateSessionResponse(SessionOf(user::NewAccountCredentials::FOR_NOT_SET));
    reporter->OnCreateSessionResponse(SessionOf(user::NewAccountCredentials::kFacebook));
    Frames(1);
    EXPECT_EQ(Reported(), (std::vector<std::string>{Event(FacebookUserId, "facebook")}));
    ASSERT_EQ(sdk().CountOf(BusinessQuery), 1);
    // Until this answer arrives just the first event exists. The business id is reported from the
    // answer, not from the session response.
    sdk().AnswerGraphRequest(BusinessAnswer("biz-4711"));
    Frames(1);
    EXPECT_EQ(Reported(), (std::vector<std::string>{Event(FacebookUserId, "facebook"),
                                                    Event("biz-4711", "facebook_for_business")}));
    // The id goes to the analytics client but must stay out of the info log.
    EXPECT_FALSE(log.Contains(Platform::LogLevel::Info, FacebookUserId));
}

// Only an answer without a cancel, an error text or an "error" member, and
// with the business member, is reported.
TEST_F(OstrelExternalIdUpdateReporterTest, BusinessAnswerTable) {
    struct Case {
        const char* name;
        Platform::Social::GraphResult result;
        bool reported;
    };
    // The three refused answers built from BusinessAnswer all carry a business token, so the
    // cancel, the error text or the extra member alone must stop the report.
    Platform::Social::GraphResult cancelled = BusinessAnswer("biz-1");
    cancelled.Cancelled = true;
    Platform::Social::GraphResult failed = BusinessAnswer("biz-1");
    failed.Error = "expired token";
    Platform::Social::GraphResult errorMember = BusinessAnswer("biz-1");
    // The mere presence of the member is enough to refuse the answer, even with an empty object as
    // its text.
    errorMember.ResultDictionary["error"] = "{}";
    Platform::Social::GraphResult withoutMember;
    withoutMember.ResultDictionary = {{"id", FacebookUserId}};
    const Case cases[] = {{"cancelled", cancelled, false},
                          {"error text", failed, false},
                          {"error member", errorMember, false},
                          {"no member", withoutMember, false},
                          {"answer", BusinessAnswer("biz-1"), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = client->SentEvents().size();
        // Called directly, with no login or request before it, because the handler is static and
        // needs just the result. Events pile up over the rows, hence the comparison with the count
        // taken before.
        OstrelExternalIdUpdateReporter::OnTokenForBusiness(c.result);
        Frames(1);
        EXPECT_EQ(client->SentEvents().size(), before + (c.reported ? 1 : 0));
    }
    EXPECT_EQ(Reported().back(), Event("biz-1", "facebook_for_business"));
}

// Account links over the backend: a successful link reports the linked
// account (and for the social network its business id); a failed or
// conflicting link reports nothing and asks the graph nothing.
TEST_F(OstrelExternalIdUpdateReporterTest, LinkAnswerTable) {
    struct Case {
        const char* name;
        bool facebook;
        user::LinkAccountResponse::ResultCase reply;
        std::vector<std::string> reported;
        int graphRequests;
    };
    const std::vector<Case> cases = {
        {"facebook success",
         true,
         user::LinkAccountResponse::kSuccess,
         {Event(FacebookUserId, "facebook")},
         1},
        {"facebook failure", true, user::LinkAccountResponse::kFailure, {}, 0},
        {"facebook conflict", true, user::LinkAccountResponse::kConflict, {}, 0},
        {"apple success", false, user::LinkAccountResponse::kSuccess, {Event(AppleUserId, "apple")}, 0},
        {"apple failure", false, user::LinkAccountResponse::kFailure, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each row a fresh manager, backend and client, so that no login or event carries
        // over. The first pass tears down what the framework set up, and the framework's own
        // TearDown cleans up after the last row.
        TearDown();
        SetUp();
        user::NewAccountCredentials credentials;
        if (c.facebook)
            credentials.mutable_facebook()->set_alternate_token("facebook-alt");
        else
            credentials.mutable_apple()->set_alternate_token("apple-alt");
        user::LinkAccountResponse answer;
        if (c.reply == user::LinkAccountResponse::kSuccess)
            *answer.mutable_success()->mutable_new_account_credentials() = credentials;
        else if (c.reply == user::LinkAccountResponse::kFailure)
            answer.set_failure(user::LinkAccountResponse::ALREADY_LINKED);
        else
            *answer.mutable_conflict()->mutable_new_account_credentials() = credentials;
        // The answer is queued before connecting, so it is there when the link request comes in.
        game->ScriptLinkAnswers({answer});

        InitializeAndConnect();
        if (HasFatalFailure()) return;
        std::vector<bool> results;
        if (c.facebook) {
            sdk().ScriptLogin(FakeSocialLoginSdk::Success(FacebookUserId, FacebookToken));
            manager->LoginFacebook(Recorder(results));
        } else {
            manager->LoginApple(Recorder(results));
        }
        ASSERT_TRUE(Pump([&] { return game->LinkRequests().size() == 1; }));
        // A conflict is recognised by the resolver's record of the failed link, the other replies
        // by the login's own callback.
        if (c.reply == user::LinkAccountResponse::kConflict) {
            ASSERT_TRUE(Pump([&] { return !resolver->linkFailures.empty(); }));
        } else {
            ASSERT_TRUE(Pump([&] { return !results.empty(); }));
        }
        // Leaves time for a late event or graph request to show up, without which the empty
        // expectations would prove little. The graph request is left unanswered, so a successful
        // link yields one event here and not two.
        Frames(2);
        EXPECT_EQ(Reported(), c.reported);
        EXPECT_EQ(sdk().CountOf(BusinessQuery), c.graphRequests);
    }
}

}  // namespace

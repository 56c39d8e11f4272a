// The session request's credentials from the stored user record, and the
// credentials a session response issues.
#include <gtest/gtest.h>

#include "app/services/game/CreateSessionUtils.h"
#include "support/FakeUserService.h"

namespace {

namespace user = vorlink::user_proto;
using Corvalis::Services::CreateSessionUtils;
using Orvex::User::UserData;

// Puts a fake in place of the user service, so a test can set the stored user record directly and
// look at what was written to it. The credentials object reads that record through the service and
// keeps only the version and platform it was made with.
class CreateSessionUtilsTest : public ::testing::Test {
protected:
    void SetUp() override { Orvex::User::UserService::SetImplementation(&users); }
    // The service holds a pointer to the fixture's member, so it is cleared before that member
    // goes away.
    void TearDown() override { Orvex::User::UserService::SetImplementation(nullptr); }

    CorvaTest::FakeUserService users;
    CreateSessionUtils credentials{"1.4.0", user::ANDROID};
};

TEST_F(CreateSessionUtilsTest, TheFirstRuleThatAppliesPicksTheCredentials) {
    struct Case {
        const char* name;
        std::optional<UserData> record;
        std::string expected;  // the account credentials in text form
    };
    // This record also has a guest token. The realm is looked at first, so the guest token must
    // not appear in the request.
    UserData facebook;
    facebook.LoginRealm = "facebook";
    facebook.FacebookToken = "fb-access";
    facebook.FacebookAlternateToken = "fb-alt";
    facebook.AuthToken = "guest-token";
    UserData apple;
    apple.LoginRealm = "apple";
    apple.AppleAlternateToken = "apple-alt";
    UserData guest;
    guest.LoginRealm = "guest";
    guest.AuthToken = "guest-token";
    UserData empty;
    empty.AuthToken = "";
    const std::vector<Case> cases = {
        {"no record: a new guest", std::nullopt, "user_store {\n}\n"},
        {"facebook realm", facebook, "facebook {\n  auth_token: \"fb-access\"\n  alternate_token: \"fb-alt\"\n}\n"},
        {"apple realm without a device credential", apple, "apple {\n  alternate_token: \"apple-alt\"\n}\n"},
        {"guest token", guest, "user_store {\n  auth_token: \"guest-token\"\n}\n"},
        {"no token: a new guest", empty, "user_store {\n}\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case without a record becomes a null pointer, which is how the fake shows that no user
        // is stored.
        users.record = c.record ? std::make_shared<const UserData>(*c.record) : nullptr;
        const user::CreateSessionRequest request = credentials.CreateSessionRequestInstance();
        // Comparing the whole text form also catches a field that should not have been set, such
        // as the optional properties in the apple case.
        EXPECT_EQ(request.account_credentials().DebugString(), c.expected);
        EXPECT_EQ(request.client_version(), "1.4.0");
        EXPECT_EQ(request.platform(), user::ANDROID);
    }
}

TEST_F(CreateSessionUtilsTest, IssuedCredentialsAreStoredWithTheirRealmAndSentBack) {
    user::CreateSessionResponse response;
    // A user id alone is not enough to write a record; the response must also carry new
    // credentials.
    response.set_user_id("user-5");
    credentials.StoreIssuedCredentials(response);
    EXPECT_FALSE(users.record) << "no credentials, nothing stored";

    response.mutable_new_account_credentials()->mutable_apple()->set_signed_refresh_token("refresh");
    response.mutable_new_account_credentials()->mutable_apple()->set_alternate_token("apple-alt");
    credentials.StoreIssuedCredentials(response);
    ASSERT_TRUE(users.record);
    EXPECT_EQ(users.record->UserId, "user-5");
    EXPECT_EQ(users.record->LoginRealm, "apple");
    EXPECT_EQ(users.record->AppleAlternateToken, "apple-alt");
    // The request is built again from the stored record, so this checks the full way from an
    // issued token to the next session request.
    const auto apple = credentials.CreateSessionRequestInstance().account_credentials().apple();
    EXPECT_EQ(apple.signed_refresh_token(), "refresh");
    EXPECT_EQ(apple.alternate_token(), "apple-alt");
    // The optional properties appear here because a refresh token is stored. The apple row in the
    // table above has none and sends only the alternate token.
    EXPECT_TRUE(apple.has_optional_properties());

    // Guest credentials issued later must move the realm from apple to guest, or the next request
    // would still send the apple tokens.
    response.mutable_new_account_credentials()->mutable_user_store()->set_auth_token("guest-9");
    credentials.StoreIssuedCredentials(response);
    EXPECT_EQ(users.record->LoginRealm, "guest");
    EXPECT_EQ(credentials.CreateSessionRequestInstance().account_credentials().user_store().auth_token(), "guest-9");
}

}  // namespace

#include <google/protobuf/text_format.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AccountsFixture.h"
#include "accounts/AppleService.h"
#include "accounts/AppleSignInService.h"
#include "accounts/CreateSessionUtils.h"
#include "accounts/IAppleSignInService.h"
#include "platform/engine/Application.h"
#include "support/LogCapture.h"

namespace {

namespace user = vorlink::user_proto;
using Orvex::AppleSignIn::ByteArray;
using Orvex::AppleSignIn::Credential;
using Orvex::Social::AppleService;
using Orvex::Social::CreateSessionUtils;
using Orvex::User::UserData;

bool Logged(const CorvaTest::LogCapture& log, const std::string& text) {
    for (const Platform::LogRecord& record : log.Records()) {
        if (record.text.find(text) != std::string::npos) return true;
    }
    return false;
}

ByteArray Ascii(const std::string& text) { return ByteArray(text.begin(), text.end()); }

// A sign-in service that reports the player signed in with one credential.
class SignedInService final : public Orvex::AppleSignIn::IAppleSignInService {
public:
    explicit SignedInService(Orvex::AppleSignIn::CredentialHandle held) : credential(std::move(held)) {}
    Platform::EventSource<>& OnCredentialRevoked() override { return revoked; }
    bool IsSupported() override { return true; }
    Platform::Task<Orvex::AppleSignIn::SignInOperationResult> SignIn() override {
        Orvex::AppleSignIn::SignInOperationResult result;
        result.Credential = credential;
        return Platform::Task<Orvex::AppleSignIn::SignInOperationResult>::FromResult(std::move(result));
    }
    Platform::Task<Orvex::AppleSignIn::SignInStatusOperationResult> GetSignInStatus() override {
        Orvex::AppleSignIn::SignInStatusOperationResult result;
        result.Credential = credential;
        return Platform::Task<Orvex::AppleSignIn::SignInStatusOperationResult>::FromResult(std::move(result));
    }
    void UpdateCredential(const Orvex::AppleSignIn::CredentialHandle&) override {}

    Orvex::AppleSignIn::CredentialHandle credential;
    Platform::EventSource<> revoked;
};

// The phone-maker credential a case gives the login service.
struct PhoneMaker {
    std::optional<std::string> firstName, familyName, email, authorizationCode, refreshToken;
};

Credential MakeCredential(const PhoneMaker& maker) {
    Credential credential;
    credential.UserId = "maker-user";
    credential.IdentityToken = Ascii("identity-token");
    credential.FirstName = maker.firstName;
    credential.FamilyName = maker.familyName;
    credential.Email = maker.email;
    if (maker.authorizationCode) credential.AuthorizationCode = Ascii(*maker.authorizationCode);
    if (maker.refreshToken) credential.RefreshToken = Ascii(*maker.refreshToken);
    return credential;
}

struct CredentialCase {
    const char* name;
    std::optional<UserData> record;
    std::optional<PhoneMaker> phoneMaker;
    // The expected credentials, in protobuf text form.
    const char* expected;
};

void PrintTo(const CredentialCase& choice, std::ostream* out) { *out << choice.name; }

UserData RecordOf(const char* realm, const char* authToken = nullptr) {
    UserData record;
    record.UserId = "user-7";
    if (realm) record.LoginRealm = realm;
    if (authToken) record.AuthToken = authToken;
    record.FacebookToken = "fb-token";
    record.FacebookAlternateToken = "fb-alt";
    record.FacebookUserId = "fb-user";
    record.AppleAlternateToken = "apple-alt";
    return record;
}

UserData Without(UserData record, std::optional<std::string> UserData::*field) {
    record.*field = std::nullopt;
    return record;
}

const PhoneMaker FullMaker{"Ada", "Lovelace", "ada@example.org", "auth-code", std::nullopt};

class CredentialChoice : public AccountsTest::RecordTest,
                         public ::testing::WithParamInterface<CredentialCase> {
protected:
    void TearDown() override {
        Orvex::AppleSignIn::AppleSignInService::Reset();
        AccountsTest::RecordTest::TearDown();
    }
};

TEST_P(CredentialChoice, ChoosesByRecordAndPhoneMakerCredential) {
    const CredentialCase& choice = GetParam();
    if (choice.record) Install(*choice.record);

    std::unique_ptr<SignedInService> signIn;
    AppleService apple;
    if (choice.phoneMaker) {
        signIn = std::make_unique<SignedInService>(
            std::make_shared<Credential>(MakeCredential(*choice.phoneMaker)));
        Orvex::AppleSignIn::AppleSignInService::SetImplementation(signIn.get());
        (void)apple.Initialize("", {});
        Frames(2);
        ASSERT_NE(apple.UserCredential(), nullptr);
    }
    CorvaTest::LogCapture log;
    const CreateSessionUtils utils([&apple] { return &apple; });
    const user::CreateSessionRequest request = utils.CreateSessionRequestInstance();

    user::AccountCredentials expected;
    ASSERT_TRUE(google::protobuf::TextFormat::ParseFromString(choice.expected, &expected));
    EXPECT_EQ(request.account_credentials().DebugString(), expected.DebugString());
    EXPECT_EQ(request.platform(), user::UNKNOWN_PLATFORM);
    EXPECT_EQ(request.client_version(), Platform::Application::Version());
    // No secret or personal text of the record or credential is logged.
    for (const char* secret : {"fb-token", "fb-alt", "fb-user", "apple-alt", "user-7", "guest-token",
                               "auth-code", "refresh", "Ada", "Lovelace", "ada@"}) {
        EXPECT_FALSE(Logged(log, secret)) << secret;
    }
}

INSTANTIATE_TEST_SUITE_P(
    CreateSessionUtils, CredentialChoice,
    ::testing::Values(
        CredentialCase{"NoRecordIsANewGuest", std::nullopt, std::nullopt, "user_store {}"},
        CredentialCase{"NoRecordIgnoresThePhoneMaker", std::nullopt, FullMaker, "user_store {}"},
        CredentialCase{"GuestWithToken", RecordOf("guest", "guest-token"), std::nullopt,
                       "user_store { auth_token: 'guest-token' }"},
        CredentialCase{"GuestWithEmptyTokenIsANewGuest", RecordOf("guest", ""), std::nullopt,
                       "user_store {}"},
        CredentialCase{"NoRealmWithGuestToken", RecordOf(nullptr, "guest-token"), std::nullopt,
                       "user_store { auth_token: 'guest-token' }"},
        CredentialCase{"MiscasedRealmWithGuestToken", RecordOf("Facebook", "guest-token"), FullMaker,
                       "user_store { auth_token: 'guest-token' }"},
        CredentialCase{"UpperCaseAppleWithoutGuestToken", RecordOf("APPLE"), FullMaker, "user_store {}"},
        CredentialCase{"Facebook", RecordOf("facebook", "guest-token"), std::nullopt,
                       "facebook { auth_token: 'fb-token' alternate_token: 'fb-alt' }"},
        CredentialCase{"FacebookWithoutAlternateOrToken",
                       Without(Without(RecordOf("facebook"), &UserData::FacebookAlternateToken),
                               &UserData::FacebookToken),
                       std::nullopt, "facebook {}"},
        CredentialCase{"AppleWithoutCredential", RecordOf("apple", "guest-token"), std::nullopt,
                       "apple { alternate_token: 'apple-alt' }"},
        CredentialCase{"AppleWithNothing", Without(RecordOf("apple"), &UserData::AppleAlternateToken),
                       std::nullopt, "apple {}"},
        CredentialCase{"AppleAuthorizationCode", RecordOf("apple"), FullMaker,
                       "apple { access_token: 'auth-code' alternate_token: 'apple-alt' optional_properties {"
                       " full_name: 'Ada Lovelace' email: 'ada@example.org' given_name: 'Ada'"
                       " family_name: 'Lovelace' } }"},
        CredentialCase{"AppleRefreshTokenWins", RecordOf("apple"),
                       PhoneMaker{"Ada", "Lovelace", "ada@example.org", "auth-code", "refresh-token"},
                       "apple { signed_refresh_token: 'refresh-token' alternate_token: 'apple-alt'"
                       " optional_properties { full_name: 'Ada Lovelace' email: 'ada@example.org'"
                       " given_name: 'Ada' family_name: 'Lovelace' } }"},
        CredentialCase{"AppleEmptyRefreshTokenSendsTheCode",
                       Without(RecordOf("apple"), &UserData::AppleAlternateToken),
                       PhoneMaker{std::nullopt, std::nullopt, std::nullopt, "auth-code", ""},
                       "apple { access_token: 'auth-code' optional_properties {} }"},
        CredentialCase{"AppleFirstNameOnly", RecordOf("apple"),
                       PhoneMaker{"Ada", "", std::nullopt, "auth-code", std::nullopt},
                       "apple { access_token: 'auth-code' alternate_token: 'apple-alt'"
                       " optional_properties { given_name: 'Ada' } }"},
        CredentialCase{"AppleFamilyNameAndEmptyEmail", RecordOf("apple"),
                       PhoneMaker{std::nullopt, "Lovelace", "", "auth-code", std::nullopt},
                       "apple { access_token: 'auth-code' alternate_token: 'apple-alt'"
                       " optional_properties { family_name: 'Lovelace' } }"}),
    [](const auto& info) { return std::string(info.param.name); });

using CreateSessionUtilsTest = AccountsTest::RecordTest;

// Each builder names itself in one debug line; the phone-maker case says nothing.
TEST_F(CreateSessionUtilsTest, DebugLines) {
    const CreateSessionUtils utils([] { return nullptr; });
    struct Line {
        std::optional<UserData> record;
        std::vector<std::string> lines;
    };
    for (const Line& line :
         {Line{std::nullopt, {"CreateNewGuestUserCredentials()"}},
          Line{RecordOf("guest", "guest-token"), {"CreateGuestCredentials()"}},
          Line{RecordOf("facebook"), {"CreateFacebookCredentials()"}}, Line{RecordOf("apple"), {}}}) {
        if (line.record) {
            Install(*line.record);
        } else {
            Install(UserData{});
            users.device.SetUserData(nullptr);
        }
        CorvaTest::LogCapture log;
        (void)utils.CreateSessionRequestInstance();
        std::vector<std::string> texts;
        for (const auto& record : log.Records()) texts.push_back(record.text);
        EXPECT_EQ(texts, line.lines);
        for (const auto& record : log.Records()) EXPECT_EQ(record.level, Platform::LogLevel::Debug);
    }
}

TEST_F(CreateSessionUtilsTest, RealmTestsAreExact) {
    EXPECT_FALSE(CreateSessionUtils::IsFacebookLogin());
    EXPECT_FALSE(CreateSessionUtils::IsAppleLogin());
    Install(RecordOf("facebook"));
    EXPECT_TRUE(CreateSessionUtils::IsFacebookLogin());
    EXPECT_FALSE(CreateSessionUtils::IsAppleLogin());
    Install(RecordOf("apple"));
    EXPECT_TRUE(CreateSessionUtils::IsAppleLogin());
    EXPECT_FALSE(CreateSessionUtils::IsFacebookLogin());
    Install(RecordOf("Apple"));
    EXPECT_FALSE(CreateSessionUtils::IsAppleLogin());
}

TEST_F(CreateSessionUtilsTest, PlatformByRunningPlatform) {
    const CreateSessionUtils utils([] { return nullptr; });
    struct Case {
        Platform::RuntimePlatform running;
        user::UserPlatform sent;
    };
    const Platform::RuntimePlatform before = Platform::Application::Platform();
    for (const Case& platform : {Case{Platform::RuntimePlatform::Android, user::ANDROID},
                                 Case{Platform::RuntimePlatform::IPhonePlayer, user::IOS},
                                 Case{Platform::RuntimePlatform::LinuxPlayer, user::UNKNOWN_PLATFORM},
                                 Case{Platform::RuntimePlatform::WindowsEditor, user::UNKNOWN_PLATFORM},
                                 Case{Platform::RuntimePlatform::LinuxEditor, user::UNKNOWN_PLATFORM}}) {
        Platform::Application::SetPlatform(platform.running);
        EXPECT_EQ(utils.CreateSessionRequestInstance().platform(), platform.sent);
    }
    Platform::Application::SetPlatform(before);
}

}  // namespace

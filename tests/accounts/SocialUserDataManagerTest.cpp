#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "AccountsFixture.h"
#include "accounts/LoginRealms.h"
#include "accounts/SocialUserDataManager.h"

namespace {

using Orvex::Social::LoginRealms;
using Orvex::Social::SocialUserDataManager;
using Orvex::User::UserData;

// A record with every login field set, distinct texts.
UserData FullRecord() {
    UserData record;
    record.UserId = "u-1";
    record.AuthToken = "guest-token";
    record.UserDisplayName = "Name";
    record.LoginRealm = "apple";
    record.GdprToken = "gdpr";
    record.FacebookToken = "fb-token";
    record.FacebookAlternateToken = "fb-alt";
    record.FacebookUserId = "fb-id";
    record.AppleAlternateToken = "apple-alt";
    record.GdprTargetedAdsConsent = "consent";
    record.IsPayer = true;
    return record;
}

struct EditCase {
    const char* name;
    std::function<void(SocialUserDataManager&)> edit;
    // What the edit makes of FullRecord(), and of no record (nullopt: stays none).
    std::function<void(UserData&)> onRecord;
    std::optional<UserData> fromNothing;
};

void PrintTo(const EditCase& c, std::ostream* out) { *out << c.name; }

UserData Fresh(std::function<void(UserData&)> fill) {
    UserData record;
    record.UserId = "";
    fill(record);
    return record;
}

class RecordEdits : public AccountsTest::RecordTest, public ::testing::WithParamInterface<EditCase> {};

// Each edit installs exactly one edited copy (one save, one notification
// pair) whose other fields, the unsaved flags included, are those of the
// record it replaced; the installed record itself is never changed.
TEST_P(RecordEdits, InstallOneEditedCopy) {
    AccountsTest::FakeSocialService facebook;
    facebook.userId = "sdk-id";
    facebook.token = "sdk-token";
    SocialUserDataManager manager(facebook);
    const EditCase& edit = GetParam();

    Install(FullRecord());
    const Orvex::User::UserRecord before = Orvex::User::UserService::GetUserData();
    edit.edit(manager);
    UserData expected = FullRecord();
    edit.onRecord(expected);
    ASSERT_NE(Orvex::User::UserService::GetUserData(), nullptr);
    EXPECT_EQ(*Orvex::User::UserService::GetUserData(), expected);
    EXPECT_EQ(*before, FullRecord());
    EXPECT_EQ(users.installs, 1);
    EXPECT_EQ(willUpdates, 1);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(lastFrom, before);
    ASSERT_NE(Stored(), nullptr);
    EXPECT_EQ(*Stored(), expected);
}

TEST_P(RecordEdits, WithoutRecord) {
    AccountsTest::FakeSocialService facebook;
    facebook.userId = "sdk-id";
    facebook.token = "sdk-token";
    SocialUserDataManager manager(facebook);
    const EditCase& edit = GetParam();

    GetParam().edit(manager);
    if (edit.fromNothing) {
        ASSERT_NE(Orvex::User::UserService::GetUserData(), nullptr);
        EXPECT_EQ(*Orvex::User::UserService::GetUserData(), *edit.fromNothing);
        EXPECT_EQ(users.installs, 1);
        EXPECT_EQ(updates, 1);
    } else {
        EXPECT_EQ(Orvex::User::UserService::GetUserData(), nullptr);
        EXPECT_EQ(users.installs, 0);
        EXPECT_EQ(updates, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    SocialUserDataManager, RecordEdits,
    ::testing::Values(
        // With a record the token comes from the service's login, not the arguments.
        EditCase{"SaveFacebookToken", [](auto& m) { m.SaveFacebookToken("arg-id", "arg-token"); },
                 [](UserData& r) {
                     r.FacebookUserId = "sdk-id";
                     r.FacebookToken = "sdk-token";
                 },
                 Fresh([](UserData& r) {
                     r.FacebookUserId = "arg-id";
                     r.FacebookToken = "arg-token";
                 })},
        EditCase{"SaveFacebookAlternateToken", [](auto& m) { m.SaveFacebookAlternateToken("new-fb-alt"); },
                 [](UserData& r) { r.FacebookAlternateToken = "new-fb-alt"; }, std::nullopt},
        EditCase{"SaveAppleAlternateToken", [](auto& m) { m.SaveAppleAlternateToken("new-apple-alt"); },
                 [](UserData& r) { r.AppleAlternateToken = "new-apple-alt"; }, std::nullopt},
        EditCase{"SaveLoginRealm", [](auto& m) { m.SaveLoginRealm("facebook"); },
                 [](UserData& r) { r.LoginRealm = "facebook"; },
                 Fresh([](UserData& r) { r.LoginRealm = "facebook"; })},
        // Clears the realm whatever it was ("apple" here).
        EditCase{"DeleteFacebookToken", [](auto& m) { m.DeleteFacebookToken(); },
                 [](UserData& r) {
                     r.LoginRealm.reset();
                     r.FacebookAlternateToken.reset();
                     r.FacebookUserId.reset();
                     r.FacebookToken.reset();
                 },
                 std::nullopt},
        EditCase{"DeleteAppleToken", [](auto& m) { m.DeleteAppleToken(); },
                 [](UserData& r) {
                     r.AppleAlternateToken.reset();
                     r.LoginRealm.reset();
                 },
                 std::nullopt},
        EditCase{"DeleteGuestToken", [](auto& m) { m.DeleteGuestToken(); },
                 [](UserData& r) { r.AuthToken.reset(); }, std::nullopt},
        EditCase{"DeleteUserDisplayName", [](auto& m) { m.DeleteUserDisplayName(); },
                 [](UserData& r) { r.UserDisplayName.reset(); }, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

using SocialUserDataManagerTest = AccountsTest::RecordTest;

TEST_F(SocialUserDataManagerTest, DeleteUserDataInstallsNoRecordAndDeletesTheStoredOne) {
    AccountsTest::FakeSocialService facebook;
    SocialUserDataManager manager(facebook);
    Install(FullRecord());
    ASSERT_NE(Stored(), nullptr);

    manager.DeleteUserData();
    EXPECT_EQ(Orvex::User::UserService::GetUserData(), nullptr);
    EXPECT_EQ(Stored(), nullptr);
    EXPECT_EQ(users.installs, 1);
    EXPECT_EQ(willUpdates, 1);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(lastTo, nullptr);
}

TEST_F(SocialUserDataManagerTest, HasAnyLoginTokenNeedsOneNonEmptyToken) {
    EXPECT_FALSE(SocialUserDataManager::HasAnyLoginToken());

    UserData onlyNames;
    onlyNames.UserId = "u-1";
    onlyNames.UserDisplayName = "Name";
    onlyNames.FacebookUserId = "fb-id";
    onlyNames.GdprToken = "gdpr";
    onlyNames.AuthToken = "";
    onlyNames.FacebookToken = "";
    Install(onlyNames);
    EXPECT_FALSE(SocialUserDataManager::HasAnyLoginToken());

    using Field = std::optional<std::string> UserData::*;
    for (Field token : {&UserData::FacebookToken, &UserData::FacebookAlternateToken,
                        &UserData::AppleAlternateToken, &UserData::AuthToken}) {
        UserData record = onlyNames;
        record.*token = "t";
        Install(record);
        EXPECT_TRUE(SocialUserDataManager::HasAnyLoginToken());
    }
}

TEST(LoginRealms, ComparedExactly) {
    EXPECT_TRUE(LoginRealms::Is(std::string("guest"), LoginRealms::Guest));
    EXPECT_TRUE(LoginRealms::Is(std::string("facebook"), LoginRealms::Facebook));
    EXPECT_TRUE(LoginRealms::Is(std::string("apple"), LoginRealms::Apple));
    for (const char* unknown : {"Facebook", "APPLE", "Guest", "apple ", ""}) {
        for (auto realm : {LoginRealms::Guest, LoginRealms::Facebook, LoginRealms::Apple}) {
            EXPECT_FALSE(LoginRealms::Is(std::string(unknown), realm)) << unknown;
        }
    }
    EXPECT_FALSE(LoginRealms::Is(std::nullopt, LoginRealms::Guest));
}

}  // namespace

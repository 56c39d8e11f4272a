/*
 * Tests the Apple sign-in in three layers: the credential's merge rules, DefaultAppleSignInService
 * over a device store, and AppleService, the login service on top of it. Start builds both
 * services over a ByteStore that outlives them, so a second Start acts as a new run of the
 * application. The platform is a fake whose answers can be held back, made to fail or given
 * another account. Its counters show whether a step asked the platform, and the subscriptions show
 * which events were raised. The platform binding and the service holder are static, so TearDown
 * clears them.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "accounts/AppleService.h"
#include "accounts/AppleSignInService.h"
#include "accounts/DefaultAppleSignInService.h"
#include "core/persistence/IPersistenceService.h"
#include "core/persistence/LocalPersistenceService.h"
#include "net/comm/CommErrors.h"
#include "platform/social/FakeAppleSignInPlatform.h"
#include "support/CoreFixture.h"

namespace {

using Orvex::AppleSignIn::AppleSignInService;
using Orvex::AppleSignIn::AuthorizationScope;
using Orvex::AppleSignIn::AuthorizationScopeSet;
using Orvex::AppleSignIn::ByteArray;
using Orvex::AppleSignIn::Credential;
using Orvex::AppleSignIn::CredentialData;
using Orvex::AppleSignIn::CredentialHandle;
using Orvex::AppleSignIn::DefaultAppleSignInService;
using Orvex::AppleSignIn::SignInOperationResult;
using Orvex::AppleSignIn::SignInStatusOperationResult;
using Orvex::Persistence::PersistedReadStatus;
using Orvex::Persistence::PersistenceScope;
using Orvex::Persistence::ValueBytes;
using Orvex::Social::AppleService;
using Platform::LogLevel;
using Platform::Social::AppleSignInBindings;
using Platform::Social::FakeAppleAccount;
using Platform::Social::FakeAppleSignInPlatform;

ByteArray BytesOf(std::string_view text) { return ByteArray(text.begin(), text.end()); }

// Must be the domain the service itself saves under, because the tests read and write its entries
// directly.
constexpr const char* Domain = "ZQAppleSignIn";
constexpr const char* UserId = "000731.f00dfeed.1942";
constexpr const char* Email = "ada@example.org";
constexpr const char* FirstName = "Ada";
constexpr const char* FamilyName = "Lovelace";
constexpr const char* IdentityToken = "eyJidentity.token";
constexpr const char* AuthorizationCode = "c0de.auth.9f";
constexpr const char* RefreshToken = "r3fresh.signed.by.backend";

// A device store that keeps each value's encoded bytes, as the device's
// files do, so stored credentials go through their codec.
class ByteStore final : public Orvex::Persistence::IPersistenceService {
public:
    void StartBulkSave() override {}
    void StopBulkSave() override {}
    // Scope and the last argument play no part in this store, so the same key in two scopes would
    // share one entry.
    void Delete(const std::string& key, const std::string& domain, PersistenceScope,
                const std::string&) override {
        values.erase({domain, key});
    }
    void DeleteDomain(const std::string& domain, PersistenceScope, const std::string&) override {
        // Counts the calls, even one that finds nothing to erase, so a test can tell a domain
        // delete from single deletes.
        ++domainDeletes;
        std::erase_if(values, [&](const auto& entry) { return entry.first.first == domain; });
    }
    PersistedReadStatus GetValue(const std::string& key, const std::string& domain, PersistenceScope,
                                 const std::string&, Orvex::Persistence::IValueReader& reader) override {
        auto found = values.find({domain, key});
        if (found == values.end()) return PersistedReadStatus::Missing;
        // A value that is there but cannot be decoded is reported apart from a missing one.
        return reader.ReadBytes(found->second) ? PersistedReadStatus::Found
                                               : PersistedReadStatus::Undecodable;
    }
    void SetValue(const std::string& key, std::shared_ptr<const Orvex::Persistence::PersistedValue> value,
                  const std::string& domain, PersistenceScope, const std::string&) override {
        // Encoding at the time of the write means that later changes to the object do not reach
        // the store, and that each read has to decode.
        values[{domain, key}] = value->Serialize();
    }

    [[nodiscard]] std::optional<CredentialData> StoredCredential(const std::string& userId) {
        auto read = TryGet<CredentialData>(userId, Domain);
        return read.value;
    }
    [[nodiscard]] std::string CurrentUserId() { return Get<std::string>("currentUserId", Domain); }

    std::map<std::pair<std::string, std::string>, ValueBytes> values;
    int domainDeletes = 0;
};

FakeAppleAccount Account() {
    FakeAppleAccount account;
    account.email = Email;
    account.firstName = FirstName;
    account.familyName = FamilyName;
    account.userId = UserId;
    account.identityToken = BytesOf(IdentityToken);
    account.authorizationCode = BytesOf(AuthorizationCode);
    // Raw numbers as the platform reports them; the first sign-in test expects them back as the
    // FullName and Email scopes.
    account.authorizationScopes = {0, 1};
    return account;
}

class AppleSignInTest : public CorvaTest::CoreTest {
protected:
    void SetUp() override {
        // Only the platform is prepared here. Each test calls Start itself, so it can first change
        // the account, the store or the binding.
        AppleSignInBindings::SetPlatform(&platform);
        platform.SetAccount(Account());
    }
    void TearDown() override {
        // The login service goes before the sign-in service it works over. The binding lets go of
        // the fake platform before that member is destroyed.
        apple.reset();
        service.reset();
        AppleSignInService::Reset();
        AppleSignInBindings::SetPlatform(nullptr);
        CoreTest::TearDown();
    }

    // A new run of the application: a fresh sign-in service over the same
    // device store, installed as the one in use, and a fresh login service.
    void Start(bool withStore = true) {
        // Both pointers are emptied first because a plain assignment would build the new service
        // before destroying the old one, leaving two alive over the same static binding.
        apple.reset();
        service.reset();
        service = std::make_unique<DefaultAppleSignInService>(withStore ? &store : nullptr);
        // AppleService is given no argument and reaches the sign-in service through this holder,
        // so the holder is filled first.
        AppleSignInService::SetImplementation(service.get());
        apple = std::make_unique<AppleService>();
        loggedIn = apple->SubscribeUserLoggedIn([this] { ++loggedInCount; });
        failed = apple->OnUserLoginFailedEvent().Subscribe(
            [this](AppleService::ErrorCode code) { failures.push_back(code); });
        loggedOut = apple->OnUserLogoutEvent().Subscribe([this] { ++loggedOutCount; });
        // Each run counts its own events from zero, whereas the fake platform's counters carry on:
        // after a second Start, a SignInCount of 1 still means the sign-in of the first run.
        loggedInCount = loggedOutCount = 0;
        failures.clear();
    }

    template <class T>
    T Await(const Platform::Task<T>& task) {
        // The limit makes a task that never completes fail the test instead of hanging it.
        EXPECT_TRUE(FramesUntil([&] { return task.IsCompleted(); }, 10));
        return task.GetResult();
    }
    void Initialize() {
        const Platform::Task<void> init = apple->Initialize("app", {"email"});
        EXPECT_TRUE(FramesUntil([&] { return init.IsCompleted(); }, 10));
        init.GetResult();
    }
    // Signs in at the login window and stores the backend's refresh token.
    void SignInWithRefreshToken() {
        Initialize();
        apple->Login();
        // One frame lets the platform's answer reach the login service. The refresh token has to
        // wait for it, since UpdateRefreshToken is ignored while no credential is held. A failed
        // ASSERT leaves only this helper; the calling test goes on.
        Frames(1);
        ASSERT_TRUE(apple->IsLoggedIn());
        apple->UpdateRefreshToken(RefreshToken);
    }

    // The platform and the store are declared ahead of the services, so they are destroyed after
    // them; the sign-in service holds a pointer to the store.
    FakeAppleSignInPlatform platform;
    ByteStore store;
    std::unique_ptr<DefaultAppleSignInService> service;
    std::unique_ptr<AppleService> apple;
    Platform::Subscription loggedIn, failed, loggedOut;
    int loggedInCount = 0;
    int loggedOutCount = 0;
    std::vector<AppleService::ErrorCode> failures;
};

// ---- the credential's own rules ----------------------------------------

TEST(AppleCredential, IsValidNeedsUserIdIdentityTokenAndAuthorizationCode) {
    // Each row after the first spoils a single field, once by leaving it out and once by emptying
    // it, so the traced name tells which rule broke.
    struct Case {
        const char* name;
        std::optional<std::string> userId;
        std::optional<ByteArray> identity;
        std::optional<ByteArray> code;
        bool valid;
    } cases[] = {
        {"all present", "u", BytesOf("i"), BytesOf("c"), true},
        {"no user id", std::nullopt, BytesOf("i"), BytesOf("c"), false},
        {"empty user id", "", BytesOf("i"), BytesOf("c"), false},
        {"no identity token", "u", std::nullopt, BytesOf("c"), false},
        {"empty identity token", "u", ByteArray{}, BytesOf("c"), false},
        {"no authorization code", "u", BytesOf("i"), std::nullopt, false},
        {"empty authorization code", "u", BytesOf("i"), ByteArray{}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Credential credential;
        credential.UserId = c.userId;
        credential.IdentityToken = c.identity;
        credential.AuthorizationCode = c.code;
        EXPECT_EQ(credential.IsValid(), c.valid);
    }
}

TEST(AppleCredential, UpdateRefreshTokenNeverWipesATokenWithAnEmptyOne) {
    // The given token wins unless the held one has bytes and the given one has none: "old" given
    // an empty array stays "old". With no bytes to lose, the given value is taken as it is, so an
    // absent token given an empty array becomes empty, and an empty one given nothing becomes
    // absent.
    struct Case {
        std::optional<ByteArray> held;
        std::optional<ByteArray> given;
        std::optional<ByteArray> after;
    } cases[] = {
        {std::nullopt, BytesOf("new"), BytesOf("new")},   {ByteArray{}, BytesOf("new"), BytesOf("new")},
        {BytesOf("old"), BytesOf("new"), BytesOf("new")}, {BytesOf("old"), ByteArray{}, BytesOf("old")},
        {BytesOf("old"), std::nullopt, BytesOf("old")},   {std::nullopt, ByteArray{}, ByteArray{}},
        {ByteArray{}, std::nullopt, std::nullopt},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        Credential credential;
        credential.RefreshToken = cases[i].held;
        credential.UpdateRefreshToken(cases[i].given);
        EXPECT_EQ(credential.RefreshToken, cases[i].after);
    }
}

TEST(AppleCredential, UpdateFromKeepsKnownValuesButTakesScopesRefreshTokenAndRealUser) {
    Credential stored(Email, FirstName, FamilyName, UserId, "data",
                      AuthorizationScopeSet{AuthorizationScope::Email}, BytesOf("old-identity"),
                      BytesOf("old-code"), BytesOf(RefreshToken), true);
    // A later answer: no name or e-mail, empty user data, new tokens, no scopes.
    Credential answer(std::nullopt, "", std::nullopt, UserId, "", std::nullopt, BytesOf("new-identity"),
                      ByteArray{}, std::nullopt, false);
    // The new identity token has bytes and replaces the old one, while the empty authorization
    // code leaves "old-code" in place. Scopes, refresh token and the real-user flag are taken even
    // when absent or false, so this merge loses the stored refresh token.
    stored.UpdateFrom(&answer);
    EXPECT_EQ(stored.Email, Email);
    EXPECT_EQ(stored.FirstName, FirstName);
    EXPECT_EQ(stored.FamilyName, FamilyName);
    EXPECT_EQ(stored.UserData, "data");
    EXPECT_EQ(stored.IdentityToken, BytesOf("new-identity"));
    EXPECT_EQ(stored.AuthorizationCode, BytesOf("old-code"));
    EXPECT_EQ(stored.AuthorizedScopes, std::nullopt);
    EXPECT_EQ(stored.RefreshToken, std::nullopt);
    EXPECT_FALSE(stored.IsRealUser);

    // Empty own values take whatever the other has, even an empty text.
    Credential fresh;
    Credential blank("", std::nullopt, std::nullopt, "", std::nullopt, AuthorizationScopeSet{}, ByteArray{},
                     std::nullopt, ByteArray{}, true);
    fresh.UpdateFrom(&blank);
    EXPECT_EQ(fresh.Email, "");
    EXPECT_EQ(fresh.IdentityToken, ByteArray{});
    EXPECT_EQ(fresh.AuthorizedScopes, AuthorizationScopeSet{});
    EXPECT_TRUE(fresh.IsRealUser);

    // The copy shows that neither merging a credential with itself nor a null source changes it.
    const Credential before = stored;
    stored.UpdateFrom(&stored);
    stored.UpdateFrom(nullptr);
    EXPECT_EQ(stored, before);
}

TEST(AppleCredential, CredentialDataCarriesAllTenFields) {
    // No field is left at an empty or false value, so one dropped on the way into CredentialData
    // or back can show up as a difference.
    const Credential credential(
        Email, FirstName, FamilyName, UserId, "data",
        AuthorizationScopeSet{AuthorizationScope::Email, AuthorizationScope::FullName},
        BytesOf(IdentityToken), BytesOf(AuthorizationCode), BytesOf(RefreshToken), true);
    const CredentialHandle copy = CredentialData(credential).GetCredential();
    EXPECT_EQ(*copy, credential);
}

// ---- the sign-in service ---------------------------------------------------

TEST_F(AppleSignInTest, FirstSignInKeepsTheCredentialOnTheDevice) {
    Start();
    const SignInOperationResult result = Await(service->SignIn());
    ASSERT_TRUE(result.Success());
    ASSERT_TRUE(result.Credential);
    EXPECT_EQ(result.Credential->Email, Email);
    EXPECT_EQ(result.Credential->AuthorizedScopes,
              (AuthorizationScopeSet{AuthorizationScope::FullName, AuthorizationScope::Email}));
    // The platform's answer brings no refresh token. That one comes from the backend and is added
    // later through UpdateRefreshToken.
    EXPECT_EQ(result.Credential->RefreshToken, std::nullopt);
    EXPECT_EQ(store.CurrentUserId(), UserId);
    ASSERT_TRUE(store.StoredCredential(UserId));
    // The stored side has been through the codec, so equality also shows that encoding lost
    // nothing.
    EXPECT_EQ(*store.StoredCredential(UserId)->GetCredential(), *result.Credential);
    EXPECT_EQ(platform.SignInCount(), 1);
    // No credential yet: the status check does not ask the platform.
    EXPECT_EQ(platform.StatusQueryCount(), 0);
}

TEST_F(AppleSignInTest, SignInWithAStoredRefreshTokenDoesNotAskThePlatform) {
    Start();
    SignInWithRefreshToken();
    ASSERT_EQ(store.StoredCredential(UserId)->RefreshToken, BytesOf(RefreshToken));

    Start();  // a new run
    const SignInOperationResult result = Await(service->SignIn());
    ASSERT_TRUE(result.Success());
    ASSERT_TRUE(result.Credential);
    EXPECT_EQ(result.Credential->RefreshToken, BytesOf(RefreshToken));
    EXPECT_EQ(platform.SignInCount(), 1);
    // The first run made no status query, as it had no credential to ask about. The single query
    // here belongs to the new run: it confirms the user, and the stored refresh token then spares
    // a second sign-in.
    EXPECT_EQ(platform.StatusQueryUserIds(), std::vector<std::string>{UserId});
}

TEST_F(AppleSignInTest, ALaterSignInWithoutNameKeepsTheStoredNameAndDropsTheRefreshToken) {
    Start();
    SignInWithRefreshToken();
    // Signing out forgets who is current but keeps the credential under its user id, and the next
    // sign-in merges into it.
    service->SignOut();
    EXPECT_EQ(store.CurrentUserId(), "");
    ASSERT_TRUE(store.StoredCredential(UserId));

    Start();
    const SignInOperationResult result = Await(service->SignIn());
    ASSERT_EQ(platform.SignInCount(), 2);  // this answer carried no name or e-mail
    ASSERT_TRUE(result.Credential);
    EXPECT_EQ(result.Credential->Email, Email);
    EXPECT_EQ(result.Credential->FirstName, FirstName);
    EXPECT_EQ(result.Credential->FamilyName, FamilyName);
    // The merge follows UpdateFrom: the missing name and e-mail leave the stored ones alone, but
    // the missing refresh token replaces the stored one.
    EXPECT_EQ(result.Credential->RefreshToken, std::nullopt);
    EXPECT_EQ(store.StoredCredential(UserId)->FirstName, FirstName);
    EXPECT_EQ(store.StoredCredential(UserId)->RefreshToken, std::nullopt);
    EXPECT_EQ(store.CurrentUserId(), UserId);
}

TEST_F(AppleSignInTest, CallsBeforeThePlatformAnswersShareOneRequest) {
    Start();
    (void)Await(service->SignIn());
    // Holding the answers back keeps the first request pending, so the second call meets it and
    // gets the same task.
    platform.Hold(true);
    const Platform::Task<SignInStatusOperationResult> first = service->GetSignInStatus();
    const Platform::Task<SignInStatusOperationResult> second = service->GetSignInStatus();
    EXPECT_TRUE(first == second);
    EXPECT_EQ(platform.StatusQueryCount(), 1);
    platform.ReleaseHeld();
    ASSERT_TRUE(first.GetResult().IsSignedIn());
    EXPECT_EQ(first.GetResult().Credential, second.GetResult().Credential);

    service->SignOut();
    const Platform::Task<SignInOperationResult> a = service->SignIn();
    const Platform::Task<SignInOperationResult> b = service->SignIn();
    Frames(1);
    // The count is the sign-in at the top plus one request shared by a and b; separate requests
    // would make it 3.
    EXPECT_EQ(platform.SignInCount(), 2);
    platform.ReleaseHeld();
    EXPECT_EQ(Await(a).Credential, Await(b).Credential);
    EXPECT_EQ(platform.SignInCount(), 2);

    // A late answer with nothing pending changes nothing.
    service->OnSignIn(std::nullopt, std::nullopt, std::nullopt, std::string("other"), std::nullopt,
                      BytesOf("i"), BytesOf("c"), {}, false, 0, std::nullopt);
    service->OnGetSignInState(std::string("other"), true, 0, std::nullopt);
    EXPECT_EQ(store.CurrentUserId(), UserId);
    EXPECT_FALSE(store.StoredCredential("other"));
}

TEST_F(AppleSignInTest, AStoredCredentialWithAnEmptyIdentityTokenIsNeverLoaded) {
    CredentialData stored(Credential(Email, FirstName, FamilyName, UserId, std::nullopt, std::nullopt,
                                     ByteArray{}, BytesOf(AuthorizationCode), BytesOf(RefreshToken), true));
    // The credential is written by hand, made current, and the platform agrees that the user is
    // signed in, so the empty identity token is the only obstacle. With no status query made, the
    // credential was turned down before the platform was asked.
    store.Set(UserId, stored, Domain);
    store.Set("currentUserId", std::string(UserId), Domain);
    platform.SetSignedInUser(std::string(UserId));
    Start();
    const SignInStatusOperationResult status = Await(service->GetSignInStatus());
    EXPECT_FALSE(status.IsSignedIn());
    EXPECT_EQ(platform.StatusQueryCount(), 0);

    // Nor revived by a sign-in answer for that user that lacks the token too.
    Start();
    FakeAppleAccount noToken = Account();
    noToken.identityToken = ByteArray{};
    platform.SetAccount(noToken);
    const Platform::Task<SignInOperationResult> signIn = service->SignIn();
    EXPECT_FALSE(Await(signIn).Success());
    EXPECT_EQ(platform.SignInCount(), 1);
    // The stored data is unchanged, so the failed answer was not merged into it and saved.
    EXPECT_EQ(stored, *store.StoredCredential(UserId));
}

TEST_F(AppleSignInTest, StatusAnswersAndPlatformFailures) {
    Start();
    (void)Await(service->SignIn());
    platform.SetSignedInUser(std::nullopt);
    EXPECT_FALSE(Await(service->GetSignInStatus()).IsSignedIn());
    // Not being signed in is a successful answer, with no error. The failed query below reads as
    // not signed in as well, but carries the platform's error text.
    EXPECT_TRUE(Await(service->GetSignInStatus()).Success());

    platform.FailNextStatusQuery(2, "status failed");
    const SignInStatusOperationResult failedStatus = Await(service->GetSignInStatus());
    EXPECT_EQ(failedStatus.Error, "status failed");
    EXPECT_FALSE(failedStatus.IsSignedIn());

    service->SignOut();
    platform.FailNextSignIn(1000, "The operation couldn't be completed.");
    const SignInOperationResult failedSignIn = Await(service->SignIn());
    EXPECT_EQ(failedSignIn.Error, "The operation couldn't be completed.");
    EXPECT_FALSE(failedSignIn.Credential);

    // A success without an identity token gives no credential: a failure.
    FakeAppleAccount noToken = Account();
    noToken.identityToken.reset();
    // This user has no stored credential, so a merge finds no earlier identity token to fill the
    // gap. Under UserId the token kept from the first sign-in could do so.
    noToken.userId = "000999.other";
    platform.SetAccount(noToken);
    const SignInOperationResult invalid = Await(service->SignIn());
    EXPECT_EQ(invalid.Error, DefaultAppleSignInService::InvalidCredentialError);
    EXPECT_FALSE(store.StoredCredential("000999.other"));
}

TEST_F(AppleSignInTest, SignOutClearAndRevocationLeaveTheStoreAsStated) {
    Start();
    (void)Await(service->SignIn());
    service->SignOut();
    EXPECT_EQ(store.CurrentUserId(), "");
    EXPECT_TRUE(store.StoredCredential(UserId));
    // Without the flag, signing out drops only the current user and leaves the domain's other
    // entries.
    EXPECT_EQ(store.domainDeletes, 0);

    (void)Await(service->SignIn());
    int revoked = 0;
    const Platform::Subscription onRevoked = service->OnCredentialRevoked().Subscribe([&] { ++revoked; });
    platform.RevokeCredential();
    EXPECT_EQ(revoked, 1);
    // A revocation is passed on to subscribers, but without the flag it does not delete the stored
    // credential.
    EXPECT_TRUE(store.StoredCredential(UserId));

    service->ClearCredentials();
    EXPECT_EQ(store.domainDeletes, 1);
    EXPECT_TRUE(store.values.empty());
    platform.RevokeCredential();  // nothing current any more
    EXPECT_EQ(revoked, 1);

    // With the flag, a status check that finds no sign-in and a sign-out clear everything.
    service->ClearCredentialsWhenNotSignedIn = true;
    (void)Await(service->SignIn());
    platform.SetSignedInUser(std::nullopt);
    EXPECT_FALSE(Await(service->GetSignInStatus()).IsSignedIn());
    EXPECT_TRUE(store.values.empty());
    (void)Await(service->SignIn());
    service->SignOut();
    EXPECT_TRUE(store.values.empty());
    (void)Await(service->SignIn());
    platform.RevokeCredential();
    // The second event of this test: the revocation after ClearCredentials raised none. With the
    // flag set, the store is emptied as well.
    EXPECT_EQ(revoked, 2);
    EXPECT_TRUE(store.values.empty());
}

TEST_F(AppleSignInTest, TheRefreshTokenSurvivesARestartInTheDeviceFiles) {
    using Orvex::Persistence::LocalPersistenceService;
    LocalPersistenceService::SetBasePath();
    // The services are built by hand here because Start can only give them the ByteStore or no
    // store.
    auto files = std::make_unique<LocalPersistenceService>();
    service = std::make_unique<DefaultAppleSignInService>(files.get());
    AppleSignInService::SetImplementation(service.get());
    apple = std::make_unique<AppleService>();
    SignInWithRefreshToken();
    files->SyncPendingChanges();
    service.reset();
    apple.reset();
    // The write can still be running after SyncPendingChanges returns. Opening the files before it
    // ends could read them without the token.
    files->WaitForRunningSyncs();

    // A new run reads the domain's file afresh.
    auto reread = std::make_unique<LocalPersistenceService>();
    service = std::make_unique<DefaultAppleSignInService>(reread.get());
    // This service is called directly, so it need not be put in the static holder and no login
    // service is built over it.
    const SignInOperationResult result = Await(service->SignIn());
    ASSERT_TRUE(result.Credential);
    EXPECT_EQ(result.Credential->RefreshToken, BytesOf(RefreshToken));
    EXPECT_EQ(result.Credential->FamilyName, FamilyName);
    EXPECT_EQ(platform.SignInCount(), 1);
    // The service points at reread, a local that is gone before TearDown runs, so it has to be
    // destroyed inside the test.
    service.reset();
    reread->WaitForRunningSyncs();
    files->WaitForRunningSyncs();
}

TEST_F(AppleSignInTest, WithoutAPersistenceServiceTheStoreDoesNothing) {
    Start(false);
    const SignInOperationResult result = Await(service->SignIn());
    ASSERT_TRUE(result.Credential);
    // With no store to read from, the answer rests on the credential the service holds in memory.
    EXPECT_TRUE(Await(service->GetSignInStatus()).IsSignedIn());
    // From here on, each call would touch the store if there were one; the test requires them to
    // pass quietly over a null store.
    service->UpdateCredential(result.Credential);
    service->SignOut();
    service->ClearCredentials();
    EXPECT_TRUE(store.values.empty());
}

TEST_F(AppleSignInTest, TheServiceLeavesTheBindingsAndTheHolderWhenItGoes) {
    Start();
    // The service makes itself the listener of the platform's answers; Start only puts it in the
    // holder.
    EXPECT_EQ(AppleSignInBindings::Listener(), service.get());
    EXPECT_EQ(AppleSignInService::Implementation(), service.get());
    apple.reset();
    service.reset();
    // Destroying the service has to clear both static places, or they would be left pointing at a
    // destroyed object.
    EXPECT_EQ(AppleSignInBindings::Listener(), nullptr);
    EXPECT_EQ(AppleSignInService::Implementation(), nullptr);
}

// ---- the phone maker's login service --------------------------------------

TEST_F(AppleSignInTest, WhereTheSignInIsMissingNothingSignsIn) {
    // Unbound before Start, so both services are built with no platform present.
    AppleSignInBindings::SetPlatform(nullptr);
    Start();
    EXPECT_FALSE(service->IsSupported());
    EXPECT_FALSE(apple->IsSupported());
    Initialize();
    apple->Login();
    // Initialize has completed, yet the login reports ServiceNotInitialized and not
    // AppleLoginError: without support the service does not count as initialized.
    EXPECT_EQ(failures, std::vector<AppleService::ErrorCode>{AppleService::ErrorCode::ServiceNotInitialized});
    EXPECT_FALSE(apple->IsLoggedIn());

    // The platform's own answers: a status query reads as not signed in, a sign-in fails.
    store.Set(UserId,
              CredentialData(*CredentialData(Credential(std::nullopt, std::nullopt, std::nullopt, UserId,
                                                        std::nullopt, std::nullopt, BytesOf(IdentityToken),
                                                        BytesOf(AuthorizationCode), std::nullopt, false))
                                  .GetCredential()),
              Domain);
    // The credential is complete and made current, so the status check is not cut short for lack
    // of one and shows how a missing platform reads: a success that says not signed in.
    store.Set("currentUserId", std::string(UserId), Domain);
    const SignInStatusOperationResult status = Await(service->GetSignInStatus());
    EXPECT_TRUE(status.Success());
    EXPECT_FALSE(status.IsSignedIn());
    service->SignOut();
    EXPECT_EQ(Await(service->SignIn()).Error, "Apple Sign In not available");
}

TEST_F(AppleSignInTest, LoginRaisesLoggedInAndASubscriberWhileSignedInIsCalledAtOnce) {
    Start();
    apple->Login();
    // The login ahead of Initialize is refused with an error code. It is not kept for later, as
    // the zero count after Initialize shows.
    EXPECT_EQ(failures, std::vector<AppleService::ErrorCode>{AppleService::ErrorCode::ServiceNotInitialized});
    Initialize();
    EXPECT_EQ(loggedInCount, 0);
    apple->Login();
    Frames(1);
    ASSERT_TRUE(apple->IsLoggedIn());
    EXPECT_EQ(loggedInCount, 1);
    EXPECT_EQ(apple->AuthorizationCode(), AuthorizationCode);
    EXPECT_EQ(apple->RefreshToken(), std::nullopt);

    int late = 0;
    const Platform::Subscription lateSubscription = apple->SubscribeUserLoggedIn([&] { ++late; });
    EXPECT_EQ(late, 1);
    // The call at once uses the subscription up. It comes back inactive, so the next login raises
    // loggedInCount to 2 but leaves late at 1.
    EXPECT_FALSE(lateSubscription.IsActive());
    apple->Login();  // already signed in: logged-in again, without asking the platform
    EXPECT_EQ(loggedInCount, 2);
    EXPECT_EQ(late, 1);
    EXPECT_EQ(platform.SignInCount(), 1);
}

TEST_F(AppleSignInTest, ABusyLoginIgnoresFurtherLoginsAndLogouts) {
    Start();
    Initialize();
    // With the answer held back the login stays busy, and the calls that follow arrive in that
    // state.
    platform.Hold(true);
    apple->Login();
    apple->Login();
    apple->Logout();
    EXPECT_EQ(platform.SignInCount(), 1);
    platform.ReleaseHeld();
    Frames(1);
    EXPECT_TRUE(apple->IsLoggedIn());
    EXPECT_EQ(loggedInCount, 1);
    // The log-out made while busy is dropped, not put off until the answer arrives; otherwise the
    // service would end signed out with a count of 1.
    EXPECT_EQ(loggedOutCount, 0);
}

TEST_F(AppleSignInTest, AFailedLoginLogsTheErrorAndReportsIt) {
    Start();
    Initialize();
    platform.FailNextSignIn(1001, "The user canceled the authorization.");
    apple->Login();
    Frames(1);
    EXPECT_EQ(failures, std::vector<AppleService::ErrorCode>{AppleService::ErrorCode::AppleLoginError});
    // The whole list is compared, so a second error line would fail the test too.
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{"AppleSignInService :: PerformRegularLoginEnumerator "
                                       ":: The user canceled the authorization."});
    apple->Login();  // no longer busy
    Frames(1);
    EXPECT_TRUE(apple->IsLoggedIn());
}

TEST_F(AppleSignInTest, LogoutForgetsTheCredentialButNotTheStore) {
    Start();
    apple->Logout();  // not signed in: nothing
    EXPECT_EQ(loggedOutCount, 0);
    SignInWithRefreshToken();
    // Clears the lines of the sign-in, so the comparison below sees only what the log-out writes.
    log.Clear();
    apple->Logout();
    EXPECT_FALSE(apple->IsLoggedIn());
    EXPECT_FALSE(apple->UserCredential());
    EXPECT_EQ(apple->RefreshToken(), std::nullopt);
    EXPECT_EQ(loggedOutCount, 1);
    EXPECT_EQ(log.Texts(LogLevel::Info),
              std::vector<std::string>{"AppleSignInService :: DispatchOnUserLogOut ::  Is Logged in: False"});
    // The login service forgets its own credential only. The current user and the refresh token
    // stay on the device.
    EXPECT_EQ(store.CurrentUserId(), UserId);
    EXPECT_EQ(store.StoredCredential(UserId)->RefreshToken, BytesOf(RefreshToken));
    // With no credential held, the new token belongs to nobody and must not overwrite the stored
    // one.
    apple->UpdateRefreshToken("ignored without a credential");
    EXPECT_EQ(store.StoredCredential(UserId)->RefreshToken, BytesOf(RefreshToken));
}

TEST_F(AppleSignInTest, StartUpAdoptsAKeptSignInAndFollowsRevocation) {
    Start();
    SignInWithRefreshToken();

    Start();  // a new run; the phone still has the player signed in
    Initialize();
    // Initialize alone signs the player in: its status check finds the stored credential still
    // valid and raises logged-in without a call to Login.
    EXPECT_TRUE(apple->IsLoggedIn());
    EXPECT_EQ(loggedInCount, 1);
    EXPECT_EQ(apple->RefreshToken(), RefreshToken);
    Initialize();  // once only
    // Two calls of Initialize in this run make one query, and the first run made none because
    // nothing was stored yet.
    EXPECT_EQ(platform.StatusQueryCount(), 1);

    platform.RevokeCredential();
    // A revocation reaches the login service through the sign-in service and acts as a log-out,
    // event included.
    EXPECT_FALSE(apple->IsLoggedIn());
    EXPECT_EQ(loggedOutCount, 1);

    Start();  // signed out on the phone since: no log-out for a service that was never signed in
    Initialize();
    EXPECT_FALSE(apple->IsLoggedIn());
    EXPECT_EQ(loggedInCount, 0);
    EXPECT_EQ(loggedOutCount, 0);
}

TEST_F(AppleSignInTest, TheUnusedSocialServiceOperationsAreNotImplemented) {
    Start();
    EXPECT_THROW(apple->TryLogout(), Orvex::Net::NotImplementedException);
    EXPECT_THROW((void)apple->IsInitialized(), Orvex::Net::NotImplementedException);
    EXPECT_THROW((void)apple->GetUserId(), Orvex::Net::NotImplementedException);
    EXPECT_THROW((void)apple->GetToken(), Orvex::Net::NotImplementedException);
}

TEST_F(AppleSignInTest, NoTokenIdOrNameReachesTheLog) {
    Start();
    SignInWithRefreshToken();
    // Set before the new run, so that the status check inside its Initialize fails and the error
    // path writes its lines as well.
    platform.FailNextStatusQuery(3, "status failed");
    Start();
    Initialize();
    service->SignOut();
    Start();
    Initialize();
    // The sign-out has left no current user, so this login goes through the platform again and its
    // log lines are searched too.
    apple->Login();
    Frames(1);
    apple->Logout();
    platform.RevokeCredential();
    // An empty log would pass the search below without showing anything.
    ASSERT_FALSE(log.Records().empty());
    for (const Platform::LogRecord& record : log.Records()) {
        for (const char* secret :
             {UserId, Email, FirstName, FamilyName, IdentityToken, AuthorizationCode, RefreshToken}) {
            EXPECT_EQ(record.text.find(secret), std::string::npos) << record.text;
        }
    }
}

}  // namespace

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "PrivacyFixture.h"
#include "accounts/privacy/ConsentManager.h"
#include "platform/engine/Engine.h"

namespace PrivacyTest {
namespace {

namespace Gdpr = Platform::Native::ZrGdpr;
using ZQServices::CancelForgetUserResult;
using ZQServices::ConsentData;
using ConsentStep = ZQServices::ConsentState;
using ZQServices::ConsentType;
using ZQServices::DateTime;
using ZQServices::DecodeConsentRecords;
using ZQServices::FetchConsentResult;
using ZQServices::FetchForgetStatusResult;
using ZQServices::ForgetUserResult;
using ZQServices::GDPR;
using ZQServices::UnixSecondsToUtc;

std::vector<std::byte> Bytes(std::initializer_list<int> values) {
    std::vector<std::byte> bytes;
    for (int value : values) bytes.push_back(static_cast<std::byte>(value));
    return bytes;
}

std::vector<std::byte> Records(const std::vector<FakeConsentRecord>& records) {
    std::vector<std::byte> bytes;
    for (std::uint8_t byte : Platform::Native::FakeZrGdpr::Encode(records)) bytes.push_back(std::byte{byte});
    return bytes;
}

TEST(ConsentRecords, AreReadWholeWithAStrideOf20BytesLittleEndianNonZeroMeaningTrue) {
    const ConsentData policyGiven{ConsentType::PrivacyPolicy, ConsentStep::Answered, false, true, false};
    const ConsentData adsAsked{ConsentType::TargetedAds, ConsentStep::NotSeen, true, false, true};
    const auto two = Records({{PrivacyPolicy, Answered, 0, 1, 0}, {TargetedAds, NotSeen, 1, 0, 1}});
    auto truncated = two;
    truncated.resize(30);
    const struct {
        const char* name;
        std::vector<std::byte> bytes;
        std::int32_t count;
        std::vector<ConsentData> expected;
        bool logged;
    } cases[] = {
        {"two records", two, 2, {policyGiven, adsAsked}, false},
        {"count 0", two, 0, {}, false},
        {"negative count", two, -1, {}, false},
        {"fewer than present", two, 1, {policyGiven}, false},
        {"count beyond the bytes", two, 5, {policyGiven, adsAsked}, true},
        {"a partial record is not read", truncated, 2, {policyGiven}, true},
        {"no bytes", {}, 3, {}, true},
        // Flags of 2, -1 and 256 are all true; the type's low byte comes first.
        {"non-zero flags",
         Bytes({1, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 255, 255, 255, 255, 0, 1, 0, 0}),
         1,
         {{ConsentType::TargetedAds, ConsentStep::Answered, true, true, true}},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CorvaTest::LogCapture log;
        EXPECT_EQ(DecodeConsentRecords(c.bytes, c.count), c.expected);
        EXPECT_EQ(log.Texts(Platform::LogLevel::Warning).size(), c.logged ? 1u : 0u);
    }
}

TEST(ConsentData, TextFormNamesTheMembersAndTheFlags) {
    const ConsentData data{ConsentType::TargetedAds, ConsentStep::Answered, false, true, false};
    EXPECT_EQ(
        data.ToString(),
        "<ConsentData> type: TargetedAds, state: Answered, shouldAskConsent: False, ConsentIsGiven: True, "
        "readOnly: False");
    const ConsentData policy{ConsentType::PrivacyPolicy, ConsentStep::NotRelevant, true, false, true};
    EXPECT_EQ(
        policy.ToString(),
        "<ConsentData> type: PrivacyPolicy, state: NotRelevant, shouldAskConsent: True, ConsentIsGiven: "
        "False, readOnly: True");
}

TEST(UnixSecondsToUtc, IsTheInstantThatManySecondsAfterTheEpoch) {
    using namespace std::chrono;
    EXPECT_EQ(UnixSecondsToUtc(0), DateTime{});
    EXPECT_EQ(UnixSecondsToUtc(1'700'000'000), sys_days{2023y / November / 14} + 22h + 13min + 20s);
    EXPECT_EQ(UnixSecondsToUtc(-86'400), sys_days{1969y / December / 31});
    // Times beyond what the clock holds stay within it, in order.
    EXPECT_GT(UnixSecondsToUtc(INT64_MAX), UnixSecondsToUtc(4'000'000'000));
    EXPECT_LT(UnixSecondsToUtc(INT64_MIN), UnixSecondsToUtc(-4'000'000'000));
}

TEST(GDPREnumerations, KeepTheirNativeValues) {
    EXPECT_EQ(static_cast<int>(ZQServices::UserConsentApiVersion::Version2), 1);
    EXPECT_EQ(static_cast<int>(ConsentStep::Answered), 3);
    EXPECT_EQ(static_cast<int>(FetchConsentResult::UnknownError), 9);
    EXPECT_EQ(static_cast<int>(FetchForgetStatusResult::ForgetNotScheduled), 1);
    EXPECT_EQ(static_cast<int>(FetchForgetStatusResult::UnknownError), 10);
    EXPECT_EQ(static_cast<int>(ForgetUserResult::ForgetUserResultUnknownError), 4);
    EXPECT_EQ(static_cast<int>(CancelForgetUserResult::CancelForgetUserResultUnknownError), 6);
}

using Bridge = PrivacyTest;

TEST_F(Bridge, SetUpAndAnswersPassTheirArgumentsAndReadOnlyOneAsSuccess) {
    const struct {
        std::int32_t nativeResult;
        bool expected;
    } cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nativeResult);
        device.ClearCalls();
        gdpr.SetSetupResult(c.nativeResult);
        gdpr.SetUserAnswerResult(c.nativeResult);
        EXPECT_EQ(GDPR::SetupWithCustomToken("user", "token", "https://plinth", ""), c.expected);
        EXPECT_EQ(GDPR::SetUserAnswer(ConsentType::TargetedAds, false), c.expected);
        EXPECT_EQ(device.Calls(),
                  (std::vector<NativeCall>{
                      {"zrservices", "zr_gdpr_setupWithCustomToken", {"user", "token", "https://plinth", ""}},
                      {"zrservices", "zr_gdpr_setUserAnswer", {"1", "0"}},
                  }));
    }
    device.ClearCalls();
    GDPR::setUserConsentApiVersion(ZQServices::UserConsentApiVersion::Version2);
    GDPR::FetchCurrentConsents(true);
    GDPR::FetchCurrentConsents(false);
    EXPECT_EQ(device.Calls(), (std::vector<NativeCall>{
                                  {"zrservices", "zr_gdpr_setUserConsentApiVersion", {"1"}},
                                  {"zrservices", "zr_gdpr_fetchCurrentConsents", {"<pointer>", "1"}},
                                  {"zrservices", "zr_gdpr_fetchCurrentConsents", {"<pointer>", "0"}},
                              }));
}

TEST_F(Bridge, NativeAnswersReachTheFacadesEventsAndAreDroppedWithoutAHandler) {
    // Nobody listens yet: every answer is dropped.
    GDPR::FetchCurrentConsents(false);
    GDPR::ForgetUser();
    GDPR::FetchForgetStatus();
    GDPR::CancelForgetUser();

    std::vector<std::string> seen;
    auto consents = GDPR::ConsentsResponseListeners().Subscribe(
        [&](FetchConsentResult result, const std::vector<ConsentData>& data) {
            seen.push_back("consents " + std::to_string(static_cast<int>(result)) + " " +
                           std::to_string(data.size()));
        });
    auto status = GDPR::ForgetStatusResponseListeners().Subscribe([&](FetchForgetStatusResult result,
                                                                      DateTime at) {
        seen.push_back(
            "status " + std::to_string(static_cast<int>(result)) + " " +
            std::to_string(std::chrono::duration_cast<std::chrono::seconds>(at.time_since_epoch()).count()));
    });
    auto forget = GDPR::ForgetUserResponseListeners().Subscribe([&](ForgetUserResult result) {
        seen.push_back("forget " + std::to_string(static_cast<int>(result)));
    });
    auto cancel = GDPR::CancelForgetUserResponseListeners().Subscribe([&](CancelForgetUserResult result) {
        seen.push_back("cancel " + std::to_string(static_cast<int>(result)));
    });
    EXPECT_TRUE(seen.empty());

    gdpr.SetConsentsAnswer(0, {});
    GDPR::FetchCurrentConsents(false);
    gdpr.SetConsentsAnswer(
        7, {TargetedAdsRecord(Answered, false, true), TargetedAdsRecord(Answered, false, true)});
    GDPR::FetchCurrentConsents(false);
    gdpr.SetForgetStatusAnswer(1, 0);
    GDPR::FetchForgetStatus();
    gdpr.SetForgetStatusAnswer(0, 1'700'000'000);
    GDPR::FetchForgetStatus();
    gdpr.SetForgetUserResult(2);
    GDPR::ForgetUser();
    gdpr.SetCancelForgetUserResult(4);
    GDPR::CancelForgetUser();
    EXPECT_EQ(seen, (std::vector<std::string>{"consents 0 0", "consents 7 2", "status 1 0",
                                              "status 0 1700000000", "forget 2", "cancel 4"}));
}

TEST_F(Bridge, AnAnswerAnnouncingMoreRecordsThanConsentTypesReadsNoneAndKeepsTheCache) {
    Orvex::UserPrivacy::ConsentManager consent;
    std::vector<std::size_t> received;
    auto consents = GDPR::ConsentsResponseListeners().Subscribe(
        [&](FetchConsentResult result, const std::vector<ConsentData>& data) {
            received.push_back(data.size());
            consent.SaveConsents(result, data);
        });
    const ConsentData given = TargetedAdsData(ConsentStep::Answered, false, true);
    gdpr.SetConsentsAnswer(0, {TargetedAdsRecord(Answered, false, true)});
    GDPR::FetchCurrentConsents(false);
    ASSERT_EQ(consent.CachedConsentData(), given);

    // One record is handed over; the count says more than a valid answer
    // holds (one record per consent type), so the array's size is unknown.
    const std::int32_t counts[] = {3, 1'000, 100'000'000, INT32_MAX};
    for (const std::int32_t count : counts) {
        SCOPED_TRACE(count);
        received.clear();
        log.Clear();
        gdpr.SetConsentsAnswer(0, {TargetedAdsRecord(NotSeen, true, false)}, count);
        GDPR::FetchCurrentConsents(false);
        EXPECT_EQ(received, std::vector<std::size_t>{0});
        EXPECT_EQ(consent.CachedConsentData(), given);
        EXPECT_EQ(log.Texts(Platform::LogLevel::Error),
                  std::vector<std::string>{"Consent answer announces " + std::to_string(count) +
                                           " records, more than the 2 a valid answer holds; reading none."});
    }

    // A count a valid answer can hold is read as before.
    received.clear();
    gdpr.SetConsentsAnswer(0,
                           {TargetedAdsRecord(NotSeen, true, false), TargetedAdsRecord(NotSeen, true, true)});
    GDPR::FetchCurrentConsents(false);
    EXPECT_EQ(received, std::vector<std::size_t>{2});
    EXPECT_EQ(consent.CachedConsentData(), TargetedAdsData(ConsentStep::NotSeen, true, true));
}

TEST_F(Bridge, AnswersAreRaisedOnTheNativeLibrarysThread) {
    device.SetDefaultAnswerMode(AnswerMode::WorkerThread);
    gdpr.SetConsentsAnswer(0, {TargetedAdsRecord(Answered, false, true)});
    std::thread::id raisedOn;
    std::vector<ConsentData> received;
    auto consents = GDPR::ConsentsResponseListeners().Subscribe(
        [&](FetchConsentResult, const std::vector<ConsentData>& data) {
            raisedOn = std::this_thread::get_id();
            received = data;
        });
    GDPR::FetchCurrentConsents(false);
    device.JoinWorkers();
    EXPECT_NE(raisedOn, std::thread::id{});
    EXPECT_NE(raisedOn, std::this_thread::get_id());
    EXPECT_EQ(received, (std::vector<ConsentData>{TargetedAdsData(ConsentStep::Answered, false, true)}));
}

// The facade forwards to whichever implementation it is given.
class RecordingBridge final : public ZQServices::GDPRInterface {
public:
    explicit RecordingBridge(std::vector<std::string>& calls) : calls_(calls) {}
    void SetUserConsentApiVersion(ZQServices::UserConsentApiVersion) override { calls_.push_back("version"); }
    bool SetupWithCustomToken(const std::string&, const std::string&, const std::string&,
                              const std::string&) override {
        calls_.push_back("setup");
        return true;
    }
    void FetchCurrentConsents(bool) override { calls_.push_back("fetch"); }
    bool SetUserAnswer(ConsentType, bool) override {
        calls_.push_back("answer");
        return true;
    }
    void ForgetUser() override { calls_.push_back("forget"); }
    void FetchForgetStatus() override { calls_.push_back("status"); }
    void CancelForgetUser() override { calls_.push_back("cancel"); }

private:
    std::vector<std::string>& calls_;
};

TEST_F(Bridge, TheFacadeForwardsToItsImplementation) {
    std::vector<std::string> calls;
    GDPR::SetImplementation(std::make_unique<RecordingBridge>(calls));
    GDPR::setUserConsentApiVersion(ZQServices::UserConsentApiVersion::Version1);
    EXPECT_TRUE(GDPR::SetupWithCustomToken("", "", "", ""));
    GDPR::FetchCurrentConsents(false);
    EXPECT_TRUE(GDPR::SetUserAnswer(ConsentType::PrivacyPolicy, true));
    GDPR::ForgetUser();
    GDPR::FetchForgetStatus();
    GDPR::CancelForgetUser();
    EXPECT_EQ(calls, (std::vector<std::string>{"version", "setup", "fetch", "answer", "forget", "status",
                                               "cancel"}));
    EXPECT_TRUE(device.Calls().empty());
    GDPR::SetImplementation(nullptr);
    GDPR::ForgetUser();
    EXPECT_EQ(device.CallCount(Gdpr::ForgetUser), 1u) << "a fresh phone implementation again";
}

}  // namespace
}  // namespace PrivacyTest

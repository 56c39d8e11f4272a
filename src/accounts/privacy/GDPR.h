#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/util/EventSource.h"

// The maker's consent and forget-user bridge: the static facade the privacy
// code calls and the implementation that reaches the maker's "zrservices"
// library.
namespace ZQServices {

// The facade's enumerations; their values cross the native boundary as
// 32-bit integers and never change.
enum class UserConsentApiVersion : std::int32_t { Version1 = 0, Version2 = 1 };
enum class ConsentType : std::int32_t { PrivacyPolicy = 0, TargetedAds = 1 };
enum class ConsentState : std::int32_t { Unavailable = 0, NotRelevant = 1, NotSeen = 2, Answered = 3 };
enum class FetchConsentResult : std::int32_t {
    Success = 0,
    AlreadyFetching = 1,
    NoUserId = 2,
    NoEndpointUrl = 3,
    NoToken = 4,
    InvalidToken = 5,
    MissingCountry = 6,
    ServerError = 7,
    ConnectionError = 8,
    UnknownError = 9,
};
enum class FetchForgetStatusResult : std::int32_t {
    ForgetScheduled = 0,
    ForgetNotScheduled = 1,
    AlreadyFetching = 2,
    NoUserId = 3,
    NoEndpointUrl = 4,
    NoToken = 5,
    InvalidToken = 6,
    MissingCountry = 7,
    ServerError = 8,
    ConnectionError = 9,
    UnknownError = 10,
};
enum class ForgetUserResult : std::int32_t {
    ForgetUserResultSuccess = 0,
    ForgetUserResultPermissionDeniedError = 1,
    ForgetUserResultAlreadyScheduledError = 2,
    ForgetUserResultNoUserIdError = 3,
    ForgetUserResultUnknownError = 4,
};
enum class CancelForgetUserResult : std::int32_t {
    CancelForgetUserResultSuccess = 0,
    CancelForgetUserResultPermissionDeniedError = 1,
    CancelForgetUserResultUserNotFoundError = 2,
    CancelForgetUserResultUserCannotRevokeError = 3,
    CancelForgetUserResultDeletionAlreadyStartedError = 4,
    CancelForgetUserResultNoUserIdError = 5,
    CancelForgetUserResultUnknownError = 6,
};

// The member's name; a value outside the enumeration reads as its number.
[[nodiscard]] std::string ToString(ConsentType type);
[[nodiscard]] std::string ToString(ConsentState state);

// One consent as the privacy service holds it.
struct ConsentData {
    ConsentType type = ConsentType::PrivacyPolicy;
    ConsentState state = ConsentState::Unavailable;
    bool shouldAskConsent = false;  // the service wants the player asked
    bool consentIsGiven = false;    // the player's current consent
    bool readOnly = false;

    bool operator==(const ConsentData&) const = default;
    // "<ConsentData> type: TargetedAds, state: Answered, shouldAskConsent:
    // False, ConsentIsGiven: True, readOnly: False".
    [[nodiscard]] std::string ToString() const;
};

// A date-time of the bridge (UTC).
using DateTime = std::chrono::system_clock::time_point;

// The bridge's operations, in the order the native side has them. Every call
// comes from the main thread; answers arrive through GDPR's events.
class GDPRInterface {
public:
    virtual ~GDPRInterface() = default;
    virtual void SetUserConsentApiVersion(UserConsentApiVersion version) = 0;
    [[nodiscard]] virtual bool SetupWithCustomToken(const std::string& userId, const std::string& userToken,
                                                    const std::string& endPointUrl,
                                                    const std::string& country) = 0;
    virtual void FetchCurrentConsents(bool forceImmediateResponse) = 0;
    [[nodiscard]] virtual bool SetUserAnswer(ConsentType type, bool answer) = 0;
    virtual void ForgetUser() = 0;
    virtual void FetchForgetStatus() = 0;
    virtual void CancelForgetUser() = 0;
};

// The static facade: forwards each call to the implementation (the phone's
// GDPRMobileImplementation, made on first use) and raises the answers, on
// the thread they arrive on, to its four events. An answer while an event
// has no handler is dropped. Handlers may be added and removed from any
// thread; the state is reset when an engine is destroyed.
class GDPR {
public:
    GDPR() = delete;

    static void setUserConsentApiVersion(UserConsentApiVersion version);
    // True when the native set-up reports success.
    [[nodiscard]] static bool SetupWithCustomToken(const std::string& userId, const std::string& userToken,
                                                   const std::string& endPointUrl,
                                                   const std::string& country);
    static void FetchCurrentConsents(bool forceImmediateResponse);
    // True when the native library took the answer.
    [[nodiscard]] static bool SetUserAnswer(ConsentType type, bool answer);
    static void ForgetUser();
    static void FetchForgetStatus();
    static void CancelForgetUser();

    [[nodiscard]] static Platform::EventSource<FetchConsentResult, const std::vector<ConsentData>&>&
    ConsentsResponseListeners();
    [[nodiscard]] static Platform::EventSource<FetchForgetStatusResult, DateTime>&
    ForgetStatusResponseListeners();
    [[nodiscard]] static Platform::EventSource<ForgetUserResult>& ForgetUserResponseListeners();
    [[nodiscard]] static Platform::EventSource<CancelForgetUserResult>& CancelForgetUserResponseListeners();

    // The implementation in use (made on first use).
    [[nodiscard]] static GDPRInterface& Implementation();
    // Replaces the implementation (null: a new mobile one on next use).
    static void SetImplementation(std::unique_ptr<GDPRInterface> implementation);
};

// The bridge on the phone: calls the "zr_gdpr_" entry points of
// "zrservices" (each looked up on its first call and kept) and turns their
// callbacks into GDPR's events, on the native library's thread.
class GDPRMobileImplementation final : public GDPRInterface {
public:
    // The record the native library hands over: five 32-bit little-endian
    // integers (type, state, then three flags, non-zero meaning true).
    struct MarshaledConsentData {
        std::int32_t type = 0;
        std::int32_t state = 0;
        std::int32_t shouldAskConsent = 0;
        std::int32_t consentIsGiven = 0;
        std::int32_t readOnly = 0;
    };
    static constexpr std::size_t MarshaledConsentDataBytes = 20;
    // The most records a valid consents answer holds: one for each consent
    // type the bridge knows (ConsentType). The answer carries a record count
    // and no byte length, so the count is trusted only this far.
    static constexpr std::int32_t MaxConsentRecords = 2;

    void SetUserConsentApiVersion(UserConsentApiVersion version) override;
    [[nodiscard]] bool SetupWithCustomToken(const std::string& userId, const std::string& userToken,
                                            const std::string& endPointUrl,
                                            const std::string& country) override;
    void FetchCurrentConsents(bool forceImmediateResponse) override;
    [[nodiscard]] bool SetUserAnswer(ConsentType type, bool answer) override;
    void ForgetUser() override;
    void FetchForgetStatus() override;
    void CancelForgetUser() override;

    // The native callbacks. The consents answer's array is read for
    // `dataLength` records when that is at most MaxConsentRecords; a larger
    // count is logged as an error and reads no record (the handlers get an
    // empty array, so a consent cache keeps what it held).
    static void ConsentsResponseNativeCallback(std::int32_t result, const void* marshaledData,
                                               std::int32_t dataLength);
    static void ForgetStatusResponseNativeCallback(std::int32_t result, std::int64_t timestamp);
    static void ForgetUserNativeCallback(std::int32_t result);
    static void CancelForgetUserNativeCallback(std::int32_t result);
};

// Reads `count` consent records from `bytes`, one after another with a
// stride of 20 bytes. A negative count reads as none; a count beyond the
// bytes reads only the whole records present (and logs it).
[[nodiscard]] std::vector<ConsentData> DecodeConsentRecords(std::span<const std::byte> bytes,
                                                            std::int32_t count);

// The UTC instant `unixSeconds` after the Unix epoch.
[[nodiscard]] DateTime UnixSecondsToUtc(std::int64_t unixSeconds);

}  // namespace ZQServices

/*
 * Carries consent and forget-user calls from the static facade to the native library and brings
 * the answers back as events. A facade call goes through GDPR::Implementation, which by default
 * makes a GDPRMobileImplementation; that calls a native entry point, passing a static callback for
 * the operations that answer later. The callback converts the raw integers and records and raises
 * the matching event held in Statics. A teardown hook clears this shared state, so handlers have
 * to be added again afterwards.
 */
#include "accounts/privacy/GDPR.h"

#include <cstring>
#include <mutex>

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/native/NativeLibrary.h"
#include "platform/native/ZrGdpr.h"

namespace ZQServices {

namespace {

namespace Gdpr = Platform::Native::ZrGdpr;
using Platform::Native::NativeEntryPoint;
using Platform::Native::ZrServices;

std::string BoolText(bool value) { return value ? "True" : "False"; }

// Builds the value from the highest byte down, so the result depends on neither the host's byte
// order nor the alignment of the pointer. The bytes 02 01 00 00 give 258. Shifting is done
// unsigned to keep the sign bit out of it.
std::int32_t ReadInt32LittleEndian(const std::byte* bytes) {
    std::uint32_t raw = 0;
    for (int i = 3; i >= 0; --i) raw = (raw << 8) | std::to_integer<std::uint32_t>(bytes[i]);
    return static_cast<std::int32_t>(raw);
}

// The mutex guards only the implementation pointer; the event sources are used without it.
struct Statics {
    std::mutex mutex;
    std::unique_ptr<GDPRInterface> implementation;
    Platform::EventSource<FetchConsentResult, const std::vector<ConsentData>&> consents;
    Platform::EventSource<FetchForgetStatusResult, DateTime> forgetStatus;
    Platform::EventSource<ForgetUserResult> forgetUser;
    Platform::EventSource<CancelForgetUserResult> cancelForgetUser;
};

// Built on the first call, so code that runs during static initialisation, in whatever order,
// finds it ready.
Statics& State() {
    static Statics statics;
    return statics;
}

// The variable exists for its initialiser, which registers the hook once while statics are being
// set up.
const bool gdprResetRegistered = [] {
    Platform::Engine::RegisterTeardownHook([] {
        Statics& state = State();
        state.consents.Clear();
        state.forgetStatus.Clear();
        state.forgetUser.Clear();
        state.cancelForgetUser.Clear();
        // Declared before the lock and therefore destroyed after it: the implementation's
        // destructor runs with the mutex free and can call the facade without deadlocking.
        std::unique_ptr<GDPRInterface> dropped;
        std::lock_guard lock(state.mutex);
        dropped.swap(state.implementation);
    });
    return true;
}();

// The entry points, each looked up on its first call and kept.
NativeEntryPoint<Gdpr::SetUserConsentApiVersionFn> setUserConsentApiVersion{ZrServices,
                                                                            Gdpr::SetUserConsentApiVersion};
NativeEntryPoint<Gdpr::SetupWithCustomTokenFn> setupWithCustomToken{ZrServices, Gdpr::SetupWithCustomToken};
NativeEntryPoint<Gdpr::FetchCurrentConsentsFn> fetchCurrentConsents{ZrServices, Gdpr::FetchCurrentConsents};
NativeEntryPoint<Gdpr::SetUserAnswerFn> setUserAnswer{ZrServices, Gdpr::SetUserAnswer};
NativeEntryPoint<Gdpr::ForgetUserFn> forgetUser{ZrServices, Gdpr::ForgetUser};
NativeEntryPoint<Gdpr::FetchForgetStatusFn> fetchForgetStatus{ZrServices, Gdpr::FetchForgetStatus};
NativeEntryPoint<Gdpr::CancelForgetUserFn> cancelForgetUser{ZrServices, Gdpr::CancelForgetUser};

}  // namespace

std::string ToString(ConsentType type) {
    switch (type) {
        case ConsentType::PrivacyPolicy:
            return "PrivacyPolicy";
        case ConsentType::TargetedAds:
            return "TargetedAds";
    }
    // Reachable because DecodeConsentRecords casts the native integer without checking it; a type
    // of 7 reads as "7".
    return std::to_string(static_cast<std::int32_t>(type));
}

std::string ToString(ConsentState state) {
    switch (state) {
        case ConsentState::Unavailable:
            return "Unavailable";
        case ConsentState::NotRelevant:
            return "NotRelevant";
        case ConsentState::NotSeen:
            return "NotSeen";
        case ConsentState::Answered:
            return "Answered";
    }
    return std::to_string(static_cast<std::int32_t>(state));
}

std::string ConsentData::ToString() const {
    return "<ConsentData> type: " + ZQServices::ToString(type) + ", state: " + ZQServices::ToString(state) +
           ", shouldAskConsent: " + BoolText(shouldAskConsent) +
           ", ConsentIsGiven: " + BoolText(consentIsGiven) + ", readOnly: " + BoolText(readOnly);
}

// ---- facade ---------------------------------------------------------------

GDPRInterface& GDPR::Implementation() {
    (void)gdprResetRegistered;
    Statics& state = State();
    std::lock_guard lock(state.mutex);
    // Check and creation share one lock, so two threads making the first call cannot create two
    // implementations.
    if (!state.implementation) state.implementation = std::make_unique<GDPRMobileImplementation>();
    // The reference is used after the lock is released, so the implementation must not be replaced
    // while a call on it is running.
    return *state.implementation;
}

void GDPR::SetImplementation(std::unique_ptr<GDPRInterface> implementation) {
    Statics& state = State();
    std::lock_guard lock(state.mutex);
    // The swap leaves the previous implementation in the parameter, which is destroyed after the
    // lock is released.
    state.implementation.swap(implementation);
}

void GDPR::setUserConsentApiVersion(UserConsentApiVersion version) {
    Implementation().SetUserConsentApiVersion(version);
}

bool GDPR::SetupWithCustomToken(const std::string& userId, const std::string& userToken,
                                const std::string& endPointUrl, const std::string& country) {
    return Implementation().SetupWithCustomToken(userId, userToken, endPointUrl, country);
}

void GDPR::FetchCurrentConsents(bool forceImmediateResponse) {
    Implementation().FetchCurrentConsents(forceImmediateResponse);
}

bool GDPR::SetUserAnswer(ConsentType type, bool answer) {
    return Implementation().SetUserAnswer(type, answer);
}

void GDPR::ForgetUser() { Implementation().ForgetUser(); }

void GDPR::FetchForgetStatus() { Implementation().FetchForgetStatus(); }

void GDPR::CancelForgetUser() { Implementation().CancelForgetUser(); }

Platform::EventSource<FetchConsentResult, const std::vector<ConsentData>&>&
GDPR::ConsentsResponseListeners() {
    return State().consents;
}

Platform::EventSource<FetchForgetStatusResult, DateTime>& GDPR::ForgetStatusResponseListeners() {
    return State().forgetStatus;
}

Platform::EventSource<ForgetUserResult>& GDPR::ForgetUserResponseListeners() { return State().forgetUser; }

Platform::EventSource<CancelForgetUserResult>& GDPR::CancelForgetUserResponseListeners() {
    return State().cancelForgetUser;
}

// ---- the phone's implementation --------------------------------------------

void GDPRMobileImplementation::SetUserConsentApiVersion(UserConsentApiVersion version) {
    // The lower-case name is the native entry point defined above; this method differs from it
    // only in the first letter. The same holds for the other methods below.
    setUserConsentApiVersion(static_cast<std::int32_t>(version));
}

bool GDPRMobileImplementation::SetupWithCustomToken(const std::string& userId, const std::string& userToken,
                                                    const std::string& endPointUrl,
                                                    const std::string& country) {
    // The character pointers belong to the caller's strings and are good only while those live
    // unchanged. Any result other than 1 counts as failure.
    return setupWithCustomToken(userId.c_str(), userToken.c_str(), endPointUrl.c_str(), country.c_str()) == 1;
}

void GDPRMobileImplementation::FetchCurrentConsents(bool forceImmediateResponse) {
    // The callback gets no context pointer, so it is a static function that finds its handlers
    // through GDPR.
    fetchCurrentConsents(&ConsentsResponseNativeCallback, forceImmediateResponse ? 1 : 0);
}

bool GDPRMobileImplementation::SetUserAnswer(ConsentType type, bool answer) {
    return setUserAnswer(static_cast<std::int32_t>(type), answer ? 1 : 0) == 1;
}

void GDPRMobileImplementation::ForgetUser() { forgetUser(&ForgetUserNativeCallback); }

void GDPRMobileImplementation::FetchForgetStatus() { fetchForgetStatus(&ForgetStatusResponseNativeCallback); }

void GDPRMobileImplementation::CancelForgetUser() { cancelForgetUser(&CancelForgetUserNativeCallback); }

void GDPRMobileImplementation::ConsentsResponseNativeCallback(std::int32_t result, const void* marshaledData,
                                                              std::int32_t dataLength) {
    // The native side hands over `dataLength` records and no byte count, so
    // the count alone sizes the array. A count beyond what a valid answer
    // holds cannot size it: nothing behind the pointer is read. A null array
    // holds none.
    std::span<const std::byte> bytes;
    std::int32_t count = dataLength;
    // Tested before the pointer is touched, since the count is the only hint of the array's size.
    // A count of 3 ends here, and the handlers still get the result code with an empty list.
    if (dataLength > MaxConsentRecords) {
        Platform::Log::Error("Consent answer announces " + std::to_string(dataLength) +
                             " records, more than the " + std::to_string(MaxConsentRecords) +
                             " a valid answer holds; reading none.");
        count = 0;
    } else if (marshaledData != nullptr && dataLength > 0) {
        // Two records make a span of 40 bytes.
        bytes = {static_cast<const std::byte*>(marshaledData),
                 static_cast<std::size_t>(dataLength) * MarshaledConsentDataBytes};
    }
    // A null array with a count of 2 arrives as an empty span: the decoder logs the shortfall and
    // returns nothing. A negative count returns nothing without a log entry.
    auto data = DecodeConsentRecords(bytes, count);
    auto& listeners = GDPR::ConsentsResponseListeners();
    // The list is local to this callback, so a handler that needs it later has to copy it. The
    // result is cast unchecked and may be outside the named values.
    if (listeners.HandlerCount() > 0) listeners.Raise(static_cast<FetchConsentResult>(result), data);
}

void GDPRMobileImplementation::ForgetStatusResponseNativeCallback(std::int32_t result,
                                                                  std::int64_t timestamp) {
    auto& listeners = GDPR::ForgetStatusResponseListeners();
    if (listeners.HandlerCount() > 0) {
        // The time is converted whatever the result says, so handlers should look at the result
        // first.
        listeners.Raise(static_cast<FetchForgetStatusResult>(result), UnixSecondsToUtc(timestamp));
    }
}

void GDPRMobileImplementation::ForgetUserNativeCallback(std::int32_t result) {
    auto& listeners = GDPR::ForgetUserResponseListeners();
    if (listeners.HandlerCount() > 0) listeners.Raise(static_cast<ForgetUserResult>(result));
}

void GDPRMobileImplementation::CancelForgetUserNativeCallback(std::int32_t result) {
    auto& listeners = GDPR::CancelForgetUserResponseListeners();
    if (listeners.HandlerCount() > 0) listeners.Raise(static_cast<CancelForgetUserResult>(result));
}

std::vector<ConsentData> DecodeConsentRecords(std::span<const std::byte> bytes, std::int32_t count) {
    std::vector<ConsentData> data;
    // Must come before the cast to an unsigned size below, which would turn a negative count into
    // a huge one.
    if (count <= 0) return data;
    constexpr std::size_t stride = GDPRMobileImplementation::MarshaledConsentDataBytes;
    // Division drops a partial record at the end: 50 bytes hold 2 records, and the last 10 bytes
    // are ignored.
    const std::size_t present = bytes.size() / stride;
    std::size_t records = static_cast<std::size_t>(count);
    if (records > present) {
        Platform::Log::Warning("Consent answer announces " + std::to_string(count) + " records but holds " +
                               std::to_string(present) + "; reading those.");
        records = present;
    }
    // Reserved after the clamp, so the allocation follows the bytes present and not the announced
    // count.
    data.reserve(records);
    for (std::size_t i = 0; i < records; ++i) {
        const std::byte* record = bytes.data() + i * stride;
        // The values are in the order of ConsentData's fields, so reordering that struct would
        // silently swap the flags. For the second record, starting at byte 20, consentIsGiven is
        // read from byte 32.
        data.push_back(ConsentData{
            static_cast<ConsentType>(ReadInt32LittleEndian(record)),
            static_cast<ConsentState>(ReadInt32LittleEndian(record + 4)),
            ReadInt32LittleEndian(record + 8) != 0,
            ReadInt32LittleEndian(record + 12) != 0,
            ReadInt32LittleEndian(record + 16) != 0,
        });
    }
    return data;
}

DateTime UnixSecondsToUtc(std::int64_t unixSeconds) {
    // Kept within what the clock's ticks can hold, so that no time overflows.
    using Ticks = DateTime::duration;
    // One second is held back from the largest whole number of seconds. With nanosecond ticks the
    // limit is 9223372035.
    constexpr std::int64_t limit = std::chrono::duration_cast<std::chrono::seconds>(Ticks::max()).count() - 1;
    // Compares against the negated limit and never negates the input, whose lowest value has no
    // positive counterpart.
    const std::int64_t seconds = unixSeconds > limit ? limit : (unixSeconds < -limit ? -limit : unixSeconds);
    // The conversion multiplies seconds up to ticks, which is why the clamp has to come first. An
    // input of 0 gives the epoch itself.
    return DateTime(std::chrono::duration_cast<Ticks>(std::chrono::seconds(seconds)));
}

}  // namespace ZQServices

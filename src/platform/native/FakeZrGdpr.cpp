/*
 * Registers scripted handlers for the consent entry points on a device and answers them from one
 * mutex-guarded Script. The setters change the script, and each handler that needs it takes a copy
 * through Current at the moment of the call. Requests with a callback pass a closure to the
 * device's Answer, which holds its own values, so later setter calls don't alter an answer already
 * handed over. The handlers capture this, so the fake has to outlive every call made through the
 * device.
 */
#include "platform/native/FakeZrGdpr.h"

#include <functional>

#include "platform/native/ZrGdpr.h"

namespace Platform::Native {

namespace {

// Appends the value lowest byte first, whatever the host's byte order: 1 gives 01 00 00 00 and -2
// gives FE FF FF FF. Shifting the unsigned form keeps the sign out of it.
void PutInt32(std::vector<std::uint8_t>& bytes, std::int32_t value) {
    const auto raw = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(raw >> shift));
}

}  // namespace

FakeZrGdpr::FakeZrGdpr(ScriptedNativeDevice& device) : device_(device) {
    using namespace ZrGdpr;
    const auto library = ZrServices;
    device_.Define<SetUserConsentApiVersion>(library,
                                             std::function<SetUserConsentApiVersionFn>([](std::int32_t) {}));
    device_.Define<SetupWithCustomToken>(library, std::function<SetupWithCustomTokenFn>(
                                                      [this](const char*, const char*, const char*,
                                                             const char*) { return Current().setupResult; }));
    device_.Define<FetchCurrentConsents>(
        library, std::function<FetchCurrentConsentsFn>([this](ConsentsCallback callback, std::int32_t) {
            if (callback == nullptr) return;
            Script script = Current();
            // The closure owns the script copy, so the record bytes stay valid while the callback
            // runs. The pointer it receives refers into that copy and is not to be kept
            // afterwards.
            device_.Answer(FetchCurrentConsents, [callback, script = std::move(script)] {
                // With no records the callback gets a null pointer. The count is passed as
                // scripted, independent of the bytes, so a test can report a count that differs
                // from the records supplied.
                callback(script.consentsResult,
                         script.consentBytes.empty() ? nullptr : script.consentBytes.data(),
                         script.consentsCount);
            });
        }));
    device_.Define<SetUserAnswer>(library, std::function<SetUserAnswerFn>([this](std::int32_t, std::int32_t) {
                                      return Current().userAnswerResult;
                                  }));
    device_.Define<ForgetUser>(library, std::function<ForgetUserFn>([this](ForgetUserCallback callback) {
                                   if (callback == nullptr) return;
                                   const std::int32_t result = Current().forgetUserResult;
                                   device_.Answer(ForgetUser, [callback, result] { callback(result); });
                               }));
    device_.Define<FetchForgetStatus>(
        library, std::function<FetchForgetStatusFn>([this](ForgetStatusCallback callback) {
            if (callback == nullptr) return;
            // One copy supplies both result and seconds, so the pair comes from the same state of
            // the script.
            const Script script = Current();
            device_.Answer(FetchForgetStatus,
                           [callback, result = script.forgetStatusResult,
                            seconds = script.deletionUnixSeconds] { callback(result, seconds); });
        }));
    device_.Define<CancelForgetUser>(
        library, std::function<CancelForgetUserFn>([this](CancelForgetUserCallback callback) {
            if (callback == nullptr) return;
            const std::int32_t result = Current().cancelResult;
            device_.Answer(CancelForgetUser, [callback, result] { callback(result); });
        }));
}

void FakeZrGdpr::SetSetupResult(std::int32_t result) {
    std::lock_guard lock(mutex_);
    script_.setupResult = result;
}

void FakeZrGdpr::SetUserAnswerResult(std::int32_t result) {
    std::lock_guard lock(mutex_);
    script_.userAnswerResult = result;
}

void FakeZrGdpr::SetConsentsAnswer(std::int32_t result, std::vector<FakeConsentRecord> records) {
    // Taken before the call below, because records is moved there and argument evaluation order is
    // unspecified.
    const auto count = static_cast<std::int32_t>(records.size());
    SetConsentsAnswer(result, std::move(records), count);
}

void FakeZrGdpr::SetConsentsAnswer(std::int32_t result, std::vector<FakeConsentRecord> records,
                                   std::int32_t count) {
    // Result, bytes and count change under one lock, so a handler running at the same time sees
    // either the old answer or the new one whole.
    std::lock_guard lock(mutex_);
    script_.consentsResult = result;
    script_.consentBytes = Encode(records);
    script_.consentsCount = count;
}

void FakeZrGdpr::SetForgetUserResult(std::int32_t result) {
    std::lock_guard lock(mutex_);
    script_.forgetUserResult = result;
}

void FakeZrGdpr::SetForgetStatusAnswer(std::int32_t result, std::int64_t deletionUnixSeconds) {
    std::lock_guard lock(mutex_);
    script_.forgetStatusResult = result;
    script_.deletionUnixSeconds = deletionUnixSeconds;
}

void FakeZrGdpr::SetCancelForgetUserResult(std::int32_t result) {
    std::lock_guard lock(mutex_);
    script_.cancelResult = result;
}

// Returns a copy so the lock is released before any callback runs; a callback may therefore call a
// setter without deadlocking on this mutex.
FakeZrGdpr::Script FakeZrGdpr::Current() const {
    std::lock_guard lock(mutex_);
    return script_;
}

std::vector<std::uint8_t> FakeZrGdpr::Encode(const std::vector<FakeConsentRecord>& records) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(records.size() * static_cast<std::size_t>(ZrGdpr::RecordBytes));
    for (const auto& record : records) {
        // The order of these five writes is the record layout. Each takes 4 bytes, so the second
        // record starts at byte 20 and its state at byte 24.
        PutInt32(bytes, record.type);
        PutInt32(bytes, record.state);
        PutInt32(bytes, record.shouldAskConsent);
        PutInt32(bytes, record.consentIsGiven);
        PutInt32(bytes, record.readOnly);
    }
    return bytes;
}

}  // namespace Platform::Native

#pragma once

#include <cstdint>
#include <vector>

#include "platform/native/ScriptedNativeDevice.h"

namespace Platform::Native {

// One consent record as the fake lays it out (the flags as given, so that a
// test can hand over any non-zero value).
struct FakeConsentRecord {
    std::int32_t type = 0;
    std::int32_t state = 0;
    std::int32_t shouldAskConsent = 0;
    std::int32_t consentIsGiven = 0;
    std::int32_t readOnly = 0;
};

// The consent family of "zrservices", scripted: defines the seven entry
// points on `device` and answers from the scripted results below. Every call
// is recorded by the device; each request's callback goes out by the
// device's answer mode for that entry point (a null callback gets none). Set the results before the
// calls they answer (reading them is locked, so an answer on a worker thread
// sees a consistent script).
class FakeZrGdpr {
public:
    explicit FakeZrGdpr(ScriptedNativeDevice& device);
    FakeZrGdpr(const FakeZrGdpr&) = delete;
    FakeZrGdpr& operator=(const FakeZrGdpr&) = delete;

    // What set-up and a user answer return (1 and 1 unless set).
    void SetSetupResult(std::int32_t result);
    void SetUserAnswerResult(std::int32_t result);
    // The consents answer: the result and the records, laid out little-endian
    // with a stride of 20 bytes. `count` is what the callback reports (the
    // number of records unless given).
    void SetConsentsAnswer(std::int32_t result, std::vector<FakeConsentRecord> records);
    void SetConsentsAnswer(std::int32_t result, std::vector<FakeConsentRecord> records, std::int32_t count);
    void SetForgetUserResult(std::int32_t result);
    void SetForgetStatusAnswer(std::int32_t result, std::int64_t deletionUnixSeconds);
    void SetCancelForgetUserResult(std::int32_t result);

    [[nodiscard]] ScriptedNativeDevice& Device() noexcept { return device_; }

    // The bytes of `records` as the native library lays them out.
    [[nodiscard]] static std::vector<std::uint8_t> Encode(const std::vector<FakeConsentRecord>& records);

private:
    struct Script {
        std::int32_t setupResult = 1;
        std::int32_t userAnswerResult = 1;
        std::int32_t consentsResult = 0;
        std::vector<std::uint8_t> consentBytes;
        std::int32_t consentsCount = 0;
        std::int32_t forgetUserResult = 0;
        std::int32_t forgetStatusResult = 1;
        std::int64_t deletionUnixSeconds = 0;
        std::int32_t cancelResult = 0;
    };
    [[nodiscard]] Script Current() const;

    ScriptedNativeDevice& device_;
    mutable std::mutex mutex_;
    Script script_;
};

}  // namespace Platform::Native

#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounts/privacy/GDPR.h"
#include "platform/native/FakeZrGdpr.h"
#include "platform/native/NativeLibrary.h"
#include "platform/native/ScriptedNativeDevice.h"
#include "platform/native/ZrGdpr.h"
#include "support/CoreFixture.h"

namespace PrivacyTest {

using Platform::Native::AnswerMode;
using Platform::Native::FakeConsentRecord;
using Platform::Native::NativeCall;

// Consent types and states as the native side numbers them.
inline constexpr std::int32_t PrivacyPolicy = 0;
inline constexpr std::int32_t TargetedAds = 1;
inline constexpr std::int32_t NotSeen = 2;
inline constexpr std::int32_t Answered = 3;

// An engine on the manual clock with the scripted consent family of
// "zrservices" bound as the native libraries (answers at once unless a test
// sets another answer mode).
class PrivacyTest : public CorvaTest::CoreTest {
protected:
    PrivacyTest() { Platform::Native::NativeLibraries::SetDevice(&device); }

    // The names of the entry points called so far, in order.
    [[nodiscard]] std::vector<std::string> EntryPointsCalled() const {
        std::vector<std::string> names;
        for (const auto& call : device.Calls()) names.push_back(call.entryPoint);
        return names;
    }

    Platform::Native::ScriptedNativeDevice device;
    Platform::Native::FakeZrGdpr gdpr{device};
};

// A targeted-ads record as the service hands it over.
inline FakeConsentRecord TargetedAdsRecord(std::int32_t state, bool shouldAsk, bool given) {
    return {TargetedAds, state, shouldAsk ? 1 : 0, given ? 1 : 0, 0};
}

inline ZQServices::ConsentData TargetedAdsData(ZQServices::ConsentState state, bool shouldAsk, bool given) {
    return {ZQServices::ConsentType::TargetedAds, state, shouldAsk, given, false};
}

}  // namespace PrivacyTest

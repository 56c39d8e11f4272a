// A consents answer of the native privacy library: the result and the
// announced record count (two 32-bit little-endian integers), then record
// bytes. It goes two ways:
// - through the record decoder over the bytes with their length: only whole
//   records present are read, never more than announced, a negative count
//   reads as none, and nothing is allocated beyond the records present;
// - through the bridge's native callback, as the native library calls it:
//   with no byte length, so the callback sizes the array from the count. A
//   count above what a valid answer holds is handed over with the input's
//   bytes as they are, however short: the callback must read none of them
//   and raise no record. A count it accepts is handed over with exactly that
//   many records when the input holds them (the native library's promise),
//   and must raise exactly those. Whether a native library keeps that
//   promise for a count the callback accepts cannot be seen from its bytes.
// What the decoder reads and what the callback raises are printed and given
// to a consent cache as the privacy service's listener gives them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "accounts/privacy/ConsentManager.h"
#include "accounts/privacy/GDPR.h"
#include "platform/util/EventSource.h"
#include "support/FuzzSupport.h"

namespace {

using ZQServices::ConsentData;
using ZQServices::FetchConsentResult;
using ZQServices::GDPRMobileImplementation;

std::int32_t ReadInt32(const std::uint8_t* bytes) {
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
        static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24);
}

void UseRecords(std::int32_t result, const std::vector<ConsentData>& records) {
    std::size_t printed = 0;
    for (const auto& record : records) printed += record.ToString().size();
    (void)printed;
    Orvex::UserPrivacy::ConsentManager consent;
    consent.SaveConsents(static_cast<FetchConsentResult>(result), records);
    (void)consent.ShouldAskGDPRConsent();
    (void)consent.ShouldSendConsentToServer(true);
}

// What the callback raised for the current input.
std::vector<std::vector<ConsentData>>& Raised() {
    static std::vector<std::vector<ConsentData>> raised;
    return raised;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool silenced = (CorvaFuzz::SilenceLog(), true);
    (void)silenced;
    static const Platform::Subscription listening = ZQServices::GDPR::ConsentsResponseListeners().Subscribe(
        [](FetchConsentResult, const std::vector<ConsentData>& records) { Raised().push_back(records); });
    (void)listening;
    if (size < 8) return 0;
    const std::int32_t result = ReadInt32(data);
    const std::int32_t count = ReadInt32(data + 4);
    const auto bytes = std::as_bytes(std::span(data + 8, size - 8));
    constexpr std::size_t stride = GDPRMobileImplementation::MarshaledConsentDataBytes;

    const std::vector<ConsentData> records = ZQServices::DecodeConsentRecords(bytes, count);
    const std::size_t present = bytes.size() / stride;
    if (records.size() > present || (count <= 0 && !records.empty()) ||
        (count > 0 && records.size() > static_cast<std::size_t>(count))) {
        std::abort();
    }
    UseRecords(result, records);

    const bool overCount = count > GDPRMobileImplementation::MaxConsentRecords;
    const std::size_t accepted = count > 0 && !overCount ? static_cast<std::size_t>(count) : 0;
    if (!overCount && accepted > present) return 0;
    // Exactly the announced records, so that a read past them is found.
    std::vector<std::byte> promised(bytes.begin(),
                                    bytes.begin() + static_cast<std::ptrdiff_t>(accepted * stride));
    const void* handed = overCount ? static_cast<const void*>(bytes.data()) : promised.data();
    Raised().clear();
    GDPRMobileImplementation::ConsentsResponseNativeCallback(result, handed, count);
    if (Raised().size() != 1 || Raised()[0].size() != accepted) std::abort();
    for (std::size_t i = 0; i < accepted; ++i) {
        if (Raised()[0][i] != records[i]) std::abort();
    }
    UseRecords(result, Raised()[0]);
    return 0;
}

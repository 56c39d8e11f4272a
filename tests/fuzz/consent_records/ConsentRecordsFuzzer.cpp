// A consents answer of the native privacy library as the platform layer
// hands it over: the result and the announced record count (two 32-bit
// little-endian integers), then the record bytes with their length. The
// records are decoded (only whole records present are read, however many
// are announced; a negative count reads as none), printed, and given to a
// consent cache as the privacy service's listener gives them. Nothing is
// allocated beyond the records present.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "accounts/privacy/ConsentManager.h"
#include "accounts/privacy/GDPR.h"
#include "support/FuzzSupport.h"

namespace {

std::int32_t ReadInt32(const std::uint8_t* bytes) {
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
        static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool silenced = (CorvaFuzz::SilenceLog(), true);
    (void)silenced;
    if (size < 8) return 0;
    const std::int32_t result = ReadInt32(data);
    const std::int32_t count = ReadInt32(data + 4);
    const auto bytes = std::as_bytes(std::span(data + 8, size - 8));
    const std::vector<ZQServices::ConsentData> records = ZQServices::DecodeConsentRecords(bytes, count);
    const std::size_t present =
        bytes.size() / ZQServices::GDPRMobileImplementation::MarshaledConsentDataBytes;
    if (records.size() > present || (count <= 0 && !records.empty()) ||
        (count > 0 && records.size() > static_cast<std::size_t>(count))) {
        std::abort();
    }
    std::size_t printed = 0;
    for (const auto& record : records) printed += record.ToString().size();
    (void)printed;
    Orvex::UserPrivacy::ConsentManager consent;
    consent.SaveConsents(static_cast<ZQServices::FetchConsentResult>(result), records);
    (void)consent.ShouldAskGDPRConsent();
    (void)consent.ShouldSendConsentToServer(true);
    return 0;
}

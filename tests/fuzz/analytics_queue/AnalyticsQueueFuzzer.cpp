// The analytics client's queue file ("Ostrel.data") as the client reads it at
// start: the file's text through the queue-file reader (size cap, the JSON
// reader, each element checked as a created event is), then what was read
// written back and read again, which must give the same events, and each
// run of up to 20 events read built into a request body as a send does.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analytics/OstrelClient.h"
#include "analytics/OstrelLogger.h"
#include "analytics/OstrelQueueFile.h"
#include "support/FuzzSupport.h"

namespace {

using Orvex::Ostrel::Event;
using Orvex::Ostrel::OstrelClient;
using Orvex::Ostrel::OstrelQueueFile;

bool SameEvent(const Event& a, const Event& b) {
    return a.globalParametersJson == b.globalParametersJson && a.type == b.type && a.json == b.json &&
           a.apiKey == b.apiKey && a.hmacKey == b.hmacKey && a.brace == b.brace &&
           a.timeCreated == b.timeCreated;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    CorvaFuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Orvex::Ostrel::OstrelLogger logger;
    logger.UseEngineLog = false;
    const std::string apiKey = "00000000-0000-4000-8000-000000000001";
    const std::string hmacKey = "00000000-0000-4000-8000-000000000002";
    const OstrelQueueFile::ParseResult read =
        OstrelQueueFile::Parse(CorvaFuzz::Text(data, size), apiKey, hmacKey, logger);
    if (!read.readable) {
        if (!read.events.empty()) __builtin_trap();
        return 0;
    }
    if (read.events.size() > OstrelQueueFile::MaxEvents) __builtin_trap();

    std::size_t leftOut = 0;
    const std::string written = OstrelQueueFile::Serialize(read.events, &leftOut);
    if (written.size() > OstrelQueueFile::MaxFileBytes || leftOut > read.events.size()) __builtin_trap();
    const OstrelQueueFile::ParseResult again = OstrelQueueFile::Parse(written, apiKey, hmacKey, logger);
    if (!again.readable || again.skipped != 0 || again.events.size() + leftOut != read.events.size())
        __builtin_trap();
    for (std::size_t i = 0; i < again.events.size(); ++i) {
        if (!SameEvent(read.events[i + leftOut], again.events[i])) __builtin_trap();
    }

    for (std::size_t first = 0; first < read.events.size(); first += OstrelClient::EventsPerPackage) {
        const std::size_t last = std::min(read.events.size(), first + OstrelClient::EventsPerPackage);
        const std::vector<Event> package(read.events.begin() + static_cast<std::ptrdiff_t>(first),
                                         read.events.begin() + static_cast<std::ptrdiff_t>(last));
        const std::string body =
            OstrelClient::BuildBody(package, std::string("u-1"), read.events[first].timeCreated);
        if (body.empty()) __builtin_trap();
    }
    return 0;
}

// The lenient JSON reader over any text, as the configuration tables, the
// content settings and the language tables are read, then the writer over
// what it read.
#include <cstddef>
#include <cstdint>

#include "core/util/Json.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    CorvaFuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Orvex::Core::Json;
    Value value;
    try {
        value = Deserialize(CorvaFuzz::Text(data, size));
    } catch (const FormatException&) {
        return 0;
    }
    (void)Serialize(value);
    return 0;
}

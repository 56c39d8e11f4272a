// A replay file's bytes, read as the replay window reads a file it loads:
// the size cap, magic and version, the frames, the state and the two key
// lists, all checked before anything is kept. A file that reads must write
// back to the same bytes: the format has one spelling for each content.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "devtools/replay/ReplayFile.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    CorvaFuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace D = Corvalis::DevTools;
    const D::ReplayFileReadResult read = D::DecodeReplayFile(std::span<const std::uint8_t>(data, size));
    if (!read.Ok()) {
        if (!read.content.PlayersInput.empty()) __builtin_trap();
        return 0;
    }
    const std::string again = D::EncodeReplayFile(read.content);
    if (again.size() != size || std::memcmp(again.data(), data, size) != 0) __builtin_trap();
    return 0;
}

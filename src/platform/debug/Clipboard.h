#pragma once

#include <string>

namespace Platform::Debug {

// Stand-in for the system clipboard (the text copy buffer): what was copied
// last, empty at start and after every engine's teardown. Main thread only.
class Clipboard {
public:
    Clipboard() = delete;

    static void SetText(std::string text);
    [[nodiscard]] static const std::string& Text() noexcept;
};

}  // namespace Platform::Debug

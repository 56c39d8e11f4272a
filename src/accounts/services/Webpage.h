#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Vox_ZrServices {

// The in-app web view of the native library "zrprime" ("zr_webpage_" entry
// points). One native instance is made on the first page and reused for
// every later one; it is deleted when the application quits. An engine's
// end without a quit only forgets the instance (its native side goes with
// the process). Main thread.
class Webpage {
public:
    Webpage() = delete;

    // Shows `address`; `urlComponents` (none: no components) go to the
    // native side as an array of C strings closed by a null pointer, with
    // their count. The strings and the array live for the call only.
    static void OpenWebPage(const std::string& address, bool useCache,
                            const std::optional<std::vector<std::string>>& urlComponents);

    // The native web view's handle; null until the first page opens.
    [[nodiscard]] static void* NativeWebpage() noexcept;

private:
    static void WebpageDestructor();
};

}  // namespace Vox_ZrServices

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// The platform's way to open a web address (the system browser).
class IBrowser {
public:
    virtual ~IBrowser() = default;
    // Hands the address to the platform; false when it could not be opened.
    // Main thread. Callers check the address first: the platform opens what
    // it is given.
    virtual bool OpenURL(std::string_view url) = 0;
};

// Remembers every address it is asked to open, for tests.
class RecordingBrowser final : public IBrowser {
public:
    bool OpenURL(std::string_view url) override {
        opened.emplace_back(url);
        return result;
    }

    std::vector<std::string> opened;
    bool result = true;
};

// The installed browser. The headless client has none by default: OpenURL is
// logged and fails.
class Browser {
public:
    Browser() = delete;
    static bool OpenURL(std::string_view url);
    // Borrowed; null removes it.
    static void SetCurrent(IBrowser* browser) noexcept;
};

}  // namespace Platform

#pragma once

#include <string_view>

namespace Orvex::UserPrivacy {

// The privacy library's log hook: discards every message.
class Logger {
public:
    Logger() = delete;
    static void Log(std::string_view message) noexcept { (void)message; }
};

}  // namespace Orvex::UserPrivacy

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Corvalis::Client {

// Lengthenings of a run's time limit, read as they come from a file
// descriptor (the standard input of `corva --limit-extensions stdin`): each
// line "extend <seconds>" (a number above 0 and at most MaxSeconds) adds its
// seconds. What a driver sends when it makes the run wait on purpose (the
// soak, for the delays and unanswered requests its backend carries out).
// Other lines are ignored, and so is a line longer than MaxLineLength.
// Reading never blocks; the end of the input ends the reading.
class LimitExtensions {
public:
    static constexpr std::size_t MaxLineLength = 64;
    static constexpr double MaxSeconds = 3600;

    explicit LimitExtensions(int fd) noexcept : fd(fd) {}

    // The seconds of the lines complete since the last call.
    double Poll();
    // The seconds of the complete lines of `bytes`, the start of a line that
    // they leave incomplete kept for the next call.
    double Feed(std::string_view bytes);

private:
    int fd;
    bool ended = false;
    // The incomplete line so far; `skipping` while a too long one runs on.
    std::string pending;
    bool skipping = false;
};

}  // namespace Corvalis::Client

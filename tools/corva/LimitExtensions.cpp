/*
 * Poll drains what the descriptor has ready and hands each piece to Feed, which cuts it into lines
 * and adds up their seconds. `pending` and `skipping` carry over between calls, so a line may
 * arrive split over several reads.
 */
#include "LimitExtensions.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>

namespace Corvalis::Client {

namespace {

// The seconds of one line, or 0 when it is not an extension.
double SecondsOf(std::string_view line) {
    constexpr std::string_view Prefix = "extend ";
    if (line.substr(0, Prefix.size()) != Prefix) return 0;
    line.remove_prefix(Prefix.size());
    double seconds = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), seconds);
    // The number must fill the rest of the line: "extend 30" gives 30, "extend 30s" gives 0.
    if (error != std::errc() || end != line.data() + line.size()) return 0;
    // from_chars also accepts "inf" and "nan", which must not reach the sum.
    if (!std::isfinite(seconds) || !(seconds > 0) || seconds > LimitExtensions::MaxSeconds) return 0;
    return seconds;
}

}  // namespace

double LimitExtensions::Feed(std::string_view bytes) {
    double seconds = 0;
    for (const char c : bytes) {
        if (c == '\n') {
            if (!skipping) seconds += SecondsOf(pending);
            pending.clear();
            skipping = false;
        } else if (!skipping) {
            pending.push_back(c);
            if (pending.size() > MaxLineLength) {
                pending.clear();
                skipping = true;
            }
        }
    }
    return seconds;
}

double LimitExtensions::Poll() {
    double seconds = 0;
    while (!ended) {
        pollfd ready{fd, POLLIN, 0};
        const int count = ::poll(&ready, 1, 0);
        if (count < 0 && errno == EINTR) continue;
        // Nothing is ready: this call stops, but a later one polls again.
        if (count <= 0) break;
        if ((ready.revents & (POLLIN | POLLHUP)) == 0) {
            ended = true;
            break;
        }
        char buffer[512];
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        // At the end of the input, a last line without its newline stays uncounted.
        if (got <= 0) {
            ended = true;
            break;
        }
        seconds += Feed(std::string_view(buffer, static_cast<std::size_t>(got)));
    }
    return seconds;
}

}  // namespace Corvalis::Client

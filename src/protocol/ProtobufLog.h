#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>

// The protobuf run time's own log lines (a string field of invalid UTF-8 in
// a decoded message, among others) go through the program's log facade
// instead of straight to standard error, and outside bytes cannot flood it:
// each window of time lets only its first few lines through and the count of
// the rest follows as one summary.
namespace Protocol {

// Counts lines into windows of time. A window opens with the first line
// after the previous window has ended (or the clock went back) and lasts
// `windowSeconds`; its first `linesPerWindow` lines are written, the rest
// only counted. Thread-safe.
class LogLineLimiter {
public:
    struct Verdict {
        bool write = false;
        // Lines the window that just ended left out: when not zero, a summary
        // of them is written before this line.
        std::uint64_t leftOut = 0;
    };

    LogLineLimiter(std::size_t linesPerWindow, double windowSeconds) noexcept;

    // One line at `nowSeconds` of a monotonic clock.
    [[nodiscard]] Verdict Admit(double nowSeconds);
    // Forgets the open window (its left-out count included).
    void Reset();

private:
    const std::size_t linesPerWindow_;
    const double windowSeconds_;
    std::mutex mutex_;
    bool open_ = false;
    double windowStart_ = 0.0;
    std::size_t written_ = 0;
    std::uint64_t leftOut_ = 0;
};

// The handler installed into the protobuf run time. Lines are written as
// "[Protobuf] " + the run time's message: its warnings as warnings, its
// errors as errors, informational lines as info; a fatal line always as an
// error, never held back (the run time stops the program after it). A summary
// is the warning "[Protobuf] <N> more lines were left out.".
//
// Every program that links a protocol library installs it during static
// initialisation, before main, so the handler is in place before any
// message is decoded; the run time calls it on whichever thread decodes.
class ProtobufLog {
public:
    static constexpr std::size_t LinesPerWindow = 10;
    static constexpr double WindowSeconds = 60.0;

    // Installs the handler once; later calls do nothing.
    static void Install();

    // The clock that times the windows, in seconds; null restores the steady
    // clock. Starts a fresh window, so a test that sets its own clock sees
    // none of the lines earlier tests caused.
    static void SetClock(std::function<double()> nowSeconds);
};

}  // namespace Protocol

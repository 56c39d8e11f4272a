/*
 * Routes the protobuf run time's log lines into the platform log and limits how many get through.
 * Handle receives each line, asks the shared limiter for a verdict, writes the summary of an ended
 * window if there is one, then the line itself if admitted. The clock and the limiter live in one
 * shared state with separate locks, which SetClock and Handle both use.
 */
#include "protocol/ProtobufLog.h"

#include <google/protobuf/stubs/logging.h>

#include <chrono>
#include <string>
#include <utility>

#include "platform/log/Log.h"

namespace Protocol {

LogLineLimiter::LogLineLimiter(std::size_t linesPerWindow, double windowSeconds) noexcept
    : linesPerWindow_(linesPerWindow), windowSeconds_(windowSeconds) {}

LogLineLimiter::Verdict LogLineLimiter::Admit(double nowSeconds) {
    std::lock_guard lock(mutex_);
    Verdict verdict;
    // With 10 lines per 60 seconds, 25 lines from time 0 give 10 written and 15 counted; a line at
    // 60 opens a new window and carries the 15 out. Without a later line the count stays
    // unreported.
    if (!open_ || nowSeconds >= windowStart_ + windowSeconds_ || nowSeconds < windowStart_) {
        verdict.leftOut = std::exchange(leftOut_, 0);
        open_ = true;
        windowStart_ = nowSeconds;
        written_ = 0;
    }
    if (written_ < linesPerWindow_) {
        ++written_;
        verdict.write = true;
    } else {
        ++leftOut_;
    }
    return verdict;
}

void LogLineLimiter::Reset() {
    std::lock_guard lock(mutex_);
    // A closed window makes the next Admit set a new start, so the old start time needs no
    // clearing.
    open_ = false;
    written_ = 0;
    leftOut_ = 0;
}

namespace {

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Shared {
    std::mutex mutex;
    std::function<double()> clock = &SteadySeconds;
    LogLineLimiter limiter{ProtobufLog::LinesPerWindow, ProtobufLog::WindowSeconds};
};

// Built on first use, so it is ready even when called during static initialisation.
Shared& State() {
    static Shared shared;
    return shared;
}

Platform::LogLevel LevelOf(google::protobuf::LogLevel level) {
    switch (level) {
        case google::protobuf::LOGLEVEL_INFO:
            return Platform::LogLevel::Info;
        case google::protobuf::LOGLEVEL_WARNING:
            return Platform::LogLevel::Warning;
        default:
            return Platform::LogLevel::Error;
    }
}

void Handle(google::protobuf::LogLevel level, const char* /*filename*/, int /*line*/,
            const std::string& message) {
    const std::string text = "[Protobuf] " + message;
    // Fatal lines leave before the limiter, so they neither use up the window's allowance nor get
    // counted.
    if (level == google::protobuf::LOGLEVEL_FATAL) {
        Platform::Log::Error(text);
        return;
    }
    Shared& shared = State();
    std::function<double()> clock;
    {
        std::lock_guard lock(shared.mutex);
        // Copied under the lock and called outside it, so SetClock may swap the clock meanwhile
        // and a clock function never runs with this mutex held.
        clock = shared.clock;
    }
    const LogLineLimiter::Verdict verdict = shared.limiter.Admit(clock());
    if (verdict.leftOut > 0) {
        Platform::Log::Warning("[Protobuf] " + std::to_string(verdict.leftOut) +
                               " more lines were left out.");
    }
    if (verdict.write) Platform::Log::Write(LevelOf(level), text);
}

}  // namespace

void ProtobufLog::Install() {
    // The static's initialiser runs once even with concurrent callers, and it builds the shared
    // state before the handler can be called.
    static const bool installed = [] {
        (void)State();
        google::protobuf::SetLogHandler(&Handle);
        return true;
    }();
    (void)installed;
}

void ProtobufLog::SetClock(std::function<double()> nowSeconds) {
    Shared& shared = State();
    {
        std::lock_guard lock(shared.mutex);
        shared.clock = nowSeconds ? std::move(nowSeconds) : std::function<double()>(&SteadySeconds);
    }
    // The open window's start was read from the old clock and cannot be compared with times from
    // the new one.
    shared.limiter.Reset();
}

}  // namespace Protocol

// Installed before main. The protocol libraries' link interface names this
// symbol as undefined, so every program that links one of them keeps this
// file (and its initialiser) even though nothing calls into it.
extern "C" const bool corva_protobuf_log_installed = [] {
    Protocol::ProtobufLog::Install();
    return true;
}();

#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "support/TestBackend.h"

// The seeded faults of corva-backend --faults: a schedule drawn from one
// seed, the same on every run, of what a real server and network do to a
// client (drops before or after an answer, late, doubled and lost answers,
// refused connects, restarts).
namespace CorvaBackend {

// Draws are made per ordinal from the seed alone (a hash of the seed, the
// ordinal and what is drawn), never from the clock or from what came
// before: request N meets the same fault on every run with that seed and
// rate, whatever the client's timing did to the requests before it.
//
// - Each request meets a fault with probability `rate`; its kind is one of
//   BackendFault's eight, each as likely. A pushed connection error carries
//   INTERNAL_ERROR or PING_TIMEOUT (the reasons a session ends with on a
//   healthy account); a delay is one of two bands, each as likely, just
//   past one of the client's time-outs: ShortDelayMinMs to +DelaySpreadMs
//   (past the session's 10 s) or LongDelayMinMs to +DelaySpreadMs (past a
//   request's 30 s); a restart refuses 0 to MaxRestartRefusals opens after it.
// - Each open is refused with probability `rate`.
//
// Every fault carried out is handed to the report as one line, numbered
// from 1 in the order they happen:
//   fault <n>: <kind>[ <detail>] at request <ordinal> <request message's full name>
//   fault <n>: refuse at open <ordinal>
// with details "INTERNAL_ERROR"/"PING_TIMEOUT" (error-*), "<ms> ms" (delay)
// and "refusing <k>" (restart). Stop ends the faults for the rest of the
// backend's life (ordinals still count).
//
// The backend calls it one call at a time (see IBackendFaultInjector); the
// report runs inside those calls, on the backend's threads.
class FaultSchedule final : public CorvaTest::IBackendFaultInjector {
public:
    static constexpr int ShortDelayMinMs = 11'000;
    static constexpr int LongDelayMinMs = 31'000;
    static constexpr int DelaySpreadMs = 3'000;
    static constexpr int MaxRestartRefusals = 2;
    // The kinds a request can meet, in draw order.
    static constexpr std::array<CorvaTest::BackendFault::Kind, 8> Kinds{
        CorvaTest::BackendFault::Kind::CloseBefore, CorvaTest::BackendFault::Kind::CloseAfter,
        CorvaTest::BackendFault::Kind::ErrorBefore, CorvaTest::BackendFault::Kind::ErrorAfter,
        CorvaTest::BackendFault::Kind::Delay,       CorvaTest::BackendFault::Kind::Twice,
        CorvaTest::BackendFault::Kind::Unanswered,  CorvaTest::BackendFault::Kind::Restart};

    // `rate`: 0 to 1.
    FaultSchedule(std::uint64_t seed, double rate, std::function<void(const std::string& line)> report);

    // What the schedule holds for request or open `ordinal` (pure).
    [[nodiscard]] CorvaTest::BackendFault RequestFaultAt(int ordinal) const;
    [[nodiscard]] bool OpenRefusedAt(int ordinal) const;

    [[nodiscard]] bool RefusesOpen(int openOrdinal) override;
    [[nodiscard]] CorvaTest::BackendFault ForRequest(int requestOrdinal, const std::string& requestFullName,
                                                     int connectionIndex) override;

    // No fault from now on. Any thread.
    void Stop();
    // Faults carried out so far. Any thread.
    [[nodiscard]] int Injected() const;

private:
    // A draw in [0, 1) for `ordinal` on `axis` ('r' requests, 'o' opens), the
    // `what`th value drawn for it.
    [[nodiscard]] double Draw(char axis, int ordinal, int what) const;
    void Report(const std::string& text);

    const std::uint64_t seed_;
    const double rate_;
    const std::function<void(const std::string&)> report_;
    mutable std::mutex mutex_;  // guards the two below
    bool stopped_ = false;
    int injected_ = 0;
};

}  // namespace CorvaBackend

/*
 * Decides from a seed and a rate which requests and opens go wrong, and reports the faults it
 * hands out. RefusesOpen and ForRequest check stopped_, then consult OpenRefusedAt and
 * RequestFaultAt, which hash their inputs through Draw and change no state. Only the stop flag and
 * the fault count change, both under the mutex.
 */
#include "FaultSchedule.h"

#include <utility>

namespace CorvaBackend {

namespace {

using CorvaTest::BackendFault;
namespace user = vorlink::user_proto;

// SplitMix64's finaliser: every input bit reaches every output bit.
std::uint64_t Mix(std::uint64_t value) {
    // The steps below map 0 to 0, so without this addition a zero would pass unmixed.
    value += 0x9E3779B97F4A7C15ull;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
    return value ^ (value >> 31);
}

int Pick(double draw, int count) {
    // With a count of 8, a draw of 0.5 gives 4; the clamp keeps rounding from ever giving 8.
    const int index = static_cast<int>(draw * count);
    return index < count ? index : count - 1;
}

}  // namespace

FaultSchedule::FaultSchedule(std::uint64_t seed, double rate, std::function<void(const std::string&)> report)
    : seed_(seed), rate_(rate), report_(std::move(report)) {}

double FaultSchedule::Draw(char axis, int ordinal, int what) const {
    // Mixing between inputs keeps their places distinct; a plain xor would give ordinal 1, value 2
    // the same draw as ordinal 2, value 1.
    std::uint64_t value = Mix(seed_);
    value = Mix(value ^ static_cast<std::uint64_t>(static_cast<unsigned char>(axis)));
    value = Mix(value ^ static_cast<std::uint64_t>(static_cast<std::uint32_t>(ordinal)));
    value = Mix(value ^ static_cast<std::uint64_t>(what));
    // The top 53 bits as a double in [0, 1).
    return static_cast<double>(value >> 11) * (1.0 / 9007199254740992.0);
}

BackendFault FaultSchedule::RequestFaultAt(int ordinal) const {
    BackendFault fault;
    // Draws lie in [0, 1), so rate 0 faults nothing and rate 1 everything.
    if (Draw('r', ordinal, 0) >= rate_) return fault;
    fault.kind = Kinds[static_cast<std::size_t>(Pick(Draw('r', ordinal, 1), static_cast<int>(Kinds.size())))];
    fault.reason = Pick(Draw('r', ordinal, 2), 2) == 0 ? user::ConnectionError::INTERNAL_ERROR
                                                       : user::ConnectionError::PING_TIMEOUT;
    const int band = Pick(Draw('r', ordinal, 5), 2) == 0 ? ShortDelayMinMs : LongDelayMinMs;
    // The + 1 makes the top inclusive: 11000 to 14000 ms, or 31000 to 34000.
    fault.delay = std::chrono::milliseconds(band + Pick(Draw('r', ordinal, 3), DelaySpreadMs + 1));
    fault.refuseOpens = Pick(Draw('r', ordinal, 4), MaxRestartRefusals + 1);
    return fault;
}

bool FaultSchedule::OpenRefusedAt(int ordinal) const { return Draw('o', ordinal, 0) < rate_; }

bool FaultSchedule::RefusesOpen(int openOrdinal) {
    {
        // Released before Report, which locks the same mutex and would otherwise deadlock.
        std::lock_guard lock(mutex_);
        if (stopped_) return false;
    }
    if (!OpenRefusedAt(openOrdinal)) return false;
    Report("refuse at open " + std::to_string(openOrdinal));
    return true;
}

BackendFault FaultSchedule::ForRequest(int requestOrdinal, const std::string& requestFullName, int) {
    {
        std::lock_guard lock(mutex_);
        if (stopped_) return {};
    }
    const BackendFault fault = RequestFaultAt(requestOrdinal);
    std::string detail;
    switch (fault.kind) {
        case BackendFault::Kind::None:
            // Returns before Report, so an unharmed request is not counted.
            return fault;
        case BackendFault::Kind::ErrorBefore:
        case BackendFault::Kind::ErrorAfter:
            detail = " " + user::ConnectionError::Reason_Name(fault.reason);
            break;
        case BackendFault::Kind::Delay:
            detail = " " + std::to_string(fault.delay.count()) + " ms";
            break;
        case BackendFault::Kind::Restart:
            detail = " refusing " + std::to_string(fault.refuseOpens);
            break;
        default:
            break;
    }
    Report(std::string(CorvaTest::BackendFaultName(fault.kind)) + detail + " at request " +
           std::to_string(requestOrdinal) + " " + requestFullName);
    return fault;
}

void FaultSchedule::Stop() {
    std::lock_guard lock(mutex_);
    // A call already past its check still reports its fault.
    stopped_ = true;
}

int FaultSchedule::Injected() const {
    std::lock_guard lock(mutex_);
    return injected_;
}

void FaultSchedule::Report(const std::string& text) {
    int number = 0;
    {
        std::lock_guard lock(mutex_);
        number = ++injected_;
    }
    // Called unlocked, so the callback may use Stop or Injected.
    if (report_) report_("fault " + std::to_string(number) + ": " + text);
}

}  // namespace CorvaBackend

#include "core/events/BaseEventDispatcher.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/log/Log.h"

namespace Orvex::Core::Internal {

namespace {

// The hash of the name's length and last 16 bytes.
std::size_t HashTypeName(const char* name) noexcept {
    const std::size_t length = std::strlen(name);
    std::uint64_t last[2] = {0, 0};
    const std::size_t tail = std::min<std::size_t>(length, sizeof last);
    std::memcpy(last, name + length - tail, tail);
    std::uint64_t hash = (length + 1) * 0x9E3779B97F4A7C15ULL;
    hash = (hash ^ last[0]) * 0xFF51AFD7ED558CCDULL;
    hash = (hash ^ last[1]) * 0xC4CEB9FE1A85EC53ULL;
    return static_cast<std::size_t>(hash ^ (hash >> 33));
}

// The names this thread hashed last, one per slot chosen by the name's
// address. The hash is a function of the name's text alone, so a slot that
// holds another name only costs a fresh hash.
struct HashedName {
    const char* name;
    std::size_t hash;
};
constexpr std::size_t HashedNameSlots = 32;
thread_local HashedName hashedNames[HashedNameSlots] = {};

}  // namespace

std::size_t TypeNameHash(const char* name) noexcept {
    const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(name));
    HashedName& slot = hashedNames[(address * 0x9E3779B97F4A7C15ULL) >> 59];
    if (slot.name != name) slot = {name, HashTypeName(name)};
    return slot.hash;
}

void LogSpecificSubscribeRefused() {
    Platform::Log::Info(
        "Unable to subscribe a subscriber for a specific event because it is subscribing all events!");
}

void LogSpecificUnsubscribeRefused() {
    Platform::Log::Warning(
        "Unable to unsubscribe a subscriber from a specific event because it is subscribing all events!");
}

void LogCallbackFailure(std::exception_ptr failure) { Platform::Log::Exception(std::move(failure)); }

}  // namespace Orvex::Core::Internal

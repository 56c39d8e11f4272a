#pragma once

#include <cstdint>

class InputKey;

namespace Corvalis::Match {

struct EndMatchMessage;

// What the peer relay reads of the match scene's driver and hands to it. The
// match driver implements it; tests install a small fake.
//
// Every call comes from the main thread, from the relay's message listeners
// and its frame update, never from inside a fixed step. Borrowed by the
// relay: whoever installs it (NetworkManager::SetMatchDriver) keeps it alive
// until it is replaced or cleared.
class IRelayMatchDriver {
public:
    virtual ~IRelayMatchDriver() = default;

    // The local player's side: 0 left (the default before the side is known),
    // 1 right.
    [[nodiscard]] virtual std::int32_t PlayerId() const = 0;
    // The match is being stepped.
    [[nodiscard]] virtual bool IsPlaying() const = 0;
    // The state history's newest frame; -1 while there is no history.
    [[nodiscard]] virtual std::int32_t LastKeyFrame() const = 0;
    // The oldest frame the state history still holds (max(0, LastKeyFrame -
    // its length)); meaningless while LastKeyFrame is -1.
    [[nodiscard]] virtual std::int32_t OldestHeldFrame() const = 0;
    // A peer's input key for the match's input mixer. Called only while the
    // history exists and only with a key the relay has checked: the other
    // player's id and a frame between OldestHeldFrame and LastKeyFrame plus
    // the relay's lead limit.
    virtual void AddInput(const InputKey& inputKey) = 0;
    // The left peer's match has ended: ends the local match. Called only on
    // the right-hand peer (PlayerId 1) while it is playing.
    virtual void ReceivedEndMatchMessage(const EndMatchMessage& message) = 0;
};

}  // namespace Corvalis::Match

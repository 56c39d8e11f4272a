#pragma once

#include <any>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "net/comm/CommTypes.h"

namespace google::protobuf {
class Message;
}

namespace Orvex::Net {

// The object a sender attaches to a request, which the receivers of the
// server's answer look up (empty: none).
using MessageContext = std::any;

// The caller contexts of one service connection: the context stored for each
// request id, and the id that each received message's envelope carried.
//
// Received messages are keyed by value (their class and their encoding, as
// Protocol::Equals compares them): two received messages of equal content
// share one entry, the later id replacing the earlier, and a message changed
// after it was received is no longer found.
//
// Bounds: contexts are the client's own and are kept for the life of the
// connection (an answer that arrives after a reconnect still finds its
// request's context). The received side is filled by the server, so it keeps
// the newest MaxReceivedEntries entries holding at most MaxReceivedKeyBytes of
// encodings, dropping the oldest; a receiver asks for a context within a frame
// or two of the message's arrival.
//
// Threads: every member is safe from any thread (the read thread remembers
// received ids, senders add contexts, receivers ask on the main thread).
class MessageContextStore {
public:
    static constexpr std::size_t MaxReceivedEntries = 1024;
    static constexpr std::size_t MaxReceivedKeyBytes = 8 * 1024 * 1024;

    // Stores `context` under `id`; an id of 0 names no request and stores nothing.
    void AddMessageContext(MessageId id, MessageContext context);
    // Remembers that `message` arrived with `id` (not 0).
    void RememberReceived(const google::protobuf::Message& message, MessageId id);
    // The id remembered for `message` (0: none).
    [[nodiscard]] MessageId ReceivedId(const google::protobuf::Message& message) const;
    // The context stored under the id remembered for `message`; empty when
    // either lookup finds nothing.
    [[nodiscard]] MessageContext GetContextForMessage(const google::protobuf::Message& message) const;

private:
    struct Key {
        std::type_index type;
        std::string encoding;
        bool operator==(const Key& other) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const noexcept;
    };
    struct Received {
        MessageId id;
        std::uint64_t sequence;
    };

    [[nodiscard]] static Key KeyOf(const google::protobuf::Message& message);
    void EvictLocked();

    mutable std::mutex contextsMutex_;
    std::unordered_map<MessageId, MessageContext> idToContextData_;

    mutable std::mutex receivedMutex_;  // guards the four fields below
    std::unordered_map<Key, Received, KeyHash> messageToId_;
    // Every entry of messageToId_ by its sequence, oldest first (the keys
    // live in messageToId_, whose elements never move).
    std::map<std::uint64_t, const Key*> receivedOrder_;
    std::size_t receivedKeyBytes_ = 0;
    std::uint64_t nextSequence_ = 0;
};

}  // namespace Orvex::Net

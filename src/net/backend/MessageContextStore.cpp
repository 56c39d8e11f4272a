/*
 * Links a received message to the context its request was sent with, in two steps: message to id,
 * then id to context. The first step uses a key made of the message's class and encoding, so an
 * equal message finds the entry even if it is another object. Received entries also have a
 * sequence number, by which the oldest are dropped; the two maps and the byte count must change
 * together under one lock.
 */
#include "net/backend/MessageContextStore.h"

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <google/protobuf/message.h>

#include <functional>
#include <typeinfo>

namespace Orvex::Net {

std::size_t MessageContextStore::KeyHash::operator()(const Key& key) const noexcept {
    // Mixing in the type separates classes with equal encodings, such as two empty messages; key
    // equality still decides.
    return std::hash<std::string>{}(key.encoding) ^ (key.type.hash_code() * 0x9E3779B97F4A7C15ULL);
}

// The encoding exactly as the fields hold it, deterministic (maps in key
// order): the bytes value equality compares.
MessageContextStore::Key MessageContextStore::KeyOf(const google::protobuf::Message& message) {
    Key key{typeid(message), std::string()};
    {
        // The inner scope matters: the coded stream gives back its unused buffer space when
        // destroyed, and only then does the string hold exactly the encoding.
        google::protobuf::io::StringOutputStream stream(&key.encoding);
        google::protobuf::io::CodedOutputStream coded(&stream);
        coded.SetSerializationDeterministic(true);
        message.SerializePartialToCodedStream(&coded);
    }
    return key;
}

void MessageContextStore::AddMessageContext(MessageId id, MessageContext context) {
    if (id == 0) return;
    std::lock_guard lock(contextsMutex_);
    idToContextData_.insert_or_assign(id, std::move(context));
}

void MessageContextStore::RememberReceived(const google::protobuf::Message& message, MessageId id) {
    if (id == 0) return;
    Key key = KeyOf(message);
    // Taken before the key is moved into the map. Encoding also happens before locking, which
    // keeps the lock short.
    const std::size_t keyBytes = key.encoding.size();
    std::lock_guard lock(receivedMutex_);
    const std::uint64_t sequence = nextSequence_++;
    auto [it, inserted] = messageToId_.try_emplace(std::move(key), Received{id, sequence});
    if (inserted) {
        receivedKeyBytes_ += keyBytes;
    } else {
        // An equal message is already known: its old place in the order goes and it becomes the
        // newest. With id 5 at sequence 0 and then id 9 at sequence 1, only 9 at 1 remains.
        receivedOrder_.erase(it->second.sequence);
        it->second = Received{id, sequence};
    }
    receivedOrder_.emplace(sequence, &it->first);
    EvictLocked();
}

// Drops the oldest entries while over a bound; the newest entry always stays.
void MessageContextStore::EvictLocked() {
    while (messageToId_.size() > 1 &&
           (messageToId_.size() > MaxReceivedEntries || receivedKeyBytes_ > MaxReceivedKeyBytes)) {
        auto oldest = receivedOrder_.begin();
        receivedKeyBytes_ -= oldest->second->encoding.size();
        // The order entry points at the key inside this map entry, so the map entry is found
        // through it first and erased last.
        auto entry = messageToId_.find(*oldest->second);
        receivedOrder_.erase(oldest);
        messageToId_.erase(entry);
    }
}

MessageId MessageContextStore::ReceivedId(const google::protobuf::Message& message) const {
    const Key key = KeyOf(message);
    std::lock_guard lock(receivedMutex_);
    auto it = messageToId_.find(key);
    return it == messageToId_.end() ? 0 : it->second.id;
}

MessageContext MessageContextStore::GetContextForMessage(const google::protobuf::Message& message) const {
    // The two locks are taken one after the other, never nested.
    const MessageId id = ReceivedId(message);
    if (id == 0) return {};
    std::lock_guard lock(contextsMutex_);
    auto it = idToContextData_.find(id);
    return it == idToContextData_.end() ? MessageContext() : it->second;
}

}  // namespace Orvex::Net

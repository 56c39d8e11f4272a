/*
 * Relays messages from one connection to another through a caller's translator. RegisterTranslator
 * checks its arguments, fills one shared Registration and hooks it to the source twice: to its
 * listeners for incoming messages and to its channel's sent event for outgoing ones. The incoming
 * side gathers one message per class under a mutex and translates the set once, while the outgoing
 * side translates each sent object alone and resends it under its original id. Both sides call the
 * same translator, so with several classes it must cope with a full set as well as a single
 * message.
 */
#include "net/translate/CommConverterDispatcher.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <string>

#include "platform/log/Log.h"

namespace Orvex::Net {

namespace {

// What one registration keeps while its listeners and its sent-message
// handler live. Those hold it; it holds the connections only weakly.
struct Registration {
    // Holds distinct classes only, because its size is the number of messages the incoming join
    // waits for. It is not changed once the relays are hooked up, so it is read without the mutex.
    std::vector<std::type_index> fromMessage;
    std::weak_ptr<NetworkComm> fromComm;
    std::weak_ptr<NetworkComm> toComm;
    TranslatorDelegate translatorDelegate;

    std::mutex mutex;  // guards the two fields below
    std::vector<std::pair<std::type_index, Object>> incomingMessages;
    bool incomingDone = false;

    // Kept here for the life of the channel's handler list, which holds this
    // registration: the relay ends with the channel.
    Platform::Subscription messageSent;
};

// Serialises the id moves of SendMessageWithSameId.
std::mutex& IdMoveMutex() {
    // One mutex serves the whole process, so relays between unrelated connections also wait for
    // each other here.
    static std::mutex mutex;
    return mutex;
}

void WarnNotConverted(const MessagesByType& messages) {
    std::string text = CouldNotConvertPrefix;
    bool first = true;
    // The prefix already ends in a newline, so the separator goes only between names: two classes
    // give two lines and no trailing newline.
    for (const auto& entry : messages.Entries()) {
        if (!first) text += "\n";
        text += Internal::TypeNameOf(entry.first);
        first = false;
    }
    Platform::Log::Warning(text);
}

bool ValidMessage(const Object& retMessage, const MessagesByType& messagesDic) {
    if (retMessage) return true;
    WarnNotConverted(messagesDic);
    return false;
}

void RelayIncomingMessage(const std::shared_ptr<Registration>& registration, std::type_index type,
                          const Object& message, MessageId messageId) {
    MessagesByType collected;
    {
        std::lock_guard lock(registration->mutex);
        // A message that arrives after the set was completed is ignored.
        if (registration->incomingDone) return;
        const bool known =
            std::any_of(registration->incomingMessages.begin(), registration->incomingMessages.end(),
                        [type](const auto& entry) { return entry.first == type; });
        // The first message of a class is kept and a repeat does not replace it. With classes A
        // and B listed, A followed by A leaves one entry and returns; B then makes two and
        // completes the set with B's id.
        if (!known) registration->incomingMessages.emplace_back(type, message);
        if (registration->incomingMessages.size() < registration->fromMessage.size()) return;
        collected = MessagesByType(std::move(registration->incomingMessages));
        // A moved-from vector has an unspecified content, so it is cleared explicitly. Setting the
        // flag under the same lock lets just one thread go on to translate.
        registration->incomingMessages.clear();
        registration->incomingDone = true;
    }
    // Runs outside the lock, so a slow translator, or one that causes further messages, does not
    // block or deadlock the other listeners.
    const Object translated = registration->translatorDelegate(collected);
    if (!ValidMessage(translated, collected)) return;
    // The target is looked up only now; if it has gone, the translated message is dropped without
    // a warning.
    if (auto toComm = registration->toComm.lock()) toComm->DispatchMessage(translated, messageId);
}

void RelayIncomingMessages(const std::shared_ptr<Registration>& registration, NetworkComm& fromComm) {
    std::weak_ptr<NetworkComm> weak = fromComm.weak_from_this();
    for (std::type_index type : registration->fromMessage) {
        // A once-listener: each class is listened to for one message.
        (void)MessagesListener(
            weak,
            [registration, type](const Object& message, MessageId messageId) {
                // The message is filed under the class this listener was registered for, which is
                // the key the translator looks it up by.
                RelayIncomingMessage(registration, type, message, messageId);
            },
            type)
            .Once()
            .Register();
    }
}

void RelayOutgoingMessage(const std::shared_ptr<Registration>& registration, const Object& sent) {
    if (std::find(registration->fromMessage.begin(), registration->fromMessage.end(), sent.Type()) ==
        registration->fromMessage.end()) {
        return;
    }
    auto fromComm = registration->fromComm.lock();
    auto toComm = registration->toComm.lock();
    if (!fromComm || !toComm) return;
    // This runs inside the source channel's sent event, so nothing may escape into the source's
    // send, including exceptions from the translator itself.
    try {
        const MessagesByType single({{sent.Type(), sent}});
        const Object translated = registration->translatorDelegate(single);
        if (!ValidMessage(translated, single)) return;
        (void)CommConverterDispatcher::SendMessageWithSameId(*fromComm, *toComm, sent, translated);
    } catch (...) {
        Platform::Log::Exception(std::current_exception());
    }
}

void RelayOutgoingMessages(const std::shared_ptr<Registration>& registration, NetworkComm& fromComm) {
    std::shared_ptr<IChannel> channel = fromComm.Channel();
    // The handler holds the registration, and the registration the
    // subscription, so both last exactly as long as the channel's handlers.
    registration->messageSent = channel->SubscribeMessageSent(
        [registration](IChannel&, const Object& sent) { RelayOutgoingMessage(registration, sent); });
}

}  // namespace

Object MessagesByType::Find(std::type_index type) const {
    for (const auto& entry : entries_) {
        if (entry.first == type) return entry.second;
    }
    return {};
}

void CommConverterDispatcher::RegisterTranslator(const std::vector<std::type_index>& fromMessage,
                                                 const std::shared_ptr<NetworkComm>& fromComm,
                                                 const std::shared_ptr<NetworkComm>& toComm,
                                                 TranslatorDelegate translatorDelegate) {
    // The checks come before anything is hooked up, so a rejected call leaves no listener or
    // subscription behind.
    if (fromMessage.empty()) throw Platform::ArgumentNullException("fromMessage");
    if (!fromComm) throw Platform::ArgumentNullException("fromComm");
    if (!toComm) throw Platform::ArgumentNullException("toComm");
    if (!translatorDelegate) throw Platform::ArgumentNullException("translatorDelegate");

    auto registration = std::make_shared<Registration>();
    for (std::type_index type : fromMessage) {
        // Duplicates must go: a list of A, A would wait for two entries while the incoming relay
        // keeps one per class, so the set would never be complete.
        if (std::find(registration->fromMessage.begin(), registration->fromMessage.end(), type) ==
            registration->fromMessage.end()) {
            registration->fromMessage.push_back(type);
        }
    }
    registration->fromComm = fromComm;
    registration->toComm = toComm;
    registration->translatorDelegate = std::move(translatorDelegate);
    // The registration is filled before this point because messages may reach its handlers as soon
    // as they are registered.
    RelayIncomingMessages(registration, *fromComm);
    RelayOutgoingMessages(registration, *fromComm);
}

std::shared_ptr<SendHandle> CommConverterDispatcher::SendMessageWithSameId(NetworkComm& fromComm,
                                                                           NetworkComm& toComm,
                                                                           const Object& originalMessage,
                                                                           const Object& convertedMessage) {
    // Read before the counter is touched, so a source that cannot tell ids leaves the target's
    // numbering unchanged.
    const MessageId id = fromComm.GetMessageId(originalMessage);
    std::shared_ptr<IMessageIdAssigner> assigner = toComm.MessageIdAssigner();
    if (!assigner) throw NotImplementedException();
    std::lock_guard lock(IdMoveMutex());
    const MessageId saved = assigner->GetNextMessageId();
    assigner->SetNextMessageId(id);
    std::shared_ptr<SendHandle> handle;
    try {
        handle = toComm.CreateSendOperation(convertedMessage).AssignIdToMessage().Send();
    } catch (...) {
        // The same rule as after a successful send, applied before the exception goes on, so a
        // failed send does not leave the counter set back.
        if (id < saved) assigner->SetNextMessageId(saved);
        throw;
    }
    // With the counter at 12 and an id of 7, the message goes out as 7 and the counter returns to
    // 12. With an id of 40 it is not restored, since going back to 12 would let numbering reach 40
    // a second time.
    if (id < saved) assigner->SetNextMessageId(saved);
    return handle;
}

}  // namespace Orvex::Net

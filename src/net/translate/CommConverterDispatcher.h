#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <typeindex>
#include <utility>
#include <vector>

#include "net/comm/CommErrors.h"
#include "net/comm/NetworkComm.h"
#include "net/transport/Object.h"
#include "platform/util/Exceptions.h"

namespace Orvex::Net {

// The messages a translator gets: one per class, in the order they came.
class MessagesByType {
public:
    MessagesByType() = default;
    explicit MessagesByType(std::vector<std::pair<std::type_index, Object>> entries)
        : entries_(std::move(entries)) {}

    // The message of `type`; absent when there is none.
    [[nodiscard]] Object Find(std::type_index type) const;
    [[nodiscard]] const std::vector<std::pair<std::type_index, Object>>& Entries() const noexcept {
        return entries_;
    }
    [[nodiscard]] std::size_t Size() const noexcept { return entries_.size(); }

private:
    std::vector<std::pair<std::type_index, Object>> entries_;
};

// Turns a set of source messages into one target message; absent when it
// cannot.
using TranslatorDelegate = std::function<Object(const MessagesByType& messages)>;

// The warning of a translation that gave nothing: this prefix, then the
// classes of the messages it was given, one per line.
inline constexpr const char* CouldNotConvertPrefix =
    "[CommConverterDispatcher] Could not convert message(s):\n";

// Bridges two message-level connections through a caller's translator, to
// put one service's protocol in front of another's. A registration keeps no
// connection alive and has no way to be removed.
//
// Incoming relay, a one-time join: one listener per listed class on
// `fromComm` (the connection's listener defaults: main thread, its default
// lifetime), each taking one message. Once a message of every class has come,
// they are translated together and the result is delivered to `toComm`'s
// listeners as if received there, with the id of the message that completed
// the set. After that, or after a translation that gave nothing (the
// CouldNotConvertPrefix warning), the registration relays nothing more
// inwards.
//
// Outgoing relay, for the life of `fromComm`'s current channel: every object
// that channel reports as written whose exact class is listed is translated
// alone and sent on `toComm` under the id `fromComm` reads from it
// (SendMessageWithSameId). The channel reports what it wrote, which on an
// envelope connection is the envelope, so list envelope classes there. A
// failure of the relay (a source connection that cannot tell ids, a target
// without an id counter, a send that throws) is logged and the source's send
// is not affected.
//
// Threads: the incoming relay runs where `fromComm`'s listeners run, the
// outgoing one on the thread that sent on `fromComm`. The id moves of
// SendMessageWithSameId are serialised between relays, but not against other
// sends on `toComm` that take ids at the same time.
class CommConverterDispatcher {
public:
    CommConverterDispatcher() = delete;

    // Missing arguments are ArgumentNullException naming them, checked in
    // this order: an empty `fromMessage` ("fromMessage"), "fromComm",
    // "toComm", "translatorDelegate".
    static void RegisterTranslator(const std::vector<std::type_index>& fromMessage,
                                   const std::shared_ptr<NetworkComm>& fromComm,
                                   const std::shared_ptr<NetworkComm>& toComm,
                                   TranslatorDelegate translatorDelegate);

    // One source class and one target class; the translator gives nothing
    // with an empty optional.
    template <class TFromMessage, class TToMessage>
    static void RegisterTranslator(
        const std::shared_ptr<NetworkComm>& fromComm, const std::shared_ptr<NetworkComm>& toComm,
        std::function<std::optional<TToMessage>(const TFromMessage&)> translatorDelegate) {
        if (!translatorDelegate) throw Platform::ArgumentNullException("translatorDelegate");
        RegisterTranslator(
            {typeid(TFromMessage)}, fromComm, toComm,
            [translatorDelegate = std::move(translatorDelegate)](const MessagesByType& messages) -> Object {
                std::optional<TToMessage> translated = translatorDelegate(
                    Internal::ConvertMessage<TFromMessage>(messages.Find(typeid(TFromMessage))));
                if (!translated) return {};
                return Object::Make(std::move(*translated));
            });
    }

    // Sends `convertedMessage` on `toComm` with the id `fromComm` reads from
    // `originalMessage`: toComm's next id is set to it for the send, and set
    // back afterwards when it was lower than before (numbering otherwise goes
    // on after it). NotImplementedException when `fromComm` cannot tell ids or
    // `toComm` has no id counter.
    static std::shared_ptr<SendHandle> SendMessageWithSameId(NetworkComm& fromComm, NetworkComm& toComm,
                                                             const Object& originalMessage,
                                                             const Object& convertedMessage);
};

}  // namespace Orvex::Net

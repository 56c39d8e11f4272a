/*
 * Turns messages into parcels and back by handing them to inner handlers chosen by a substring
 * search. Wrap searches with the message's namespace, Unwrap with the parcel's msg_type; both ask
 * for a parcel handler first and an envelope handler second. Request ids come from one atomic
 * counter and travel as decimal text.
 */
#include "net/coreservices/TesselMessageHandler.h"

#include <charconv>
#include <mutex>

#include "net/backend/VorlinkMessageHandler.h"
#include "net/coreservices/TesselNaming.h"

namespace Orvex::Tessel {

std::string NoMessageHandlerText(std::string_view searchText) {
    return "No 'MessageHandler' was found for '" + std::string(searchText) + "' namespace.";
}

void TesselMessageHandler::Add(std::string key, std::type_index kind, std::shared_ptr<void> handler) {
    // One exclusive lock spans the duplicate scan and the insertion, so two threads cannot both
    // add the same key.
    std::unique_lock lock(mutex_);
    for (const auto& entry : messageHandlers_) {
        if (entry->key == key) throw Net::Internal::DuplicateKeyError(key);
    }
    // Entries live on the heap, so growth of the vector moves only their owners and pointers
    // handed out by FirstMatch stay valid after its lock is gone.
    messageHandlers_.push_back(std::make_unique<Entry>(Entry{std::move(key), kind, std::move(handler)}));
}

const TesselMessageHandler::Entry* TesselMessageHandler::FirstMatch(std::string_view text) const {
    std::shared_lock lock(mutex_);
    for (const auto& entry : messageHandlers_) {
        // Registration order matters when keys overlap: with "a.b" added before "a.b.c", the text
        // "a.b.c" stops at "a.b".
        if (text.find(entry->key) != std::string_view::npos) return entry.get();
    }
    return nullptr;
}

std::shared_ptr<Parcel> TesselMessageHandler::Wrap(const Object& message) {
    const google::protobuf::Message* protocolMessage = message.AsMessage();
    if (protocolMessage == nullptr) {
        throw Platform::ArgumentException(Net::NotAProtocolMessagePrefix +
                                          Net::Internal::TypeNameOf(message.Type()));
    }
    const std::string searchText = TesselNaming::NamespaceText(*protocolMessage);
    if (auto parcelHandler = FindMessageHandler<ParcelHandler>(searchText))
        return parcelHandler->Wrap(message);
    auto envelopeHandler = FindMessageHandler<EnvelopeHandler>(searchText);
    if (!envelopeHandler) throw KeyNotFoundException(NoMessageHandlerText(searchText));

    std::shared_ptr<::Vorlink::UserProto::Envelope> envelope = envelopeHandler->Wrap(message);
    if (!envelope) return nullptr;
    auto parcel = std::make_shared<Parcel>();
    parcel->set_msg_type(TesselNaming::MsgType(*protocolMessage));
    // Without a client message the parcel still goes out, named but with encoded_msg unset.
    if (const auto& fromClient = envelope->FromClientMsg())
        parcel->set_encoded_msg(fromClient->SerializeAsString());
    return parcel;
}

Object TesselMessageHandler::Unwrap(const Parcel* parcel) {
    if (parcel == nullptr) return {};
    const std::string& searchText = parcel->msg_type();
    if (auto parcelHandler = FindMessageHandler<ParcelHandler>(searchText))
        return parcelHandler->Unwrap(parcel);
    auto envelopeHandler = FindMessageHandler<EnvelopeHandler>(searchText);
    if (!envelopeHandler) throw KeyNotFoundException(NoMessageHandlerText(searchText));

    auto fromServer = std::make_shared<::vorlink::user_proto::FromServer>();
    const std::string& bytes = parcel->encoded_msg();
    // Bytes that do not parse throw here, before the envelope handler sees anything.
    if (!fromServer->ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) {
        throw std::runtime_error("Invalid parcel: the user-service message of type '" + searchText +
                                 "' does not decode.");
    }
    ::Vorlink::UserProto::Envelope envelope;
    envelope.SetFromServerMsg(std::move(fromServer));
    return envelopeHandler->Unwrap(&envelope);
}

MessageId TesselMessageHandler::AssignIdToEnvelope(Parcel& parcel) {
    // fetch_add returns the value before the increment: a counter at 1 sends "1" and is left at 2,
    // so concurrent senders get different ids.
    const MessageId id = id_.fetch_add(1);
    parcel.set_client_request_id(std::to_string(id));
    return id;
}

MessageId TesselMessageHandler::GetMessageId(const Parcel* parcel) {
    return parcel == nullptr ? 0 : ParseRequestId(parcel->client_request_id());
}

MessageId TesselMessageHandler::ParseRequestId(std::string_view text) noexcept {
    MessageId id = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, id);
    // The whole text must be consumed: "12x" stops at the x and gives 0, not 12.
    if (text.empty() || error != std::errc() || stop != end) return 0;
    return id;
}

}  // namespace Orvex::Tessel

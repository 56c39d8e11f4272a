#pragma once

#include <atomic>
#include <memory>
#include <shared_mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "net/backend/IProtoMessageHandler.h"
#include "net/comm/CommErrors.h"
#include "protocol/user/Envelope.h"
#include "tessel_protobuf_comm.pb.h"

namespace Orvex::Tessel {

using Parcel = ::tessel::comm_proto::Parcel;
using MessageId = Net::MessageId;
using Net::Object;

// A key that a map does not hold: no inner handler for a message's namespace.
class KeyNotFoundException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "No 'MessageHandler' was found for '{text}' namespace."
[[nodiscard]] std::string NoMessageHandlerText(std::string_view searchText);

// The envelope handler of the core-services connection: every message travels
// alone in a Parcel named by its msg_type (TesselNaming), and the parcel is
// made and taken apart by an inner handler registered for the message's
// namespace, so a component protocol is added by registering a handler.
//
// Registry: keys in registration order, each with one inner handler of a
// kind: an IProtoMessageHandler<Parcel> (a core-services component, usually
// TesselProtoMessageHandler) or an IProtoMessageHandler of the user-service
// Envelope (user-service messages carried in parcels). Lookup takes the first
// key that occurs in the searched text (a case-sensitive substring test) and
// stops there: its handler is the answer when it is of the wanted kind, and
// nothing otherwise.
//
// Wrap: under the message's snake-case namespace, a parcel handler wraps it;
// failing that an envelope handler wraps it and its client union's encoding
// becomes a new parcel named by msg_type (the user-service context id stays
// unset: parcels carry their own ids). Failing both: KeyNotFoundException
// NoMessageHandlerText. Unwrap: the same search under the parcel's msg_type; an
// envelope handler gets a new envelope whose server union is parsed from the
// parcel's bytes.
//
// Ids: client_request_id holds the decimal text of the request id (ASCII
// digits, no sign, no leading zeros); the first request carries 1. Read back,
// text that is empty, holds anything but digits, or exceeds 2^64 - 1 gives 0.
//
// Threads: Wrap and AssignIdToEnvelope run on every sending thread, Unwrap and
// GetMessageId on the read thread. Registration belongs before the channel
// opens, but is safe at any time; the id counter is atomic.
class TesselMessageHandler final : public Net::IProtoMessageHandler<Parcel> {
public:
    using ParcelHandler = Net::IProtoMessageHandler<Parcel>;
    using EnvelopeHandler = Net::IProtoMessageHandler<::Vorlink::UserProto::Envelope>;

    TesselMessageHandler() = default;
    TesselMessageHandler(const TesselMessageHandler&) = delete;
    TesselMessageHandler& operator=(const TesselMessageHandler&) = delete;

    // Adds `vorlinkMessageHandler` under `vorlinkCommonProto`. A key already
    // present is the duplicate-key ArgumentException and the first
    // registration stays; a null handler is ArgumentNullException.
    template <class TMessage>
    void RegisterMessageHandler(std::string vorlinkCommonProto,
                                std::shared_ptr<Net::IProtoMessageHandler<TMessage>> vorlinkMessageHandler) {
        if (!vorlinkMessageHandler) throw Platform::ArgumentNullException("vorlinkMessageHandler");
        Add(std::move(vorlinkCommonProto), typeid(Net::IProtoMessageHandler<TMessage>),
            std::shared_ptr<void>(std::move(vorlinkMessageHandler)));
    }

    // The handler of the first key occurring in `fullyQualified` when it is a
    // T (a ParcelHandler or an EnvelopeHandler); null otherwise.
    template <class T>
    [[nodiscard]] std::shared_ptr<T> FindMessageHandler(std::string_view fullyQualified) const {
        const Entry* entry = FirstMatch(fullyQualified);
        if (entry == nullptr || entry->kind != std::type_index(typeid(T))) return nullptr;
        return std::static_pointer_cast<T>(entry->handler);
    }

    // A message that is not a protocol message is ArgumentException.
    [[nodiscard]] std::shared_ptr<Parcel> Wrap(const Object& message) override;
    [[nodiscard]] Object Unwrap(const Parcel* parcel) override;
    MessageId AssignIdToEnvelope(Parcel& parcel) override;
    [[nodiscard]] MessageId GetMessageId(const Parcel* parcel) override;
    void SetNextMessageId(MessageId id) override { id_.store(id); }
    [[nodiscard]] MessageId GetNextMessageId() override { return id_.load(); }

    // The reply id a client_request_id text gives (0 for none or bad text).
    [[nodiscard]] static MessageId ParseRequestId(std::string_view text) noexcept;

private:
    struct Entry {
        std::string key;
        std::type_index kind;
        std::shared_ptr<void> handler;
    };

    void Add(std::string key, std::type_index kind, std::shared_ptr<void> handler);
    // Entries are never removed or replaced, so the pointer stays valid.
    [[nodiscard]] const Entry* FirstMatch(std::string_view text) const;

    mutable std::shared_mutex mutex_;  // guards messageHandlers_
    std::vector<std::unique_ptr<Entry>> messageHandlers_;
    std::atomic<MessageId> id_{1};
};

}  // namespace Orvex::Tessel

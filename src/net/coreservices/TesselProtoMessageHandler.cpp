/*
 * Packs one protocol message into a parcel under its type name, and on the way back uses that name
 * to find the parser for the bytes. Registrations and lookups meet in one process-wide Registry,
 * whose lock is held for map access and not while a message is parsed. Handler objects hold no
 * state of their own.
 */
#include "net/coreservices/TesselProtoMessageHandler.h"

#include <google/protobuf/descriptor.h>

#include <mutex>
#include <shared_mutex>
#include <unordered_map>

#include "core/util/StringUtils.h"
#include "net/comm/CommErrors.h"
#include "platform/log/Log.h"
#include "tessel_configuration.pb.h"
#include "tessel_ostrel.pb.h"
#include "tessel_plinth.pb.h"
#include "tessel_rtt.pb.h"
#include "tessel_user_auth.pb.h"
#include "tessel_user_kv.pb.h"

namespace Orvex::Tessel {

namespace {

using ParseFunction = TesselProtoMessageHandler::ParseFunction;

// The first two maps hold the registrations; parsers is derived from them and keyed by the text as
// received, before any conversion. It can therefore be emptied at any time at no cost but a new
// lookup.
struct Registry {
    std::shared_mutex mutex;  // guards the three maps
    std::unordered_map<std::string, ParseFunction> byQualifiedName;
    std::unordered_map<std::string, ParseFunction> byShortName;  // the latest registration of the name
    // Resolved msg_type texts (hits only), at most MaxCachedParsers.
    std::unordered_map<std::string, ParseFunction> parsers;

    Registry() {
        // The messages of the component protocols that travel in parcels of
        // their own; the TesselComponentProtocol holders are left out, as
        // nothing sends them.
        AddAll<::tessel::rtt_proto::Ping, ::tessel::rtt_proto::Pong>();
        AddAll<::tessel::ostrel_proto::SessionInfo>();
        AddAll<::tessel::configuration_proto::ConfigInfo>();
        AddAll<::tessel::plinth_proto::PlinthInfo>();
        namespace kv = ::tessel::user::kv_proto;
        AddAll<kv::GetUserDataRequest, kv::GetUserDataResponse, kv::UpdateOwnUserDataRequest,
               kv::UpdateOwnUserDataResponse, kv::OwnUserDataUpdate, kv::UserData, kv::NamespacedKeyValues,
               kv::KeyValue>();
        namespace auth = ::tessel::user::auth_proto;
        AddAll<auth::PrimaryLoginRequest, auth::PrimaryLoginResponse, auth::SecondaryLoginRequest,
               auth::SecondaryLoginResponse, auth::TesselAuthIntent, auth::TesselAuthSuccess,
               auth::FacebookAuthIntent, auth::FacebookAuthSuccess, auth::AppleAuthIntent,
               auth::AppleAuthSuccess, auth::LinkConflictData>();
    }

    template <class... T>
    void AddAll() {
        (Add(*T::descriptor(), TesselProtoMessageHandler::ParserOf<T>()), ...);
    }

    // The caller holds the lock (or is the constructor).
    void Add(const google::protobuf::Descriptor& descriptor, ParseFunction parse) {
        // The function is copied into the first map and moved into the second, so the move must
        // stay last. Types that share a simple name keep separate qualified entries, but the later
        // one takes over the short name.
        byQualifiedName[TesselNaming::QualifiedClassName(descriptor)] = parse;
        byShortName[descriptor.name()] = std::move(parse);
        // A new registration may change what a cached name resolves to.
        parsers.clear();
    }
};

// The static is built on the first call, and the language lets one thread do so while others wait,
// which is why the constructor fills the maps without the lock.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

// The namespace-case form of a received name; a name the conversion refuses
// (an empty part or piece) is looked up as it is, and finds nothing.
std::string ConvertedName(std::string_view msgType) {
    try {
        return Core::StringUtils::ToNamespaceCase(msgType);
    } catch (const Platform::ArgumentException&) {
        return std::string(msgType);
    }
}

}  // namespace

void TesselProtoMessageHandler::RegisterParser(const google::protobuf::Descriptor& descriptor,
                                               ParseFunction parse) {
    Registry& registry = TheRegistry();
    std::unique_lock lock(registry.mutex);
    registry.Add(descriptor, std::move(parse));
}

// The name passed in by ParserOf is the schema's full name, so a nested type appears here with its
// outer message, though its msg_type leaves that out.
std::string TesselProtoMessageHandler::UndecodableText(const std::string& fullName) {
    return "Invalid parcel: the message of type '" + fullName + "' does not decode.";
}

TesselProtoMessageHandler::ParseFunction TesselProtoMessageHandler::FindParser(std::string_view msgType) {
    Registry& registry = TheRegistry();
    const std::string key(msgType);
    {
        // Names already resolved need only the shared lock, so connections do not hold each other
        // up. The function is returned as a copy made under the lock, and stays valid if a
        // registration then clears the cache.
        std::shared_lock lock(registry.mutex);
        if (auto cached = registry.parsers.find(key); cached != registry.parsers.end()) return cached->second;
    }
    const std::string converted = ConvertedName(msgType);
    ParseFunction parse;
    {
        // Exclusive, because the lookup may add to the cache. The shared lock was released in
        // between, so another thread may have registered a type or cached this name: the maps are
        // searched afresh, and emplace leaves an existing entry alone.
        std::unique_lock lock(registry.mutex);
        if (auto found = registry.byQualifiedName.find(converted); found != registry.byQualifiedName.end()) {
            parse = found->second;
        } else if (converted.find('.') == std::string::npos) {
            // Reached only by a name without a full stop: "Ping" can match by simple name, but
            // "Tessel.Other.Ping" does not fall back to "Ping".
            if (auto shortFound = registry.byShortName.find(converted);
                shortFound != registry.byShortName.end()) {
                parse = shortFound->second;
            }
        }
        // Only hits are stored. With 1023 entries one more is added; at 1024 the parser is still
        // returned, just not kept.
        if (parse && registry.parsers.size() < MaxCachedParsers) registry.parsers.emplace(key, parse);
    }
    // Runs after the lock is released, so logging does not hold up other lookups. The log shows
    // the converted name, the exception the received one.
    if (!parse) {
        Platform::Log::Info(FailedToFindTypePrefix + converted);
        throw UnknownMessageTypeException("Invalid parcel: no message type is registered for '" + key + "'.");
    }
    return parse;
}

std::shared_ptr<Parcel> TesselProtoMessageHandler::Wrap(const Net::Object& message) {
    const google::protobuf::Message* protocolMessage = message.AsMessage();
    if (protocolMessage == nullptr) {
        throw Net::InvalidCastException(message.Type(), typeid(google::protobuf::Message));
    }
    auto parcel = std::make_shared<Parcel>();
    parcel->set_msg_type(TesselNaming::MsgType(*protocolMessage));
    parcel->set_encoded_msg(protocolMessage->SerializeAsString());
    return parcel;
}

Net::Object TesselProtoMessageHandler::Unwrap(const Parcel* parcel) {
    // A null parcel gives an empty object without a lookup, so it neither logs nor throws.
    if (parcel == nullptr) return {};
    ParseFunction parse = FindParser(parcel->msg_type());
    return parse(parcel->encoded_msg());
}

void TesselProtoMessageHandler::SetNextMessageId(Net::MessageId) { throw Net::NotImplementedException(); }

Net::MessageId TesselProtoMessageHandler::GetNextMessageId() { throw Net::NotImplementedException(); }

}  // namespace Orvex::Tessel

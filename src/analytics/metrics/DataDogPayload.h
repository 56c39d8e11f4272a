#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/util/Json.h"
#include "platform/util/Exceptions.h"

// The metrics intake's payload: small records, each written as one JSON
// object whose members come in a fixed order. A member marked "only when
// present" is left out when it holds nothing; every other member is always
// written (a missing text as null).
namespace Orvex::Datadog {

// One metric tag: {"tagName": name, "tagVal": value}; a tag without a value
// is written with "tagVal": null.
class DataDogTag {
public:
    DataDogTag(std::string tagName, std::optional<std::string> tagValue)
        : tagName(std::move(tagName)), tagValue(std::move(tagValue)) {}

    [[nodiscard]] Core::Json::Value ToJsonValue() const;

    std::string tagName;
    std::optional<std::string> tagValue;

    friend bool operator==(const DataDogTag&, const DataDogTag&) = default;
};

// {"UID"?, "appId", "environment", "platform", "appVersion", "extraTags"}.
// A user id that is empty or only white space is stored as nothing, and
// "UID" is then left out.
class PayloadHeader {
public:
    PayloadHeader(std::optional<std::string> uid, std::string appId, std::string environment,
                  std::string platform, std::string appVersion, std::vector<DataDogTag> extraTags);

    [[nodiscard]] Core::Json::Value ToJsonValue() const;

    std::optional<std::string> uid;
    std::string appId;
    std::string environment;
    std::string platform;
    std::string appVersion;
    std::vector<DataDogTag> extraTags;
};

// {"value", "tags"?, "sample_rate"}: "tags" only when there is at least one
// tag; "sample_rate" as a single-precision number (1 for 1.0, 0.25, 1E-05).
class PayloadEventInstance {
public:
    PayloadEventInstance(std::int32_t value, std::vector<DataDogTag> tags, float sampleRate)
        : value(value), tags(std::move(tags)), sampleRate(sampleRate) {}

    [[nodiscard]] Core::Json::Value ToJsonValue() const;

    std::int32_t value;
    std::vector<DataDogTag> tags;
    float sampleRate;
};

// {"name", "type", "instances"}.
class PayloadEvent {
public:
    PayloadEvent(std::string type, std::string name, std::vector<PayloadEventInstance> instances)
        : name(std::move(name)), type(std::move(type)), instances(std::move(instances)) {}

    [[nodiscard]] Core::Json::Value ToJsonValue() const;

    std::string name;
    std::string type;
    std::vector<PayloadEventInstance> instances;
};

// {"global": header, "events": [event...]}: the body of one post.
class PayloadMessage {
public:
    PayloadMessage(PayloadHeader global, std::vector<PayloadEvent> events)
        : global(std::move(global)), events(std::move(events)) {}

    [[nodiscard]] Core::Json::Value ToJsonValue() const;

    PayloadHeader global;
    std::vector<PayloadEvent> events;
};

// A record that could not be written; the writer's own failure is nested in
// it (std::rethrow_if_nested).
class SerializationException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class JsonUtility {
public:
    JsonUtility() = delete;

    static constexpr const char* NullObjectMessage = "Argument 'obj' can't be null";
    static constexpr const char* SerializationFailedMessage = "Could not serialize object";

    // The record as compact JSON text (the project's JSON writer: fixed
    // escaping, every character outside printable ASCII as \u, floats by
    // their shortest round-trip text). Null throws Platform::ArgumentException
    // NullObjectMessage; a failure of the writer throws SerializationException
    // SerializationFailedMessage with that failure nested. Any thread.
    template <class Record>
    [[nodiscard]] static std::string ToJson(const Record* obj) {
        if (obj == nullptr) throw Platform::ArgumentException(NullObjectMessage);
        return Write([obj] { return obj->ToJsonValue(); });
    }

private:
    template <class Build>
    static std::string Write(Build build) {
        try {
            return Core::Json::Serialize(build());
        } catch (...) {
            std::throw_with_nested(SerializationException(SerializationFailedMessage));
        }
    }
};

}  // namespace Orvex::Datadog

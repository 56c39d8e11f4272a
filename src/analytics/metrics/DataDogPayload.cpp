/*
 * Turns the metric records into a JSON value tree from the top down: the message converts its
 * header and events, an event its instances, an instance its tags. No text is written here;
 * JsonUtility::ToJson serializes the finished tree. Each conversion is const and builds new
 * values, so a record can be converted again.
 */
#include "analytics/metrics/DataDogPayload.h"

#include <algorithm>
#include <cctype>

namespace Orvex::Datadog {

namespace {

using Core::Json::Map;
using Core::Json::Value;

// Needs a const ToJsonValue() on Record; an empty vector gives an empty list, not null.
template <class Record>
Value::List ListOf(const std::vector<Record>& records) {
    Value::List list;
    list.reserve(records.size());
    for (const Record& record : records) list.push_back(record.ToJsonValue());
    return list;
}

Value TextOrNull(const std::optional<std::string>& text) { return text ? Value(*text) : Value(); }

bool IsBlank(const std::string& text) {
    // True for an empty text too. The cast is needed because std::isspace is undefined for a
    // negative char, such as a UTF-8 byte where char is signed.
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

}  // namespace

Value DataDogTag::ToJsonValue() const {
    Map map;
    map.Set("tagName", tagName);
    map.Set("tagVal", TextOrNull(tagValue));
    return map;
}

// A uid that passes the blank test is kept untrimmed, so " a " stays " a ".
PayloadHeader::PayloadHeader(std::optional<std::string> uid, std::string appId, std::string environment,
                             std::string platform, std::string appVersion, std::vector<DataDogTag> extraTags)
    : uid(uid && !IsBlank(*uid) ? std::move(uid) : std::nullopt),
      appId(std::move(appId)),
      environment(std::move(environment)),
      platform(std::move(platform)),
      appVersion(std::move(appVersion)),
      extraTags(std::move(extraTags)) {}

Value PayloadHeader::ToJsonValue() const {
    Map map;
    if (uid) map.Set("UID", *uid);
    map.Set("appId", appId);
    map.Set("environment", environment);
    map.Set("platform", platform);
    map.Set("appVersion", appVersion);
    // Written even when empty, unlike an instance's tags.
    map.Set("extraTags", ListOf(extraTags));
    return map;
}

Value PayloadEventInstance::ToJsonValue() const {
    Map map;
    map.Set("value", value);
    if (!tags.empty()) map.Set("tags", ListOf(tags));
    map.Set("sample_rate", sampleRate);
    return map;
}

Value PayloadEvent::ToJsonValue() const {
    Map map;
    map.Set("name", name);
    map.Set("type", type);
    map.Set("instances", ListOf(instances));
    return map;
}

Value PayloadMessage::ToJsonValue() const {
    Map map;
    map.Set("global", global.ToJsonValue());
    map.Set("events", ListOf(events));
    return map;
}

}  // namespace Orvex::Datadog

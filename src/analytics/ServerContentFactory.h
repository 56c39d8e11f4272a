#pragma once

#include <memory>
#include <string_view>

#include "core/util/Json.h"

namespace Orvex::Ostrel {

class OstrelLogger;
class ServerContent;
class UserProperty;

// Turns the content objects of an answer or of the store's file into
// contents: {"type":"user_property","name":...,"value":...} and the older
// {"type":"cms","model":...,"segment":...} (model as the name, segment as the
// value). Malformed objects give nothing and are logged (without their text
// when they belong to a user: the log names the content type only). Any thread.
class ServerContentFactory {
public:
    ServerContentFactory() = delete;

    [[nodiscard]] static std::shared_ptr<ServerContent> FromDictionary(const Core::Json::Map& dictionary,
                                                                       const OstrelLogger& logger);
    [[nodiscard]] static std::shared_ptr<UserProperty> FromDictionaryToUserProperty(
        const Core::Json::Map& dictionary, const OstrelLogger& logger);
    [[nodiscard]] static std::shared_ptr<UserProperty> FromCMSDictionaryToUserProperty(
        const Core::Json::Map& dictionary, const OstrelLogger& logger);

    // True and the value when `key` is present and holds a T; false and T{}
    // otherwise. T is one of Core::Json::Value's kinds.
    template <class T>
    [[nodiscard]] static bool ValueFromDictionary(const Core::Json::Map& dictionary, std::string_view key,
                                                  T& value) {
        const Core::Json::Value* found = dictionary.Find(key);
        if (found != nullptr) {
            if (const T* typed = found->TryGet<T>()) {
                value = *typed;
                return true;
            }
        }
        value = T{};
        return false;
    }
};

}  // namespace Orvex::Ostrel

#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "accounts/Credential.h"
#include "accounts/MessagePackFormatter.h"
#include "core/persistence/UserData.h"

namespace Orvex::Social {

// The stored types whose formatters the accounts code supplies, with their
// index in the table. Collections and records are optional: nil stands for none.
struct StoredFormatTypes {
    using ByteArray = std::vector<std::uint8_t>;
    using ScopeSet = std::optional<AppleSignIn::AuthorizationScopeSet>;        // 0
    using UInt32List = std::optional<std::vector<std::uint32_t>>;              // 1
    using BooleanList = std::optional<std::vector<bool>>;                      // 2
    using TextDictionary = std::optional<std::map<std::string, std::string>>;  // 3
    using BytesDictionary = std::optional<std::map<std::string, ByteArray>>;   // 4
    // The dictionary seen through its interface: hashed, unordered.
    using BytesDictionaryInterface = std::optional<std::unordered_map<std::string, ByteArray>>;  // 5
    using Scope = AppleSignIn::AuthorizationScope;                        // 6: AuthorizationScopeFormatter
    using CredentialRecord = std::optional<AppleSignIn::CredentialData>;  // 7: CredentialDataFormatter
    using UserRecord = User::UserRecord;                                  // 8: UserDataFormatter
};

// The table of the formatters above: exactly these types, a new formatter on
// each request, none for any other type.
class GeneratedResolverGetFormatterHelper {
public:
    // The type's index in the table, or none.
    [[nodiscard]] static std::optional<int> IndexOf(const std::type_info& type);
    [[nodiscard]] static std::unique_ptr<IMessagePackFormatter> GetFormatter(const std::type_info& type);

    template <class T>
    [[nodiscard]] static std::unique_ptr<MessagePackFormatter<T>> GetFormatter() {
        std::unique_ptr<IMessagePackFormatter> formatter = GetFormatter(typeid(T));
        return std::unique_ptr<MessagePackFormatter<T>>(
            static_cast<MessagePackFormatter<T>*>(formatter.release()));
    }
};

// The resolver over that table.
class GeneratedResolver final : public IFormatterResolver {
public:
    [[nodiscard]] std::unique_ptr<IMessagePackFormatter> GetFormatter(
        const std::type_info& type) const override {
        return GeneratedResolverGetFormatterHelper::GetFormatter(type);
    }
};

}  // namespace Orvex::Social

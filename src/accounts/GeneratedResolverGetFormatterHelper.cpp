#include "accounts/GeneratedResolverGetFormatterHelper.h"

#include <array>
#include <typeindex>

#include "accounts/AuthorizationScopeFormatter.h"
#include "accounts/CredentialDataFormatter.h"
#include "accounts/UserDataFormatter.h"

namespace Orvex::Social {

namespace {

using Types = StoredFormatTypes;

struct Row {
    const std::type_info& type;
    int index;
    std::unique_ptr<IMessagePackFormatter> (*make)();
};

template <class Formatter>
std::unique_ptr<IMessagePackFormatter> Make() {
    return std::make_unique<ResolvedFormatter<Formatter>>();
}

template <class Formatter>
Row FormatterRow(int index) {
    return Row{typeid(typename Formatter::ValueType), index, &Make<Formatter>};
}

const std::array<Row, 9>& Table() {
    static const std::array<Row, 9> rows{
        FormatterRow<CodecFormatter<Types::ScopeSet>>(0),
        FormatterRow<CodecFormatter<Types::UInt32List>>(1),
        FormatterRow<CodecFormatter<Types::BooleanList>>(2),
        FormatterRow<CodecFormatter<Types::TextDictionary>>(3),
        FormatterRow<CodecFormatter<Types::BytesDictionary>>(4),
        FormatterRow<CodecFormatter<Types::BytesDictionaryInterface>>(5),
        FormatterRow<AppleSignIn::AuthorizationScopeFormatter>(6),
        FormatterRow<AppleSignIn::CredentialDataFormatter>(7),
        FormatterRow<UserDataFormatter>(8),
    };
    return rows;
}

const Row* Find(const std::type_info& type) {
    for (const Row& row : Table()) {
        if (row.type == type) return &row;
    }
    return nullptr;
}

}  // namespace

std::optional<int> GeneratedResolverGetFormatterHelper::IndexOf(const std::type_info& type) {
    const Row* row = Find(type);
    if (row == nullptr) return std::nullopt;
    return row->index;
}

std::unique_ptr<IMessagePackFormatter> GeneratedResolverGetFormatterHelper::GetFormatter(
    const std::type_info& type) {
    const Row* row = Find(type);
    if (row == nullptr) return nullptr;
    return row->make();
}

}  // namespace Orvex::Social

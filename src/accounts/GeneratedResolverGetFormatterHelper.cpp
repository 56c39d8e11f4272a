#include "accounts/GeneratedResolverGetFormatterHelper.h"

#include <array>
#include <typeindex>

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
    return std::make_unique<Formatter>();
}

template <class T>
constexpr Row CodecRow(int index) {
    return Row{typeid(T), index, &Make<CodecFormatter<T>>};
}

const std::array<Row, 6>& Table() {
    static const std::array<Row, 6> rows{
        CodecRow<Types::UInt32List>(1),
        CodecRow<Types::BooleanList>(2),
        CodecRow<Types::TextDictionary>(3),
        CodecRow<Types::BytesDictionary>(4),
        CodecRow<Types::BytesDictionaryInterface>(5),
        Row{typeid(User::UserRecord), 8, &Make<UserDataFormatter>},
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

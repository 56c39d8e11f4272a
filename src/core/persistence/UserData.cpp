#include "core/persistence/UserData.h"

#include <algorithm>

namespace Orvex::Persistence {

using User::UserData;

void PersistenceCodec<UserData>::Pack(msgpack::packer<msgpack::sbuffer>& packer, const UserData& record) {
    packer.pack_array(static_cast<std::uint32_t>(UserData::StoredFieldCount));
    for (auto field : UserData::StoredFields) {
        const std::optional<std::string>& text = record.*field;
        if (text) {
            packer.pack(*text);
        } else {
            packer.pack_nil();
        }
    }
}

UserData PersistenceCodec<UserData>::Unpack(const msgpack::object& object) {
    if (object.type != msgpack::type::ARRAY) throw msgpack::type_error();
    UserData record;
    const std::size_t count = std::min<std::size_t>(object.via.array.size, UserData::StoredFieldCount);
    for (std::size_t i = 0; i < count; ++i) {
        const msgpack::object& element = object.via.array.ptr[i];
        if (element.type == msgpack::type::NIL) continue;
        if (element.type != msgpack::type::STR) throw msgpack::type_error();
        record.*UserData::StoredFields[i] = std::string(element.via.str.ptr, element.via.str.size);
    }
    return record;
}

}  // namespace Orvex::Persistence

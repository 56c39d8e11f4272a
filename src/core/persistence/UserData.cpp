#include "core/persistence/UserData.h"

#include <algorithm>

namespace msgpack {
MSGPACK_API_VERSION_NAMESPACE(MSGPACK_DEFAULT_API_NS) {
namespace adaptor {

const msgpack::object& convert<Orvex::User::UserData>::operator()(const msgpack::object& object,
                                                                  Orvex::User::UserData& record) const {
    if (object.type != msgpack::type::ARRAY) throw msgpack::type_error();
    Orvex::User::UserData read;
    const std::size_t count = std::min<std::size_t>(object.via.array.size, Orvex::User::UserData::StoredFieldCount);
    for (std::size_t i = 0; i < count; ++i) {
        const msgpack::object& element = object.via.array.ptr[i];
        if (element.type == msgpack::type::NIL) continue;
        if (element.type != msgpack::type::STR) throw msgpack::type_error();
        read.*Orvex::User::UserData::StoredFields[i] = std::string(element.via.str.ptr, element.via.str.size);
    }
    record = std::move(read);
    return object;
}

}  // namespace adaptor
}  // MSGPACK_API_VERSION_NAMESPACE(MSGPACK_DEFAULT_API_NS)
}  // namespace msgpack

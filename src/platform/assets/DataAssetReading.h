#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "platform/graphics/Color.h"

// What data assets' ReadData share when they read their members.
namespace Platform::Assets {

// Reads the member `name` into `out` when it is there; a member of another
// kind throws nlohmann::json::type_error (the registry logs the item).
template <class T>
void ReadMember(const nlohmann::json& data, const char* name, T& out) {
    if (auto it = data.find(name); it != data.end()) out = it->get<T>();
}

// A colour written [r, g, b] or [r, g, b, a] (alpha 1 when left out);
// std::invalid_argument naming `what` for anything else.
inline Graphics::Color ReadColor(const nlohmann::json& value, const std::string& what = "a colour") {
    if (!value.is_array() || value.size() < 3 || value.size() > 4) {
        throw std::invalid_argument(what + " is not [r, g, b] or [r, g, b, a]");
    }
    return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
            value.size() == 4 ? value[3].get<float>() : 1.0F};
}

}  // namespace Platform::Assets

#pragma once

#include <string>

#include "platform/util/Exceptions.h"

namespace Corvalis::Characters {

// The installed service, or InvalidOperationException "The characters' <name>
// service is not installed." when none is.
template <class T>
T& RequiredService(T* service, const char* name) {
    if (service == nullptr) {
        throw Platform::InvalidOperationException(std::string("The characters' ") + name +
                                                  " service is not installed.");
    }
    return *service;
}

}  // namespace Corvalis::Characters

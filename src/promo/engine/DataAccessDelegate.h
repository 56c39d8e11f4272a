#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "promo/engine/DataAccessValue.h"

namespace Orvex::PromoSystem {

// A data-access function: the node's parameters in, the value to test out.
using DataAccessWrapperMethod =
    std::function<DataAccessValue(const std::vector<DataAccessValue>& parameters)>;

// The data-access hook: the numbered functions whose values select branches
// of data-access trees. The base registers:
//   40 "ClientVersionMajor", 50 "ClientVersionMinor", 60 "ClientVersionPatch":
//      the first, second and third dot-separated part of the application
//      version, as text (none, logged, when the version has fewer parts);
//   100 "Platform": "OSX", "Windows", "iOS" or "Android" for those platforms,
//      the platform's own name (DeviceInfo::GetPlatformName) otherwise;
//   210 "RandomInt": a uniform 32-bit integer between the first and the second
//      parameter, both included, from the engine's random source.
// The game's hook overrides Register, calls the base and adds its own ids.
// Main thread only.
class DataAccessDelegate {
public:
    DataAccessDelegate() = default;
    virtual ~DataAccessDelegate() = default;
    DataAccessDelegate(const DataAccessDelegate&) = delete;
    DataAccessDelegate& operator=(const DataAccessDelegate&) = delete;

    // Calls the function registered under the id; an id without one gives
    // none. A function that throws is logged and gives none. The first call
    // registers the functions (Register).
    [[nodiscard]] DataAccessValue Execute(std::int32_t methodId,
                                          const std::vector<DataAccessValue>& parameters);

    // Adds the function under the id; the name is descriptive only. An id
    // registered twice is refused with an error log (the first stays) and
    // false.
    bool RegisterMethod(std::int32_t id, DataAccessWrapperMethod function, std::string name);

    // Runs Register once; Execute does it on first use.
    void EnsureRegistered();

protected:
    virtual void Register();

private:
    struct Method {
        DataAccessWrapperMethod function;
        std::string name;
    };
    std::map<std::int32_t, Method> Methods;
    bool registered_ = false;
};

}  // namespace Orvex::PromoSystem

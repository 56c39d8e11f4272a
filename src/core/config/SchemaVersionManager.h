#pragma once

#include "core/config/Version.h"

namespace Orvex::Configuration {

// Which schema generator versions the loader can read.
class SchemaVersionManager {
public:
    static constexpr Version MinimumCompatibleGeneratorVersion{0, 4, 0};
    static constexpr Version MaxCompatibleGeneratorVersion{2, 0, 0};

    // Minimum <= version < maximum.
    [[nodiscard]] static constexpr bool IsCompatibleVersion(const Version& versionToCompare) noexcept {
        return MinimumCompatibleGeneratorVersion <= versionToCompare &&
               versionToCompare < MaxCompatibleGeneratorVersion;
    }
};

}  // namespace Orvex::Configuration

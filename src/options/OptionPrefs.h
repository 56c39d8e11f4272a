#pragma once

#include <string>

#include "options/OptionValue.h"

namespace Corvalis::DevTools {

// How a tuning value is kept in the player preferences: a switch as the
// integer 1 (on) or 0 (off), read back as on only when the stored integer is 1;
// a whole number as an integer; a float as a float; a text as a text. Main thread.
class OptionPrefs {
public:
    OptionPrefs() = delete;

    // The value under `key`, of the kind of `defaultValue`; `defaultValue` when
    // the key is absent.
    [[nodiscard]] static OptionValue Read(const std::string& key, const OptionValue& defaultValue);
    // Writes the value under `key`; does not flush.
    static void Write(const std::string& key, const OptionValue& value);
};

}  // namespace Corvalis::DevTools

#pragma once

#include <string>

namespace Orvex::PromoSystem {

// The texts view components share, through the installed localization hook
// (texts pass through unchanged while none is installed).

// `text` localized when `localize` is set, else as it is.
[[nodiscard]] std::string LocalizedIf(const std::string& text, bool localize);
// `textTemplate` with `text` in place of its {0}.
[[nodiscard]] std::string PlaceIntoTemplate(const std::string& textTemplate, const std::string& text);

}  // namespace Orvex::PromoSystem

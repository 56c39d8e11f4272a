#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Platform {
class Image;
class TextComponentBase;
}  // namespace Platform

namespace Corvalis::UI {

class CorvaTierCardData;

// The rules text on a tier card's back: the localized common rules, in list
// order, one blank line between neighbours.
class CorvaTierCardRulesPanel final : public Platform::Component {
public:
    static constexpr const char* RulesSeparator = "<br><br>";

    // Set in the card template.
    Platform::Handle<Platform::Image> background;
    Platform::Handle<Platform::TextComponentBase> rulesText;
    std::vector<std::string> commonRules;  // localization keys

    [[nodiscard]] Platform::Image* Background() const noexcept { return background.Get(); }
    // Empties the rules text, then writes the common rules.
    void FillRulesList(const CorvaTierCardData& data);

private:
    void FillCommonRules();
};

}  // namespace Corvalis::UI

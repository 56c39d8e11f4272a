#pragma once

#include <cstdint>
#include <string>
#include <utility>

// The thresholds and texts the services library's rate prompt starts with.
namespace Vox_ZrServices::Rate::Settings {

// The prompt's four texts, handed to the native library as they stand (they
// are not localisation keys looked up by the client).
class RateTexts {
public:
    RateTexts(std::string title, std::string message, std::string laterButton, std::string okButton)
        : title_(std::move(title)),
          message_(std::move(message)),
          laterButton_(std::move(laterButton)),
          okButton_(std::move(okButton)) {}

    [[nodiscard]] const std::string& Title() const noexcept { return title_; }
    [[nodiscard]] const std::string& Message() const noexcept { return message_; }
    [[nodiscard]] const std::string& LaterButton() const noexcept { return laterButton_; }
    [[nodiscard]] const std::string& OkButton() const noexcept { return okButton_; }

private:
    std::string title_;
    std::string message_;
    std::string laterButton_;
    std::string okButton_;
};

struct RateSettings {
    // True: the native library draws its own prompt; false: it asks the
    // client to draw one (the custom behaviour).
    bool WillUseNativePopup = true;
    RateTexts Texts{"", "", "", ""};
    float MinimumActiveTimePerSession = 0;  // seconds
    std::int32_t QuestionLimitPerVersion = 0;
    std::int32_t MinimumSessionStarts = 0;
    float MinimumDaysInterval = 0;  // days between prompts
    std::int32_t MinimumPositiveExperiences = 0;
    bool ShouldUseIOSNativePopup = false;
};

}  // namespace Vox_ZrServices::Rate::Settings

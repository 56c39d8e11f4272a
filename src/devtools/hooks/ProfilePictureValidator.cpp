#include "devtools/hooks/ProfilePictureValidator.h"

#include <string>
#include <vector>

#include "app/tables/GameTables.h"
#include "core/config/ConfigurationService.h"
#include "core/runtime/RoutineRunner.h"
#include "core/util/ImageFetcher.h"
#include "match/bots/BotGeneration.h"
#include "platform/log/Log.h"

namespace Corvalis::DevTools {

void ProfilePictureValidator::OnClick() {
    Orvex::Framework::Routines::RoutineRunner::StopAndClear(routine);
    routine = Orvex::Framework::Routines::RoutineRunner::StartRoutine(ValidateProfilePictures());
}

void ProfilePictureValidator::OnDisable() {
    Orvex::Framework::Routines::RoutineRunner::StopAndClear(routine);
    OnClickButton::OnDisable();
}

void ProfilePictureValidator::OnDestroy() {
    Orvex::Framework::Routines::RoutineRunner::StopAndClear(routine);
    OnClickButton::OnDestroy();
}

Platform::Enumerator ProfilePictureValidator::ValidateProfilePictures() {
    Platform::Log::Info(StartLog);
    std::vector<std::string> pictureIds;
    const auto table = Orvex::Configuration::ConfigurationService::Get<Configuration::BotProfiles>();
    if (table != nullptr) {
        for (const auto& entry : *table) pictureIds.push_back(entry.Row->PictureId().value_or(std::string()));
    }
    std::string missingIds;
    for (const std::string& pictureId : pictureIds) {
        co_yield Orvex::Utility::ImageFetcher::FetchImageRoutine(
            Match::BotMatcherUtils::GetBotImageURLFromId(pictureId));
        if (Orvex::Utility::ImageFetcher::Sprite() == nullptr) missingIds += pictureId + "\n";
    }
    Platform::Log::Info(missingIds.empty() ? std::string(NoMissingIdsLog) : missingIds);
}

}  // namespace Corvalis::DevTools

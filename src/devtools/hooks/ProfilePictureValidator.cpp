#include "devtools/hooks/ProfilePictureValidator.h"

#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/config/ConfigurationService.h"
#include "core/runtime/RoutineRunner.h"
#include "core/util/ImageFetcher.h"
#include "match/bots/BotGeneration.h"
#include "platform/log/Log.h"
#include "tables/GameTables.h"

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

namespace {

// Runs `body` and every routine it yields inside one routine: a nested
// routine is stepped here instead of being handed to the engine as a child,
// which would run to its end after the caller's routine was stopped. Once
// the caller stops, nothing of the body runs again, and a fetch under way
// drops its request.
Platform::Enumerator Inline(std::shared_ptr<Platform::Enumerator> body) {
    std::vector<std::shared_ptr<Platform::Enumerator>> running{std::move(body)};
    while (!running.empty()) {
        if (!running.back()->MoveNext()) {
            running.pop_back();
            continue;
        }
        Platform::YieldValue& current = running.back()->Current();
        if (auto* nested = std::get_if<std::shared_ptr<Platform::Enumerator>>(&current.Value())) {
            std::shared_ptr<Platform::Enumerator> child = *nested;
            running.push_back(std::move(child));
            continue;
        }
        co_yield std::move(current);
    }
}

Platform::Enumerator CheckPictures() {
    Platform::Log::Info(ProfilePictureValidator::StartLog);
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
    Platform::Log::Info(missingIds.empty() ? std::string(ProfilePictureValidator::NoMissingIdsLog)
                                           : missingIds);
}

}  // namespace

Platform::Enumerator ProfilePictureValidator::ValidateProfilePictures() {
    return Inline(std::make_shared<Platform::Enumerator>(CheckPictures()));
}

}  // namespace Corvalis::DevTools

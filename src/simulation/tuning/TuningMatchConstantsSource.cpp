/*
 * Answers each request for a court or ball constant by forwarding it to the tuning parameters or
 * to the installed gameplay configuration. The source object keeps no values itself, so there is
 * nothing in it to refresh or invalidate when tuning changes.
 */
#include "simulation/tuning/TuningMatchConstantsSource.h"

#include "options/DebugMenuOptions.h"
#include "options/DeveloperSettings.h"
#include "simulation/tuning/ConfigReader.h"
#include "simulation/tuning/DebugCategory.h"
#include "simulation/tuning/IGameplayConfiguration.h"
#include "simulation/tuning/ParameterSets.h"

namespace Orvex::Corvalis::Debug {

float TuningMatchConstantsSource::BallGravity() const { return BallParameters::BallGravity().Value(); }

float TuningMatchConstantsSource::BallBounciness() const { return BallParameters::BallBounciness().Value(); }

float TuningMatchConstantsSource::CourtBackLimit() const {
    return GeneralParameters::CourtBackLimit().Value();
}

float TuningMatchConstantsSource::NetHeight() const { return GeneralParameters::NetHeight().Value(); }

std::optional<float> TuningMatchConstantsSource::FindGameplayPhysicsDampeningEffect(std::int32_t id) const {
    // Looked up again on each call, because the static source can exist before a configuration is
    // installed and stay after it changes.
    const IGameplayConfiguration* configuration = IGameplayConfiguration::Current();
    if (configuration == nullptr) return std::nullopt;
    return configuration->FindGameplayPhysicsDampeningEffect(id);
}

const TuningMatchConstantsSource& TuningMatchConstantsSource::Instance() noexcept {
    // Built on the first call, which the language makes thread-safe, and shared by all callers;
    // having no state, it needs no reset.
    static const TuningMatchConstantsSource instance;
    return instance;
}

void ResetTuning() {
    DebugCategory::RestoreAssetDefaults();
    ConfigReader::Reset();
    ::Corvalis::DevTools::DebugMenuOptions::Reset();
    ::Corvalis::DevTools::DeveloperSettings::Reset();
}

}  // namespace Orvex::Corvalis::Debug

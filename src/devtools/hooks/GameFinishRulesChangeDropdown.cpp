/*
 * Turns drop-down choices into debug settings: the match-end condition, the relay's host option
 * and the tier to play on, each written by option index. The tier and country lists are filled in
 * Awake from tier cards and country data. Start comes later and works on the finished list,
 * applying the current rule or selecting the player's country. Since the tier choice travels as a
 * bare index, the option order must match the card order.
 */
#include "devtools/hooks/GameFinishRulesChangeDropdown.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "match/driver/MatchSeams.h"
#include "match/relay/NetworkManager.h"
#include "options/DebugMenuOptions.h"
#include "platform/ui/Dropdown.h"
#include "services/UserProfileData.h"
#include "simulation/rules/GameEndConditionFactory.h"
#include "simulation/state/GameSettings.h"
#include "tables/DataAssets.h"
#include "ui/widgets/TierCard.h"
#include "windows/match/CorvaTierCardData.h"
#include "windows/profile/ProfileDisplay.h"

namespace Corvalis::DevTools {

namespace {

// Sizes are compared first because this form of std::equal takes no end for the second range and
// would read past a shorter one. The unsigned char parameters keep std::tolower from receiving a
// negative value, which is undefined. Thus "de" equals "DE", compared byte by byte.
bool EqualsIgnoringCase(const std::string& left, const std::string& right) {
    return left.size() == right.size() &&
           std::equal(left.begin(), left.end(), right.begin(),
                      [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); });
}

}  // namespace

// ---- GameFinishRulesChangeDropdown -------------------------------------------------

GameEndConditionPointer GameFinishRulesChangeDropdown::ConditionOf(int option) {
    switch (option) {
        case 0:
            return GameEndConditionFactory::GetScoreModeConditions();
        case 1:
            return GameEndConditionFactory::GetTimerModeConditions();
        case 2:
            return GameEndConditionFactory::GetMixedModeConditions();
        default:
            return GameEndConditionFactory::GetEndlessModeConditions();
    }
}

void GameFinishRulesChangeDropdown::Apply(int option) {
    Simulation::GameSettings::MatchEndCondition = ConditionOf(option);
}

void GameFinishRulesChangeDropdown::Awake() {
    // Apply is static, so the subscription needs no handle to this component.
    if (Platform::Dropdown* list = dropdown.Get()) listener = list->OnValueChanged.Subscribe(&Apply);
}

void GameFinishRulesChangeDropdown::Start() {
    // The subscription covers later changes, so the option already selected is applied here.
    // Without a drop-down the match-end condition is left as it was.
    if (const Platform::Dropdown* list = dropdown.Get()) Apply(list->Value());
}

void GameFinishRulesChangeDropdown::OnDestroy() { listener = {}; }

// ---- ServerChangeDropdown ----------------------------------------------------------

void ServerChangeDropdown::Awake() {
    Platform::Dropdown* list = dropdown.Get();
    if (list == nullptr) return;
    listener = list->OnValueChanged.Subscribe([](int option) {
        // The relay is looked up at each choice. Without one the choice is dropped, not kept for a
        // later relay.
        if (Match::NetworkManager* relay = Match::NetworkManager::Instance()) {
            relay->SetHostNameOption(option == 0 ? 0 : 1);
        }
    });
}

void ServerChangeDropdown::OnDestroy() { listener = {}; }

// ---- TierToDropdownComponent -------------------------------------------------------

void TierToDropdownComponent::Awake() {
    Platform::Dropdown* list = dropdown.Get();
    if (list == nullptr) return;
    if (Orvex::ZQTierSelector::TierCardDataLoader* loader = tierCardDataLoader.Get()) {
        std::vector<std::string> ids;
        for (const auto& card : loader->LoadTierCardData()) {
            const auto* tierCard = dynamic_cast<const UI::CorvaTierCardData*>(card.get());
            const auto& entity = tierCard != nullptr ? tierCard->TierInfoEntity() : nullptr;
            // A card of another type, or one without an entity or id, still adds an empty text.
            // Skipping it would shift the later options: with three cards and no id on the second,
            // the third must stay at index 2, not move to 1.
            ids.push_back(entity != nullptr ? entity->Id().value_or(std::string()) : std::string());
        }
        list->AddOptions(ids);
    }
    listener = list->OnValueChanged.Subscribe([](int option) { DebugMenuOptions::PlayOnTier = option; });
}

void TierToDropdownComponent::OnDestroy() { listener = {}; }

// ---- DebugCountryCode --------------------------------------------------------------

void DebugCountryCode::Inject(Platform::DiContainer& container) {
    if (auto* manager = container.TryResolve<Match::IPlayerProfileManager>()) Construct(manager);
}

void DebugCountryCode::Awake() {
    Platform::Dropdown* list = dropdown.Get();
    const auto* countries = Configuration::CountryInfoCollection::Values();
    if (list == nullptr || countries == nullptr) return;
    std::vector<Platform::Dropdown::OptionData> options;
    for (const Configuration::CountryInfo* country : countries->ItemsOf<Configuration::CountryInfo>()) {
        options.push_back({country->Code(), UI::CountryFlagOf(country->Code())});
    }
    list->AddOptions(options);
}

void DebugCountryCode::Start() {
    Platform::Dropdown* list = dropdown.Get();
    if (list == nullptr) return;
    if (playerProfileManager != nullptr) {
        const std::string& code = playerProfileManager->PlayerProfile().CountryCode;
        const auto& options = list->Options();
        // With the options FR, DE and US and the code de, index 1 is selected. Without a match the
        // list keeps its selection.
        for (std::size_t index = 0; index < options.size(); ++index) {
            if (EqualsIgnoringCase(options[index].text, code)) {
                list->SetValue(static_cast<int>(index));
                break;
            }
        }
    }
    listener = list->OnValueChanged.Subscribe([](int) {});
}

void DebugCountryCode::OnDestroy() { listener = {}; }

}  // namespace Corvalis::DevTools

/*
 * Builds the analytics client from the selected environment's settings, publishes it and its
 * wrapper to process-wide hooks, and stops it on destruction. Events from the promotion engine and
 * from the prize road both end up in that one client's queue. Separately, a container binding
 * creates a scene node whose components work on the backend connection, and ties the node's life
 * to the container's. The account windows' two seams keep no state and forward to static
 * functions.
 */
#include "app/install/GameAnalytics.h"

#include <utility>

#include "accounts/SocialServicesManager.h"
#include "analytics/OstrelDatadog.h"
#include "analytics/game/BrelmontOstrelInitializer.h"
#include "analytics/game/EnvironmentsDefinition.h"
#include "analytics/game/OstrelBrelmontEventFactory.h"
#include "analytics/game/OstrelExternalIdUpdateReporter.h"
#include "net/backend/VorlinkComm.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "tables/DataAssets.h"

namespace Corvalis::Install {

// An empty result is a normal outcome: the constructor then installs the client but neither sets
// it up nor starts it.
std::optional<Orvex::Ostrel::EnvironmentProperties> GameAnalytics::EnvironmentFromSettings() {
    using Orvex::Ostrel::EnvironmentsDefinition;
    return EnvironmentsDefinition::GetEnvironmentProperties(
        EnvironmentsDefinition::CurrentAnalyticsEnvironment());
}

std::string GameAnalytics::IntakeDomainSuffixFromSettings() {
    // No selected settings counts as an empty suffix, not as an error.
    const auto* settings = Configuration::CorvaEnvironmentSettings::Selected();
    return settings != nullptr ? settings->OstrelIntakeDomainSuffix() : std::string();
}

// What the caller put in `services` wins; the settings only fill blanks. With a suffix passed in
// and no endpoint, for example, only the endpoint is read from the settings.
GameAnalytics::GameAnalytics(Orvex::Ostrel::OstrelClient::Services services) {
    // Done before the client is made and started. An empty setting leaves the reporter's
    // configuration untouched.
    if (const auto* settings = Configuration::CorvaEnvironmentSettings::Selected();
        settings != nullptr && !settings->OstrelMetricsEndpoint().empty()) {
        Orvex::Ostrel::OstrelDatadogReporter::Configure(settings->OstrelMetricsEndpoint());
    }
    if (services.IntakeDomainSuffix.empty()) services.IntakeDomainSuffix = IntakeDomainSuffixFromSettings();
    if (const auto* settings = Configuration::CorvaEnvironmentSettings::Selected();
        services.IntakeEndpoint.empty() && settings != nullptr) {
        services.IntakeEndpoint = settings->OstrelIntakeEndpoint();
    }
    // `services` is moved from here, so both defaults have to be filled in above.
    client_ = std::make_unique<Orvex::Ostrel::OstrelClient>(std::move(services));
    Orvex::Ostrel::OstrelClient::SetInstance(client_.get());
    Orvex::PromoSystem::IOstrel::SetInstance(this);
    Commerce::PrizeRoadEventReporter::Install(this);
    // Setup comes before Start, and without an environment neither runs. The destructor's
    // Started() check covers that case.
    if (auto environment = EnvironmentFromSettings()) {
        client_->Setup(std::move(*environment), Orvex::Ostrel::OstrelClient::PendingUserIdTag, "");
        client_->Start();
    }
}

// The hooks that lead to this object are cleared while `client_` still exists, because Queue and
// QueuePrizeRoadClick dereference it without a null check.
GameAnalytics::~GameAnalytics() {
    Commerce::PrizeRoadEventReporter::Install(nullptr);
    // Cleared only while it still points here, so that a client installed by someone else since
    // then stays in place.
    if (Orvex::PromoSystem::IOstrel::Instance() == this) Orvex::PromoSystem::IOstrel::SetInstance(nullptr);
    if (client_->Started()) client_->Stop();
    client_.reset();
}

// The client's result is dropped, so callers do not learn from this call whether the event was
// accepted.
void GameAnalytics::Queue(const std::string& eventType, const std::string& json) {
    static_cast<void>(client_->Queue(eventType, json));
}

// The event brings its own type name and JSON, and joins the same queue as the promotion engine's
// events.
void GameAnalytics::QueuePrizeRoadClick(const Commerce::PrizeRoadClick& event) {
    static_cast<void>(client_->Queue(Commerce::PrizeRoadClick::EventType, event.ToJson()));
}

void GameAnalyticsInitializer::AddOnInitializeEvent(std::function<void()> action) {
    Orvex::Ostrel::BrelmontOstrelInitializer::AddOnInitializeEvent(std::move(action));
}

void GamePrivacyConsentReporter::ReportPrivacyPolicyConsent(const std::string& step,
                                                            const std::string& clickResult,
                                                            const std::string& context) {
    Orvex::Ostrel::OstrelBrelmontEventFactory::ReportPrivacyPolicyConsent(step, clickResult, context);
}

namespace {

// The container's hold on the set-up node (the engine owns it): the node goes
// with the container, at once, so that no listener outlives the connection and
// the social services manager the container owned, and a later container's
// node is the only one that sets the client up.
class GameAnalyticsSetup {
public:
    explicit GameAnalyticsSetup(Platform::GameObject* node) : node_(node) {}
    ~GameAnalyticsSetup() {
        // The container can be torn down after the engine; the node is touched only while an
        // engine is current.
        if (Platform::Engine::TryCurrent() != nullptr) Platform::Object::DestroyImmediate(node_.Get());
    }
    // A copy would make two holders destroy the same node.
    GameAnalyticsSetup(const GameAnalyticsSetup&) = delete;
    GameAnalyticsSetup& operator=(const GameAnalyticsSetup&) = delete;

private:
    Platform::Handle<Platform::GameObject> node_;
};

}  // namespace

void BindGameAnalyticsSetup(Platform::DiContainer& container) {
    container.Bind<GameAnalyticsSetup>()
        .FromMethod([](Platform::DiContainer& d) {
            auto* node = Platform::GameObject::Create("BrelmontOstrelInitializer");
            Platform::Object::DontDestroyOnLoad(node);
            Orvex::Net::VorlinkComm& comm = d.Resolve<Orvex::Net::VorlinkComm>();
            auto* reporter = node->AddComponent<Orvex::Ostrel::OstrelExternalIdUpdateReporter>();
            reporter->Construct(comm, d.Resolve<Orvex::Social::SocialServicesManager>());
            auto* initializer = node->AddComponent<Orvex::Ostrel::BrelmontOstrelInitializer>();
            initializer->Construct(comm);
            // The shared pointer owns the holder, not the node; the node goes when the holder's
            // destructor runs.
            return std::make_shared<GameAnalyticsSetup>(node);
        })
        .AsSingle()
        .NonLazy();
    // A seam that is already bound is kept, so a program's own has to be bound before this runs.
    // The game installer calls its hand-off's BindSeams earlier for that reason.
    container.BindIfNotBound<UI::IAnalyticsInitializer>().To<GameAnalyticsInitializer>().AsSingle();
    container.BindIfNotBound<UI::IPrivacyConsentReporter>().To<GamePrivacyConsentReporter>().AsSingle();
}

}  // namespace Corvalis::Install

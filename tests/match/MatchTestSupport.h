/*
 * Sets up a test fixture that runs match code on the bundled content while hand-controlled fakes
 * stand in for its surroundings. The fixture's constructor loads content and tuning, then hands
 * pointers to its own member fakes to global install points; a test steers those members and reads
 * back what they recorded. TearDown clears the installed seams while the members still exist,
 * because gtest calls it before destroying the fixture. The consumable wallet is not among the
 * fixture's members, so a test that needs one creates it and passes it on itself.
 */
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CharactersTestSupport.h"
#include "characters/CorvaAvatar.h"
#include "characters/view/TierCardVisual.h"
#include "core/config/ConfigurationService.h"
#include "core/util/ImageFetcher.h"
#include "match/driver/GameMode.h"
#include "match/driver/MatchScene.h"
#include "match/driver/MatchSeams.h"
#include "match/results/ConsumableService.h"
#include "platform/engine/Random.h"
#include "platform/graphics/Texture.h"
#include "platform/http/HttpClient.h"
#include "services/UserProfileData.h"
#include "simulation/state/MatchConstants.h"
#include "simulation/stats/IStatsEnvironment.h"
#include "simulation/tuning/ConfigReader.h"
#include "simulation/tuning/GameplayConfigurationTables.h"
#include "simulation/tuning/ParameterSets.h"
#include "simulation/tuning/TuningMatchConstantsSource.h"
#include "tables/DataAssets.h"
#include "tables/GameTables.h"

namespace MatchTest {

namespace C = Corvalis::Characters;
namespace M = Corvalis::Match;
namespace CorvaStats = Orvex::Corvalis::CorvaStats;

// Random numbers a test scripts: each Value() and integer Range() takes the
// next scripted value of its kind (clamped into the range), falling back to
// a seeded generator once the script runs out.
class ScriptedRandom final : public Platform::IRandomSource {
public:
    std::deque<float> values;
    std::deque<std::int32_t> ints;
    // The fixed seed makes unscripted draws repeat from run to run, as long as the calls come in
    // the same order.
    Platform::XorShiftRandom fallback{7};

    // Reseeds only the fallback; scripted values still queued stay in place and are used first.
    void InitState(std::int32_t seed) override { fallback.InitState(seed); }
    float Value() override {
        if (values.empty()) return fallback.Value();
        const float v = values.front();
        values.pop_front();
        return v;
    }
    // Draws from the same queue as Value(), so a scripted float is a fraction of the span, not the
    // result: 0.25 with Range(2, 6) gives 3. Nothing is clamped here, so a scripted value outside
    // 0 to 1 lands outside the range.
    float Range(float min, float max) override { return min + (max - min) * Value(); }
    std::int32_t Range(std::int32_t min, std::int32_t max) override {
        if (ints.empty()) return fallback.Range(min, max);
        // The scripted value is taken before the range is looked at, so an empty range also uses
        // one up.
        const std::int32_t v = ints.front();
        ints.pop_front();
        if (max <= min) return min;
        // The upper bound is exclusive: for Range(0, 3) a scripted 5 becomes 2 and a scripted -1
        // becomes 0.
        return v < min ? min : (v >= max ? max - 1 : v);
    }
};

// Changes one cell of a loaded table in the configuration cache (the
// content files stay as they are): the row whose single key column is
// keyColumn = key.
template <class TableType>
void SetCell(const std::string& keyColumn, const Orvex::Core::Json::Value& key, std::string_view field,
             const Orvex::Core::Json::Value& value) {
    auto table = Orvex::Configuration::ConfigurationService::Get<TableType>();
    // A fatal assertion leaves only this helper, which must therefore return void; the calling
    // test carries on unless it checks for the failure itself.
    ASSERT_NE(table, nullptr);
    Orvex::Core::Json::Map keyColumns;
    keyColumns.Set(keyColumn, key);
    Orvex::Configuration::ConfigurationService::ReplaceValueInTable(
        Orvex::Configuration::Type::Of<TableType>(), table->ParsePrimaryKey(keyColumns), field, value);
}

// A wallet filled directly: held amounts, purchase costs in coins, and
// transactions that the test completes by hand.
class FakeConsumableWallet final : public M::IConsumableWallet {
public:
    std::map<std::string, std::int64_t> held;
    std::map<std::string, std::int64_t> coinCosts;
    std::vector<std::string> started;
    std::vector<Platform::TaskCompletionSource<bool>> pending;

    std::optional<std::int64_t> GetProductAmount(const std::string& productId) const override {
        auto it = held.find(productId);
        // A product that was never entered gives no value, which callers can tell apart from a
        // held amount of 0.
        if (it == held.end()) return std::nullopt;
        return it->second;
    }
    bool HasEnoughCurrency(const std::string& transactionId, std::string& product,
                           std::int64_t& missing) const override {
        // An id without an entry in coinCosts makes at() throw, whereas
        // GetTransactionCostProductAmounts answers the same id with no value.
        const std::int64_t cost = coinCosts.at(transactionId);
        // A wallet with no "coin" entry counts as holding 0 coins. With 30 held and a cost of 50,
        // product becomes "coin" and missing becomes 20; when the coins suffice, both outputs are
        // left untouched.
        const std::int64_t coins = GetProductAmount("coin").value_or(0);
        if (coins >= cost) return true;
        product = "coin";
        missing = cost - coins;
        return false;
    }
    std::optional<std::vector<M::ConsumableCost>> GetTransactionCostProductAmounts(
        const std::string& transactionId) const override {
        auto it = coinCosts.find(transactionId);
        if (it == coinCosts.end()) return std::nullopt;
        return std::vector<M::ConsumableCost>{{"coin", "amount", it->second}};
    }
    Platform::Task<bool> PerformTransaction(const std::string& transactionId,
                                            const std::string& placement) override {
        EXPECT_EQ(placement, "Match");
        // started and pending grow together, so pending[i] settles the transaction named in
        // started[i]. Neither held nor the coins change here; a test that expects new amounts must
        // set them itself.
        started.push_back(transactionId);
        pending.emplace_back();
        return pending.back().GetTask();
    }
};

// The stat records' display data (none) and the backwards-speed modifier.
class TestStatsEnvironment final : public CorvaStats::IStatsEnvironment {
public:
    [[nodiscard]] std::string DisplayNameKey(CorvaStats::StatKind) const override { return {}; }
    [[nodiscard]] Platform::Handle<Platform::Asset> Icon(CorvaStats::StatKind) const override {
        return nullptr;
    }
    [[nodiscard]] std::optional<CorvaStats::CharacterStatsDisplayValue> LastCharacterStatsDisplayValue()
        const override {
        return std::nullopt;
    }
    [[nodiscard]] std::optional<CorvaStats::EquipmentVisualStatsValue> LastEquipmentVisualStatsValue()
        const override {
        return std::nullopt;
    }
    // Reads the tuning parameter on each call, so a test that changes the tuning sees the new
    // value without reinstalling the environment.
    [[nodiscard]] float BackwardsMoveSpeedModifier() const override {
        return Orvex::Corvalis::Debug::MovementParameters::BackwardsMoveSpeedModifier().Value();
    }
};

// Answers every request with a refused connection and keeps the addresses:
// nothing leaves the machine.
class RefusingHttpClient final : public Platform::Http::IHttpClient {
public:
    std::vector<std::string> urls;
    Platform::Task<Platform::Http::HttpResponse> SendAsync(Platform::Http::HttpRequest request) override {
        urls.push_back(request.url);
        Platform::Http::HttpResponse response;
        response.error = Platform::Http::HttpError::Connection;
        return Platform::Task<Platform::Http::HttpResponse>::FromResult(std::move(response));
    }
};

class FakeProfileManager final : public M::IPlayerProfileManager {
public:
    Corvalis::Services::LocalPlayerProfileData profile;
    // Hands out the member itself, so changes made by the code under test show up in profile.
    Corvalis::Services::LocalPlayerProfileData& PlayerProfile() override { return profile; }
};

// Only counts the requests; no transition takes place, so a test can check that one was asked for
// exactly once.
class FakeFlow final : public M::IMatchFlow {
public:
    int toResults = 0;
    int toMainMenu = 0;
    void TransitionToMatchResults() override { ++toResults; }
    void TransitionMatchToMainMenu() override { ++toMainMenu; }
};

class FakeTierCards final : public M::ITierCardLoader {
public:
    std::shared_ptr<const Corvalis::Configuration::TierInfoEntity> highest;
    // Independent of highest: a test that raises the highest tier must also clear this flag to
    // keep the two answers consistent.
    bool onlyTier1 = true;
    std::shared_ptr<const Corvalis::Configuration::TierInfoEntity> GetHighestUnlockedTier() const override {
        return highest;
    }
    bool OnlyHasTier1Unlocked() const override { return onlyTier1; }
};

class FakeWindows final : public M::IMatchWindows {
public:
    bool open = true;
    bool IsMatchWindowOpen() const override { return open; }
};

// The bundled content (tables, registries, game modes, tier styles), the
// match tuning as the content gives it, scripted random numbers and the
// match seams as fakes. The tuning and match constants go back to their
// start values at teardown.
class MatchContentTest : public CharactersTest::CollectionTest {
protected:
    MatchContentTest() {
        Corvalis::Simulation::ResetMatchConstants();
        Orvex::Corvalis::Debug::ResetTuning();
        C::RegisterTierCardVisualTypes();
        Corvalis::Configuration::RegisterDataAssetTypes();
        M::RegisterGameModeTypes();
        // The steps below that read content, such as ParseDataFromConfig and the "tier1" row,
        // depend on this call having come first.
        UseBundledContent();
        GetEngine().SetRandomSource(&random);
        CorvaStats::IStatsEnvironment::Install(&stats);
        Orvex::Corvalis::Debug::InstallGameTuningSources();
        Orvex::Corvalis::Debug::ConfigReader::ParseDataFromConfig();
        Orvex::Utility::ImageFetcher::SetHttpClient(&http);
        tierCards.highest = Corvalis::Configuration::ReadRow<Corvalis::Configuration::TierInfo>("tier1");
        M::MatchServices services;
        services.Flow = &flow;
        services.TierCards = &tierCards;
        services.ProfileManager = &profiles;
        services.Windows = &windows;
        M::MatchServices::Install(services);
    }
    void TearDown() override {
        M::MatchServices::Reset();
        // The base teardown runs with the HTTP client, stats environment and tuning sources still
        // installed; they are cleared only afterwards.
        CollectionTest::TearDown();
        Orvex::Utility::ImageFetcher::SetHttpClient(nullptr);
        CorvaStats::IStatsEnvironment::Install(nullptr);
        Orvex::Corvalis::Debug::IGameplayConfiguration::Install(nullptr);
        Corvalis::Simulation::IMatchConstantsSource::Install(nullptr);
        // The resets come after both sources are uninstalled, so the start values are restored
        // without the content's tuning behind them.
        Corvalis::Simulation::ResetMatchConstants();
        Orvex::Corvalis::Debug::ResetTuning();
    }

    // The constructor body passes the addresses of these members to global state, which works
    // because members are constructed before the body runs.
    ScriptedRandom random;
    RefusingHttpClient http;
    TestStatsEnvironment stats;
    FakeFlow flow;
    FakeTierCards tierCards;
    FakeProfileManager profiles;
    FakeWindows windows;
};

}  // namespace MatchTest

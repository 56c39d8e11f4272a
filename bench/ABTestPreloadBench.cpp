// Preloading the bundled content with the A/B-test configuration plug-in
// registered (no table has an overlay file, so the plug-in only looks for
// one per table) beside the same preload without it, in the same run. Each
// iteration runs both, swapping which goes first; "ratio" = time with the
// plug-in / time without it. The goal is ratio <= 1.05.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "accounts/abtest/ABTestConfigurationPlugin.h"
#include "core/config/ConfigurationService.h"
#include "tables/GameContent.h"

namespace {

using Orvex::Configuration::ConfigurationService;

class Preloads {
public:
    Preloads()
        : plugin_(std::make_shared<Orvex::ABTest::ABTestConfigurationPlugin>(
              [](const std::string&) { return std::string("Control"); },
              [] { return std::string("default"); })) {
        Corvalis::Configuration::GameContent::RegisterTypes();
        loader_ = Corvalis::Configuration::GameContent::InstallConfiguration(CORVA_CONTENT_DIR);
    }

    void Preload(bool withPlugin) {
        loader_->ClearEntireCache();
        if (withPlugin) ConfigurationService::AddPlugin(plugin_);
        auto preload = ConfigurationService::PreloadAllAsync();
        preload.Wait();
        preload.GetResult();
        if (withPlugin) ConfigurationService::Remove(plugin_);
    }

private:
    std::shared_ptr<Orvex::ABTest::ABTestConfigurationPlugin> plugin_;
    std::shared_ptr<Orvex::Configuration::JsonConfigurationLoader> loader_;
};

Preloads& Content() {
    static Preloads preloads;
    return preloads;
}

void BM_PreloadWithoutPlugin(benchmark::State& state) {
    for (auto _ : state) Content().Preload(false);
}
BENCHMARK(BM_PreloadWithoutPlugin)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PreloadWithPlugin(benchmark::State& state) {
    for (auto _ : state) Content().Preload(true);
}
BENCHMARK(BM_PreloadWithPlugin)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Alternating(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Clock::duration with{};
    Clock::duration without{};
    bool pluginFirst = true;
    for (auto _ : state) {
        for (int pass = 0; pass < 2; ++pass) {
            const bool withPlugin = (pass == 0) == pluginFirst;
            const auto start = Clock::now();
            Content().Preload(withPlugin);
            (withPlugin ? with : without) += Clock::now() - start;
        }
        pluginFirst = !pluginFirst;
    }
    const auto milliseconds = [&](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count() / static_cast<double>(state.iterations());
    };
    state.counters["with_plugin_ms"] = milliseconds(with);
    state.counters["without_ms"] = milliseconds(without);
    state.counters["ratio"] =
        std::chrono::duration<double>(with).count() / std::chrono::duration<double>(without).count();
}
BENCHMARK(BM_Alternating)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);

}  // namespace

BENCHMARK_MAIN();

// Reads the same large configuration-table texts with the framework's lenient
// JSON reader and with nlohmann-json, alternating the two in one run. The
// "Alternating" benchmark reports ratio = nlohmann time / lenient time; the
// lenient reader is expected to be at least as fast (ratio >= 1).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "core/util/Json.h"

namespace {

// One table file in the shape the configuration content has: an array of row
// objects whose members are the row type's fields.
std::string MakeTable(int rows, std::uint32_t seed) {
    // A fixed seed makes the engine deliver the same number sequence in each run, so a table's
    // text repeats from run to run. The distributions' mapping is left to the standard library, so
    // another toolchain may produce different rows and sizes.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> small(0, 1000);
    // The lower bound already exceeds 2147483647, so every server_value needs a 64-bit integer
    // when read.
    std::uniform_int_distribution<std::int64_t> large(3000000000LL, 9000000000000LL);
    std::uniform_real_distribution<double> fraction(0.0, 100.0);
    const char* rarities[] = {"common", "rare", "epic", "legendary"};
    std::string text = "[\n";
    for (int row = 0; row < rows; ++row) {
        // The separator goes before each row except the first, which leaves no trailing comma;
        // nlohmann's default parser rejects one.
        if (row > 0) text += ",\n";
        text += "  {\"id\": " + std::to_string(row);
        text += ", \"product_id\": \"product_" + std::to_string(small(random)) + "\"";
        text += ", \"display_name_key\": \"loc.item.name_" + std::to_string(row) + "\"";
        // Draws run from 0 to 1000, so the remainder stays within 0 to 3 and indexes the four
        // names; 1000 gives 0, "common".
        text += ", \"rarity\": \"" + std::string(rarities[small(random) % 4]) + "\"";
        text += ", \"level\": " + std::to_string(small(random));
        text += ", \"price\": " + std::to_string(small(random) * 10);
        text += ", \"server_value\": " + std::to_string(large(random));
        text += ", \"speed\": " + std::to_string(fraction(random));
        text += ", \"force\": " + std::to_string(fraction(random));
        // The draw is appended as digits, not scaled: 7 gives 0.7, 70 gives 0.70 and 1000 gives
        // 0.1000. The result stays below 1.
        text += ", \"chance\": 0." + std::to_string(small(random));
        text += ", \"enabled\": " + std::string(small(random) % 2 ? "true" : "false");
        text += ", \"unlock_condition\": null";
        text += ", \"description\": \"Line one\\nline \\\"two\\\" caf\\u00e9\"";
        text += ", \"tags\": [\"shop\", \"season_" + std::to_string(small(random) % 8) + "\", \"new\"]";
        text += ", \"levels\": [" + std::to_string(small(random)) + ", " + std::to_string(small(random)) +
                ", " + std::to_string(small(random)) + "]";
        text += ", \"extra\": {\"min_level\": " + std::to_string(small(random) % 50) + ", \"weight\": 1.25}}";
    }
    text += "\n]\n";
    return text;
}

const std::vector<std::string>& Tables() {
    // Built on the first call and kept for the process, so both readers get identical texts. The
    // three sizes keep one large table from being the whole workload.
    static const std::vector<std::string> tables = {MakeTable(20000, 1), MakeTable(5000, 2),
                                                    MakeTable(500, 3)};
    return tables;
}

std::int64_t TotalBytes() {
    std::int64_t bytes = 0;
    for (const auto& table : Tables()) bytes += static_cast<std::int64_t>(table.size());
    return bytes;
}

void BM_LenientReader(benchmark::State& state) {
    for (auto _ : state) {
        for (const auto& table : Tables()) {
            Orvex::Core::Json::Value value = Orvex::Core::Json::Deserialize(table);
            // Keeps the parse from being optimised away. The value dies at the end of this loop
            // body, so freeing the tree is timed too, as it is for nlohmann below.
            benchmark::DoNotOptimize(value);
        }
    }
    state.SetBytesProcessed(state.iterations() * TotalBytes());
}
BENCHMARK(BM_LenientReader)->Unit(benchmark::kMillisecond);

void BM_NlohmannReader(benchmark::State& state) {
    for (auto _ : state) {
        for (const auto& table : Tables()) {
            nlohmann::json value = nlohmann::json::parse(table);
            benchmark::DoNotOptimize(value);
        }
    }
    state.SetBytesProcessed(state.iterations() * TotalBytes());
}
BENCHMARK(BM_NlohmannReader)->Unit(benchmark::kMillisecond);

// Each iteration reads every table with both readers, swapping which goes
// first, and times each reader separately.
void BM_Alternating(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    // The braces zero the sums; a duration declared without them would start with an indeterminate
    // count.
    Clock::duration lenient{};
    Clock::duration nlohmann{};
    bool lenientFirst = true;
    for (auto _ : state) {
        for (int pass = 0; pass < 2; ++pass) {
            // With lenientFirst true, pass 0 gives true and pass 1 false; with it false, the two
            // swap. Either way each reader runs exactly once per iteration.
            const bool runLenient = (pass == 0) == lenientFirst;
            const auto start = Clock::now();
            for (const auto& table : Tables()) {
                if (runLenient) {
                    Orvex::Core::Json::Value value = Orvex::Core::Json::Deserialize(table);
                    benchmark::DoNotOptimize(value);
                } else {
                    nlohmann::json value = nlohmann::json::parse(table);
                    benchmark::DoNotOptimize(value);
                }
            }
            (runLenient ? lenient : nlohmann) += Clock::now() - start;
        }
        // Swapping the order spreads effects of going first or second, such as warm caches and
        // allocator state, over both readers.
        lenientFirst = !lenientFirst;
    }
    const auto milliseconds = [&](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count() / static_cast<double>(state.iterations());
    };
    state.counters["lenient_ms"] = milliseconds(lenient);
    state.counters["nlohmann_ms"] = milliseconds(nlohmann);
    // Taken from the summed times, not averaged per iteration: 30 ms for nlohmann against 24 ms
    // for the lenient reader gives 1.25.
    state.counters["ratio"] =
        std::chrono::duration<double>(nlohmann).count() / std::chrono::duration<double>(lenient).count();
}
BENCHMARK(BM_Alternating)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();

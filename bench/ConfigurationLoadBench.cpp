// Preloading 72 configuration tables of 200 rows each from a content folder,
// against a baseline that only reads the same files and parses them with the
// lenient JSON reader. Both run one worker task per file on the shared pool,
// so the ratio is the cost of typed loading (conversions, rows, keys, the
// loader's bookkeeping) over plain reading and parsing. "Alternating" reports
// ratio = typed time / baseline time for the parallel preload, and
// "AlternatingSequential" the same on one thread; the goal is ratio <= 1.3.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/config/FolderFileReader.h"
#include "core/config/JsonConfigurationLoader.h"
#include "core/config/Table.h"
#include "core/config/TableRuntimeInfo.h"
#include "core/util/Json.h"
#include "platform/tasks/Tasks.h"

namespace {

using namespace Orvex::Configuration;

// Passed as a template argument to make_integer_sequence, so it must stay constexpr. It sets both
// the number of files written and the number of table types registered; with 200 rows each, one
// preload covers 72 * 200 = 14,400 rows.
constexpr int TableCount = 72;
constexpr int RowsPerTable = 200;

// A row in the shape of the game's catalogue rows.
class BenchRow {
public:
    [[nodiscard]] const Text& id() const { return id_; }

    static const EntityFields& Fields() {
        // Built on the first call and shared after that. Each quoted name must match a key that
        // MakeTable writes, letter for letter, including the mixed-case unlockTier. That field
        // alone carries OptionalValue, because it is the one the generator sometimes writes as
        // null.
        static const EntityFields fields = EntityFields::Of<BenchRow>({
            Field<&BenchRow::id_>("id"),
            Field<&BenchRow::productName_>("product_name"),
            Field<&BenchRow::rarity_>("rarity"),
            Field<&BenchRow::level_>("level"),
            Field<&BenchRow::price_>("price"),
            Field<&BenchRow::speed_>("speed"),
            Field<&BenchRow::force_>("force"),
            Field<&BenchRow::chance_>("chance"),
            Field<&BenchRow::enabled_>("enabled"),
            Field<&BenchRow::unlockTier_>("unlockTier", FieldMarks::OptionalValue),
            Field<&BenchRow::displayNameKey_>("display_name_key"),
            Field<&BenchRow::category_>("category"),
            Field<&BenchRow::weight_>("weight"),
            Field<&BenchRow::upgradeLevel_>("upgrade_level"),
        });
        return fields;
    }

private:
    Text id_;
    Text productName_;
    Text rarity_;
    std::int32_t level_ = 0;
    std::int32_t price_ = 0;
    float speed_ = 0.0f;
    float force_ = 0.0f;
    float chance_ = 0.0f;
    bool enabled_ = false;
    // Empty when the row's value is null, which MakeTable writes when a draw from 0 to 1000
    // divides by 3: 334 of the 1,001 possible draws.
    std::optional<std::int32_t> unlockTier_;
    Text displayNameKey_;
    Text category_;
    float weight_ = 0.0f;
    std::int32_t upgradeLevel_ = 0;
};

// The number makes each instantiation a type of its own, so one class body yields as many
// separately registered tables as the benchmark needs.
template <int N>
class BenchTable : public Table<std::string, BenchRow> {
public:
    static TableSchemaAttribute Schema() {
        // For N = 5 the names are "Bench5" and "table_Bench5". The second, with ".json" added, is
        // the file name the BenchContent constructor writes, so the two places must change
        // together.
        return TableSchemaAttribute("Bench" + std::to_string(N), typeid(BenchRow),
                                    "table_Bench" + std::to_string(N), "1.0.2",
                                    TableSchemaAttribute::DataSourceType::Legacy);
    }
    [[nodiscard]] std::string GetPrimaryKey(const BenchRow& row) const override {
        // Ids look like "item_5_17" (table, then row), so keys do not repeat within a table.
        return RequireKey(row.id());
    }
};

// The fold over the comma operator registers the tables one by one in the order of the sequence,
// from BenchTable<0> upwards.
template <int... N>
void RegisterBenchTables(std::integer_sequence<int, N...>) {
    (ConfigurationUtils::RegisterTable<BenchTable<N>>(), ...);
}

// Returns one JSON array of row objects. The table number only goes into the ids; the other values
// come from the seed or the row number. All draws share one engine, so adding or removing a draw
// changes every random value after it.
std::string MakeTable(int table, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> small(0, 1000);
    std::uniform_real_distribution<double> fraction(0.0, 100.0);
    const char* rarities[] = {"common", "rare", "epic", "legendary"};
    std::string text = "[\n";
    for (int row = 0; row < RowsPerTable; ++row) {
        // The separator goes before each row but the first, so the array has no trailing comma.
        if (row > 0) text += ",\n";
        text += "  {\"id\": \"item_" + std::to_string(table) + "_" + std::to_string(row) + "\"";
        text += ", \"product_name\": \"product_" + std::to_string(small(random)) + "\"";
        text += ", \"rarity\": \"" + std::string(rarities[small(random) % 4]) + "\"";
        text += ", \"level\": " + std::to_string(small(random));
        text += ", \"price\": " + std::to_string(small(random) * 10);
        text += ", \"speed\": " + std::to_string(fraction(random));
        text += ", \"force\": " + std::to_string(fraction(random));
        // The draw becomes the digits after the point: 7 gives 0.7, 45 gives 0.45 and 1000 gives
        // 0.1000, so the value stays below 1.
        text += ", \"chance\": 0." + std::to_string(small(random));
        text += ", \"enabled\": " + std::string(small(random) % 2 ? "true" : "false");
        // A null row uses one draw here and any other row two, so the position in the random
        // sequence depends on the values drawn so far.
        text += small(random) % 3 == 0 ? ", \"unlockTier\": null"
                                       : ", \"unlockTier\": " + std::to_string(small(random) % 20);
        text += ", \"display_name_key\": \"loc.item.name_" + std::to_string(row) + "\"";
        text += ", \"category\": \"category_" + std::to_string(small(random) % 12) + "\"";
        // The fixed .25 gives every weight a fractional part that a float holds exactly, such as
        // 12.25.
        text += ", \"weight\": " + std::to_string(small(random)) + ".25";
        text += ", \"upgrade_level\": " + std::to_string(small(random) % 30) + "}";
    }
    text += "\n]\n";
    return text;
}

// The generated content, laid out as bundled content, removed at exit.
class BenchContent {
public:
    // The process id in the folder name keeps two runs at the same time from writing into, or
    // deleting, each other's content.
    BenchContent()
        : root_(std::filesystem::temp_directory_path() /
                ("corva-config-bench-" + std::to_string(::getpid()))) {
        const auto folder = root_ / FolderFileReader::ConfigurationsFolder;
        std::filesystem::create_directories(folder);
        for (int table = 0; table < TableCount; ++table) {
            const std::string name = "table_Bench" + std::to_string(table) + ".json";
            // The temporary stream is destroyed at the end of this statement, which flushes and
            // closes the file before the next one is opened. Table 0 uses seed 1, table 1 seed 2
            // and so on, so the tables differ in content.
            std::ofstream(folder / name, std::ios::binary)
                << MakeTable(table, static_cast<std::uint32_t>(table + 1));
            fileNames_.push_back(name);
        }
        // The sequence runs from 0 to TableCount - 1, the same numbers as the file loop above, so
        // each registered table has its file.
        RegisterBenchTables(std::make_integer_sequence<int, TableCount>());
        // The loader and both baselines share this one reader, so the file access is the same code
        // on either side of the ratio.
        reader_ = std::make_shared<FolderFileReader>(FolderFileReader::ForContent(root_));
        loader_ = std::make_shared<JsonConfigurationLoader>(reader_);
    }
    ~BenchContent() {
        std::error_code error;
        // The overload with an error code reports a failed removal there instead of throwing,
        // since an exception leaving a destructor would end the program.
        std::filesystem::remove_all(root_, error);
    }

    // Drops the tables of the last preload (not part of loading).
    void ClearTables() { loader_->ClearEntireCache(); }
    // Every table loaded and cached, on the worker pool.
    void TypedPreload() {
        // Waiting inside the method makes a caller's timing cover the whole preload and not just
        // the start of it.
        auto preload = loader_->PreloadAllAsync({});
        preload.Wait();
        preload.GetResult();
    }
    // Every table loaded on this thread, one after the other.
    void TypedSequential() {
        for (const auto& info : TableRuntimeInfo::AllTablesRuntimeInfo()) {
            // Each load is waited for before the next one starts, so no two tables are in flight
            // together.
            auto load = loader_->LoadTableDataAsync(info.TableType);
            load.Wait();
            benchmark::DoNotOptimize(load.GetResult());
        }
    }
    // The same files read and parsed, one worker task per file.
    void BaselineParallel() {
        std::vector<Platform::Task<std::size_t>> tasks;
        tasks.reserve(fileNames_.size());
        for (const auto& name : fileNames_) {
            // The lambda holds its own copy of the name and a shared reference to the reader, so a
            // task does not depend on the loop variable.
            tasks.push_back(
                Platform::Tasks::Run([reader = reader_, name] { return ReadAndParse(*reader, name); }));
        }
        auto all = Platform::Tasks::WhenAll(std::move(tasks));
        all.Wait();
        benchmark::DoNotOptimize(all.GetResult());
    }
    void BaselineSequential() {
        for (const auto& name : fileNames_) benchmark::DoNotOptimize(ReadAndParse(*reader_, name));
    }

    [[nodiscard]] std::int64_t TotalRows() const { return std::int64_t{TableCount} * RowsPerTable; }

private:
    // The row count is returned so that the parse has a result the benchmark can consume; it is
    // 200 for a generated table. The top level of the file must be an array, as MakeTable writes
    // it.
    static std::size_t ReadAndParse(FolderFileReader& reader, const std::string& name) {
        std::optional<std::string> text = reader.ReadFileAsText(name);
        Orvex::Core::Json::Value value = Orvex::Core::Json::Deserialize(*text);
        return value.Get<Orvex::Core::Json::Value::List>().size();
    }

    std::filesystem::path root_;
    std::vector<std::string> fileNames_;
    std::shared_ptr<FolderFileReader> reader_;
    std::shared_ptr<JsonConfigurationLoader> loader_;
};

BenchContent& Content() {
    // The first call generates the files and registers the tables; later calls from any benchmark
    // here get the same object.
    static BenchContent content;
    return content;
}

void BM_TypedPreload(benchmark::State& state) {
    for (auto _ : state) {
        // The previous iteration's tables are dropped with the clock stopped, so every iteration
        // starts from an empty cache without paying for the clearing.
        state.PauseTiming();
        Content().ClearTables();
        state.ResumeTiming();
        Content().TypedPreload();
    }
    // The baseline reports its items by the same formula, so the two rows-per-second figures can
    // be compared directly.
    state.SetItemsProcessed(state.iterations() * Content().TotalRows());
}
// The work happens on pool threads, so the calling thread's CPU time would miss most of it; wall
// time counts it.
BENCHMARK(BM_TypedPreload)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BaselineReadAndParse(benchmark::State& state) {
    for (auto _ : state) Content().BaselineParallel();
    state.SetItemsProcessed(state.iterations() * Content().TotalRows());
}
BENCHMARK(BM_BaselineReadAndParse)->Unit(benchmark::kMillisecond)->UseRealTime();

// Each iteration runs both, swapping which goes first, and times each.
template <bool Parallel>
void Alternate(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Clock::duration typed{};
    Clock::duration baseline{};
    bool typedFirst = true;
    for (auto _ : state) {
        for (int pass = 0; pass < 2; ++pass) {
            // With typedFirst true, pass 0 runs the typed load and pass 1 the baseline; with it
            // false, pass 0 runs the baseline and pass 1 the typed load. Either way each runs once
            // per iteration.
            const bool runTyped = (pass == 0) == typedFirst;
            // Placed before the start time is taken, so the clearing does not count towards the
            // typed total.
            if (runTyped && Parallel) Content().ClearTables();
            const auto start = Clock::now();
            if (runTyped) {
                if constexpr (Parallel) {
                    Content().TypedPreload();
                } else {
                    Content().TypedSequential();
                }
            } else {
                if constexpr (Parallel) {
                    Content().BaselineParallel();
                } else {
                    Content().BaselineSequential();
                }
            }
            (runTyped ? typed : baseline) += Clock::now() - start;
        }
        // Swapping the order spreads any advantage of going second, such as warmer caches, over
        // both sides.
        typedFirst = !typedFirst;
    }
    const auto milliseconds = [&](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count() / static_cast<double>(state.iterations());
    };
    state.counters["typed_ms"] = milliseconds(typed);
    state.counters["baseline_ms"] = milliseconds(baseline);
    // A ratio of the two sums, so the iteration count cancels out: 390 ms typed against 300 ms
    // baseline gives 1.3.
    state.counters["ratio"] =
        std::chrono::duration<double>(typed).count() / std::chrono::duration<double>(baseline).count();
}

void BM_Alternating(benchmark::State& state) { Alternate<true>(state); }
// The time the library prints for this benchmark spans both passes and the clearing; the
// comparison is in the counters. At least three seconds of running steadies them.
BENCHMARK(BM_Alternating)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_AlternatingSequential(benchmark::State& state) { Alternate<false>(state); }
BENCHMARK(BM_AlternatingSequential)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace

// Expands to main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();

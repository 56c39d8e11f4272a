/*
 * Reads a table's JSON overlay, keeps the parsed entries per table type and writes the cells
 * chosen by the active segment and test groups. OnProcessedTable does this while a table is being
 * processed; the two Replace methods apply kept entries again when a group or segment changes.
 * These paths copy what they need from tables_ under mutex_, release it, and then meet in
 * ApplySegment, ApplyTest and WriteCell. During processing, segments are written before tests, so
 * a test's value stays where both set the same cell.
 */
#include "accounts/abtest/ABTestConfigurationPlugin.h"

#include <set>
#include <utility>

#include "core/config/ConfigurationService.h"
#include "core/config/IFileReader.h"
#include "platform/util/Exceptions.h"

namespace Orvex::ABTest {

namespace {

using Configuration::ConfigurationService;
using Configuration::IConfigurationInternalProvider;
namespace Json = Core::Json;

IConfigurationInternalProvider* InternalProvider(
    const std::shared_ptr<Configuration::IConfigurationLoader>& loader) {
    // A null loader gives null, just like a loader that does not implement the provider interface,
    // so callers need a single check.
    return dynamic_cast<IConfigurationInternalProvider*>(loader.get());
}

// Does not return, which lets callers use the checked pointer right after it. The index counts
// from zero: "entry 2" is the third element of the array.
[[noreturn]] void Malformed(const Configuration::TableRuntimeInfo& info, std::size_t index,
                            const std::string& what) {
    throw Platform::InvalidOperationException("A/B overlay of " + info.Schema.TableName + ": entry " +
                                              std::to_string(index) + " " + what);
}

// Checks presence, not type. The reference points into `entry`, so it must not outlive the parsed
// document.
const Json::Value& Required(const Json::Map& entry, const char* key,
                            const Configuration::TableRuntimeInfo& info, std::size_t index) {
    const Json::Value* value = entry.Find(key);
    if (value == nullptr) Malformed(info, index, std::string("lacks \"") + key + "\"");
    return *value;
}

const std::string& RequiredText(const Json::Map& entry, const char* key,
                                const Configuration::TableRuntimeInfo& info, std::size_t index) {
    const std::string* text = Required(entry, key, info, index).TryGet<std::string>();
    if (text == nullptr) Malformed(info, index, std::string("has a \"") + key + "\" that is not a text");
    return *text;
}

// Both keys are needed. With "test" alone, a top-level element is parsed as a segment entry, while
// an object inside "segment_values" is kept as a plain cell value.
bool IsAbTestData(const Json::Map& entry) { return entry.Contains("test") && entry.Contains("group_values"); }

std::shared_ptr<const TestData> ParseABTest(const Json::Map& entry,
                                            const Configuration::TableRuntimeInfo& info, std::size_t index) {
    // "pk" and "group_values" are only required to exist here; one that is not an object throws
    // later, when the test is applied.
    return std::make_shared<const TestData>(
        RequiredText(entry, "test", info, index), RequiredText(entry, "column", info, index),
        Required(entry, "pk", info, index), Required(entry, "group_values", info, index));
}

std::shared_ptr<const SegmentData> ParseSegment(const Json::Map& entry,
                                                const Configuration::TableRuntimeInfo& info,
                                                std::size_t index) {
    const Json::Map* segmentValues = Required(entry, "segment_values", info, index).TryGet<Json::Map>();
    if (segmentValues == nullptr) Malformed(info, index, "has a \"segment_values\" that is not an object");
    std::vector<std::pair<std::string, SegmentData::SegmentValue>> values;
    values.reserve(segmentValues->Size());
    for (const auto& [segment, value] : *segmentValues) {
        const Json::Map* nested = value.TryGet<Json::Map>();
        // A segment's value is either the cell value itself or a whole test. A nested test needs
        // its own "column" and "pk", since it does not inherit them from the segment entry.
        if (nested != nullptr && IsAbTestData(*nested)) {
            values.emplace_back(segment, ParseABTest(*nested, info, index));
        } else {
            values.emplace_back(segment, value);
        }
    }
    return std::make_shared<const SegmentData>(RequiredText(entry, "column", info, index),
                                               Required(entry, "pk", info, index), std::move(values));
}

}  // namespace

ABTestConfigurationPlugin::ABTestConfigurationPlugin(
    std::function<std::string(const std::string&)> activeGroup, std::function<std::string()> activeSegment)
    : activeGroup_(std::move(activeGroup)), activeSegment_(std::move(activeSegment)) {}

std::string ABTestConfigurationPlugin::OverlayFileName(const Configuration::TableRuntimeInfo& info) {
    // For the table name "items" this gives "table_+abtest+items.json".
    return OverlayFilePrefix + info.Schema.TableName + ".json";
}

void ABTestConfigurationPlugin::OnProcessedTable(
    const std::shared_ptr<Configuration::ITable>& table,
    const std::optional<Configuration::TableRuntimeInfo>& info,
    const std::shared_ptr<Configuration::IFileReader>& fileReader) {
    if (table == nullptr || !info) return;
    const std::shared_ptr<Configuration::IConfigurationLoader> loader = ConfigurationService::Loader();
    TableEntries entries{info->TableType, table, loader, {}, {}};
    bool held = false;
    {
        std::lock_guard lock(mutex_);
        for (TableEntries& kept : tables_) {
            if (kept.tableType != info->TableType) continue;
            // Later rewrites parse primary keys with this table, so it must be the latest one even
            // when the entries are reused.
            kept.table = table;
            // An expired loader locks to null and so also differs from an installed one.
            if (kept.loader.lock() != loader) {
                kept.tests.clear();
                kept.segments.clear();
            }
            // A slot without entries does not count as held, so an overlay containing an empty
            // array is read again at the next processing.
            if (!kept.tests.empty() || !kept.segments.empty()) {
                // Copies the entries so that they can be applied after the lock is released.
                entries = kept;
                held = true;
            }
            break;
        }
    }
    if (!held) {
        if (fileReader == nullptr) return;
        const std::string fileName = OverlayFileName(*info);
        if (!fileReader->FileExists(fileName)) return;
        std::optional<std::string> text = fileReader->ReadFileAsText(fileName);
        if (!text) return;
        // The limit applies to the text before it is parsed: 4194304 bytes pass, 4194305 throw.
        if (text->size() > MaxOverlayBytes) {
            throw Platform::InvalidOperationException("A/B overlay " + fileName + " is larger than " +
                                                      std::to_string(MaxOverlayBytes) + " bytes");
        }
        if (!ParseAndSaveJsonData(*info, *text, entries)) return;
        // The slot is searched for again because reading and parsing ran without the lock, and
        // tables_ may have been cleared or extended meanwhile.
        std::lock_guard lock(mutex_);
        bool found = false;
        for (TableEntries& kept : tables_) {
            if (kept.tableType != info->TableType) continue;
            kept = entries;
            found = true;
            break;
        }
        if (!found) tables_.push_back(entries);
    }
    // Set after the entries were stored, so the kept ones stay false and later rewrites go through
    // the service.
    entries.processing = true;
    if (!entries.segments.empty()) {
        // Asked for once, so all segment entries of this table see the same segment.
        const std::string segment = activeSegment_();
        for (const auto& entry : entries.segments) ApplySegment(*entry, segment, entries);
    }
    for (const auto& test : entries.tests) ApplyTest(*test, activeGroup_(test->TestName()), entries);
}

bool ABTestConfigurationPlugin::ParseAndSaveJsonData(const Configuration::TableRuntimeInfo& info,
                                                     const std::string& text, TableEntries& entries) {
    if (InternalProvider(ConfigurationService::Loader()) == nullptr) return false;
    const Json::Value document = Json::Deserialize(text);
    const Json::Value::List* elements = document.TryGet<Json::Value::List>();
    if (elements == nullptr) return false;

    // Results are collected in locals and moved into `entries` at the end; a malformed element
    // throws before `entries` is touched.
    std::vector<std::shared_ptr<const TestData>> topLevel;
    std::vector<std::shared_ptr<const SegmentData>> segments;
    for (std::size_t index = 0; index < elements->size(); ++index) {
        const Json::Map* entry = (*elements)[index].TryGet<Json::Map>();
        if (entry == nullptr) Malformed(info, index, "is not an object");
        if (IsAbTestData(*entry)) {
            topLevel.push_back(ParseABTest(*entry, info, index));
        } else {
            segments.push_back(ParseSegment(*entry, info, index));
        }
    }

    std::vector<std::shared_ptr<const TestData>> tests;
    std::set<std::string> seen;
    // Top-level tests go first, so they win over nested ones of the same name. A nested test
    // dropped here stays in its segment entry and is still applied from there.
    auto keepFirst = [&](const std::shared_ptr<const TestData>& test) {
        if (seen.insert(test->TestName()).second) tests.push_back(test);
    };
    for (const auto& test : topLevel) keepFirst(test);
    for (const auto& segment : segments) {
        for (const auto& nested : segment->GetABTestData()) keepFirst(nested);
    }
    entries.tests = std::move(tests);
    entries.segments = std::move(segments);
    return true;
}

void ABTestConfigurationPlugin::WriteCell(const IUserSegmentation& entry, const Json::Value& value,
                                          const TableEntries& table) {
    const Json::Map* pk = entry.PK().TryGet<Json::Map>();
    if (pk == nullptr) {
        throw Platform::InvalidOperationException("A/B overlay entry for \"" + entry.ColumnName() +
                                                  "\" has a \"pk\" that is not an object");
    }
    // The table turns the "pk" object into a key of its own type, which is why even the path
    // through the service needs `table.table`.
    const std::any key = table.table->ParsePrimaryKey(*pk);
    if (table.processing) {
        // The loader notifies before it caches a table read synchronously:
        // the row is written in the table at hand, under the loader's write
        // lock that this thread holds.
        table.table->ReplaceValue(key, entry.ColumnName(), value);
    } else {
        ConfigurationService::ReplaceValueInTable(table.tableType, key, entry.ColumnName(), value, true);
    }
}

void ABTestConfigurationPlugin::ApplyTest(const TestData& test, const std::string& group,
                                          const TableEntries& table) const {
    const Json::Map* groups = test.Values().TryGet<Json::Map>();
    if (groups == nullptr) {
        throw Platform::InvalidOperationException("A/B test \"" + test.TestName() +
                                                  "\" has a \"group_values\" that is not an object");
    }
    const Json::Value* value = groups->Find(group);
    // A group without a value writes nothing: with {"A": 5} and group "Control" the cell keeps
    // what it holds.
    if (value == nullptr) return;
    WriteCell(test, *value, table);
}

void ABTestConfigurationPlugin::ApplySegment(const SegmentData& segment, const std::string& activeSegment,
                                             const TableEntries& table) const {
    const SegmentData::SegmentValue* value = segment.Find(activeSegment);
    if (value == nullptr) return;
    // A nested test takes its value from the player's group in that test, so both the segment and
    // the group decide what is written.
    if (const auto* nested = std::get_if<std::shared_ptr<const TestData>>(value)) {
        ApplyTest(**nested, activeGroup_((*nested)->TestName()), table);
        return;
    }
    WriteCell(segment, std::get<Json::Value>(*value), table);
}

void ABTestConfigurationPlugin::OnTablesCacheClear() {
    std::lock_guard lock(mutex_);
    tables_.clear();
}

void ABTestConfigurationPlugin::ReplaceValuesForTest(const std::string& testName, const std::string& group) {
    // Works on copies because writing a cell takes the loader's lock. A processing thread holds
    // that lock while it waits for mutex_, so holding mutex_ here during a write could deadlock.
    std::vector<TableEntries> tables;
    {
        std::lock_guard lock(mutex_);
        for (const TableEntries& kept : tables_) {
            if (!kept.tests.empty()) tables.push_back(kept);
        }
    }
    IConfigurationInternalProvider* provider = InternalProvider(ConfigurationService::Loader());
    if (tables.empty() || provider == nullptr) return;
    for (const TableEntries& table : tables) {
        bool holds = false;
        for (const auto& test : table.tests) holds = holds || test->TestName() == testName;
        // Tables that are not loaded are skipped; OnProcessedTable applies the group active at
        // that time once they are processed.
        if (!holds || !provider->IsLoaded(table.tableType)) continue;
        for (const auto& test : table.tests) {
            if (test->TestName() == testName) ApplyTest(*test, group, table);
        }
    }
    // Raised once after all writes, even when no loaded table holds `testName`, provided some
    // table keeps tests.
    provider->TriggerOnTableDataModifiedEvent();
}

void ABTestConfigurationPlugin::ReplaceValuesForSegment(const std::string& activeSegment) {
    std::vector<TableEntries> tables;
    {
        std::lock_guard lock(mutex_);
        for (const TableEntries& kept : tables_) {
            if (!kept.segments.empty()) tables.push_back(kept);
        }
    }
    IConfigurationInternalProvider* provider = InternalProvider(ConfigurationService::Loader());
    if (tables.empty() || provider == nullptr) return;
    for (const TableEntries& table : tables) {
        // Segment entries are copied out and written without mutex_, for the same lock order as in
        // ReplaceValuesForTest.
        if (!provider->IsLoaded(table.tableType)) continue;
        for (const auto& segment : table.segments) ApplySegment(*segment, activeSegment, table);
    }
}

std::vector<std::shared_ptr<const TestData>> ABTestConfigurationPlugin::GetAllTests() const {
    std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<const TestData>> all;
    std::set<std::string> seen;
    for (const TableEntries& table : tables_) {
        for (const auto& test : table.tests) {
            // When two tables hold a test of the same name, the entry from the table processed
            // first is returned.
            if (seen.insert(test->TestName()).second) all.push_back(test);
        }
    }
    return all;
}

}  // namespace Orvex::ABTest

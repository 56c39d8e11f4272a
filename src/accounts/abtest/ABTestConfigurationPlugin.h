#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "accounts/abtest/UserSegmentation.h"
#include "core/config/IConfigurationLoader.h"
#include "core/config/ITable.h"
#include "core/config/TableRuntimeInfo.h"
#include "core/config/Type.h"

namespace Orvex::ABTest {

// Writes the A/B-test and segment values of each table's overlay file
// ("table_+abtest+" + the schema's table name + ".json", beside the table's
// data file) into the table when the configuration service has loaded it,
// and rewrites loaded tables when an assignment or the segment changes.
//
// Per table it keeps the parsed entries from the first processing that
// found any until the cache is cleared. Tables are processed on worker
// threads under the loader's write lock, assignments arrive on the main
// thread: the entries are guarded by the plug-in's own lock, which is never
// held while a cell is written (the cell write takes the loader's lock).
class ABTestConfigurationPlugin final : public Configuration::IConfigurationPlugin {
public:
    static constexpr const char* OverlayFilePrefix = "table_+abtest+";
    // A larger overlay file fails its table's processing unread.
    static constexpr std::size_t MaxOverlayBytes = 4 * 1024 * 1024;

    // `activeGroup` gives a test's group ("Control" when unassigned),
    // `activeSegment` the player's segment; both are called on the threads
    // that process tables, without the plug-in's lock.
    ABTestConfigurationPlugin(std::function<std::string(const std::string&)> activeGroup,
                              std::function<std::string()> activeSegment);

    // Reads and keeps the table's overlay when none is kept, then applies its
    // segment entries (active segment) and then its tests (active groups). A
    // malformed entry fails with its error, the cells written before it keep
    // their values.
    void OnProcessedTable(const std::shared_ptr<Configuration::ITable>& table,
                          const std::optional<Configuration::TableRuntimeInfo>& info,
                          const std::shared_ptr<Configuration::IFileReader>& fileReader) override;
    // Forgets every table's entries, so the overlays are read again.
    void OnTablesCacheClear() override;
    void OnTableDataModified() override {}

    // Applies test `testName` with `group` to every loaded table holding it,
    // then raises one data-modified notification.
    void ReplaceValuesForTest(const std::string& testName, const std::string& group);
    // Applies every segment entry of every loaded table with `activeSegment`.
    void ReplaceValuesForSegment(const std::string& activeSegment);
    void OnSegmentIdChanged(const std::string& activeSegment) { ReplaceValuesForSegment(activeSegment); }

    // Every kept test of every table, distinct by test name (first kept wins).
    [[nodiscard]] std::vector<std::shared_ptr<const TestData>> GetAllTests() const;

    [[nodiscard]] static std::string OverlayFileName(const Configuration::TableRuntimeInfo& info);

private:
    struct TableEntries {
        Configuration::Type tableType;
        std::shared_ptr<Configuration::ITable> table;
        // The installed loader when the overlay was read: entries of an
        // earlier loader (other content) are read again.
        std::weak_ptr<Configuration::IConfigurationLoader> loader;
        // Distinct by test name: top-level tests in file order, then the
        // nested tests of each segment entry.
        std::vector<std::shared_ptr<const TestData>> tests;
        std::vector<std::shared_ptr<const SegmentData>> segments;
        // Set on the copy that OnProcessedTable applies: cells are written
        // in `table` directly rather than through the service.
        bool processing = false;
    };

    // Parses `text` into `entries`; false when the loader offers no internal
    // provider or the text is no JSON array. Throws for a malformed entry.
    static bool ParseAndSaveJsonData(const Configuration::TableRuntimeInfo& info, const std::string& text,
                                     TableEntries& entries);
    void ApplyTest(const TestData& test, const std::string& group, const TableEntries& table) const;
    void ApplySegment(const SegmentData& segment, const std::string& activeSegment,
                      const TableEntries& table) const;
    static void WriteCell(const IUserSegmentation& entry, const Core::Json::Value& value,
                          const TableEntries& table);

    std::function<std::string(const std::string&)> activeGroup_;
    std::function<std::string()> activeSegment_;
    mutable std::mutex mutex_;
    // In the order the tables were first processed.
    std::vector<TableEntries> tables_;
};

}  // namespace Orvex::ABTest

#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "core/config/IConfigurationLoader.h"
#include "core/config/IFileReader.h"
#include "core/config/ITable.h"
#include "core/config/TableRuntimeInfo.h"
#include "platform/tasks/Task.h"

namespace Orvex::Configuration {

class EntityFields;
class FieldInfo;
class ValueConvertor;

// One column of a load: the conversion, the field it fills and whether the
// field is marked OptionalValue. Built per load from the row type's fields,
// in declaration order, without the foreign keys.
struct ColumnDescriptor {
    const ValueConvertor* Convertor;
    const FieldInfo* Field;
    bool IsOptional;
};

// Fills a table from its data file: "<FileName>.json", one JSON array whose
// elements are the rows in order, each an object whose members are named
// exactly as the row type's fields. Members that match no field are ignored;
// a field without a member keeps its default (whether or not it is marked
// OptionalValue). Stateless: one parser serves every load at once.
//
// Failures are TableLoadingException(TableName, reason) with reason:
// - no text or empty text: `File "<FileName>.json" failed to load!`;
// - not JSON, or not an array at the top: "Failed to deserialize json data! \n json: "
//   followed by the text (\n standing for one line break), cut after its
//   first MaxQuotedTextCharacters characters with "... (<N> more characters)";
// - a value that does not convert or store:
//   `Failed to convert field "<name>" value! <failure text>`.
// An element that is not an object, a duplicate key, a failed read and a
// failure of the JSON reader fail the task with their own exception (the
// loader wraps it). A failed load keeps nothing.
class JsonDataParser final : public IDataParser {
public:
    // How much of a file that is not a JSON array its failure quotes, so a
    // large broken file does not become as large a log line.
    static constexpr std::size_t MaxQuotedTextCharacters = 1000;

    // Reads without returning to the caller's thread or context. When the
    // reader completes on the main thread for a caller that was not on it,
    // the parse moves to the worker pool so that it never holds up a frame.
    [[nodiscard]] Platform::Task<std::shared_ptr<ITable>> InjectData(
        TableRuntimeInfo tableRuntimeInfo, std::shared_ptr<IFileReader> reader) override;

    // The column descriptors of a row type's fields.
    [[nodiscard]] static std::vector<ColumnDescriptor> BuildColumns(const EntityFields& fields);
    // Fills `table` from the text of its data file (the steps after the read).
    static void FillFromText(ITable& table, const TableRuntimeInfo& tableRuntimeInfo,
                             const std::string& text);
};

}  // namespace Orvex::Configuration

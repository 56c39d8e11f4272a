/*
 * Loads one table from its JSON data file: an array of row objects becomes rows of a newly created
 * table. InjectData creates the table, awaits the file's text, moves to a worker thread if needed
 * and hands the text to FillFromText. That method builds the column list once from the row type's
 * fields, then creates, fills and adds one row per array element. The table is local to the load
 * until it is returned, so a failure part way through discards the rows already added.
 */
#include "core/config/JsonDataParser.h"

#include <optional>
#include <string>

#include "core/config/ConfigurationExceptions.h"
#include "core/config/FieldInfo.h"
#include "core/config/TaskAwaiters.h"
#include "core/config/ValueConvertor.h"
#include "core/runtime/MainThreadDispatcher.h"
#include "core/util/Json.h"
#include "core/util/Unicode.h"

namespace Orvex::Configuration {

namespace {

// False also when no dispatcher is set, in which case InjectData never switches threads.
bool ParserOnMainThread() {
    std::shared_ptr<Core::IMainThreadDispatcher> dispatcher = Core::MainThreadDispatcher::Implementation();
    return dispatcher != nullptr && dispatcher->IsMainThread();
}

// The member named `name`. Row objects usually list their members in the
// field order, so the search starts after the member found last (`cursor`)
// and falls back to the map's own lookup.
Core::Json::Value* FindMember(Core::Json::Map& object, const std::string& name, std::size_t& cursor) {
    const std::size_t size = object.Size();
    if (cursor < size) {
        auto& entry = *(object.begin() + static_cast<std::ptrdiff_t>(cursor));
        if (entry.first == name) {
            // The cursor advances only on a match here, not on a lookup by name. With members id,
            // note, level and columns id, level, it stops at 1 (note), so level is found through
            // Find.
            ++cursor;
            return &entry.second;
        }
    }
    return object.Find(name);
}

// The file's text as a failure quotes it: its first MaxQuotedTextCharacters
// characters (a byte that starts no UTF-8 sequence counts as one), then, when
// more follow, "... (<N> more characters)" ("character" for one).
std::string QuotedText(const std::string& text) {
    std::size_t pos = 0;
    std::size_t kept = 0;
    while (pos < text.size() && kept < JsonDataParser::MaxQuotedTextCharacters) {
        (void)Core::Unicode::DecodeUtf8(text, pos);
        ++kept;
    }
    // A text of exactly the maximum length ends here and is quoted whole, without a suffix.
    if (pos == text.size()) return text;
    // Decoding moves `pos` by whole characters, so the cut never splits a valid UTF-8 sequence.
    const std::size_t cut = pos;
    std::size_t rest = 0;
    while (pos < text.size()) {
        (void)Core::Unicode::DecodeUtf8(text, pos);
        ++rest;
    }
    return text.substr(0, cut) + "... (" + std::to_string(rest) +
           (rest == 1 ? " more character)" : " more characters)");
}

}  // namespace

std::vector<ColumnDescriptor> JsonDataParser::BuildColumns(const EntityFields& fields) {
    std::vector<ColumnDescriptor> columns;
    columns.reserve(fields.All().size());
    for (const FieldInfo& field : fields.All()) {
        if (field.IsForeignKey()) continue;
        // The descriptor points into `fields`, which must therefore outlive the returned columns.
        columns.push_back(ColumnDescriptor{&field.Convertor(), &field, field.IsOptional()});
    }
    return columns;
}

void JsonDataParser::FillFromText(ITable& table, const TableRuntimeInfo& tableRuntimeInfo,
                                  const std::string& text) {
    const TableSchemaAttribute& schema = tableRuntimeInfo.Schema;
    Core::Json::Value parsed = Core::Json::Deserialize(text);
    auto* rows = parsed.TryGet<Core::Json::Value::List>();
    // Valid JSON with another top level, such as {"id": 1}, is rejected here too.
    if (rows == nullptr) {
        throw TableLoadingException(schema.TableName,
                                    "Failed to deserialize json data! \n json: " + QuotedText(text));
    }

    const EntityFields* fields = tableRuntimeInfo.TableType.RowFields();
    const std::vector<ColumnDescriptor> columns = BuildColumns(*fields);
    table.Reserve(rows->size());
    for (std::size_t index = 0; index < rows->size(); ++index) {
        EntityHandle row = table.CreateEntity();
        auto* object = (*rows)[index].TryGet<Core::Json::Map>();
        if (object == nullptr) {
            throw InvalidCastException("Element " + std::to_string(index) +
                                       " of the table's array is not an object but a value of type " +
                                       std::string(ValueKindName((*rows)[index])) + ".");
        }
        std::size_t cursor = 0;
        for (const ColumnDescriptor& column : columns) {
            Core::Json::Value* member = FindMember(*object, column.Field->Name(), cursor);
            // The field keeps the default that CreateEntity gave it.
            if (member == nullptr) continue;
            try {
                // The value is moved out of the parsed document, so a member can be consumed only
                // once; EntityFields refuses duplicate names, so no second column asks for it.
                column.Field->SetValue(row.Get(), std::move(*member));
            } catch (...) {
                throw TableLoadingException(schema.TableName, "Failed to convert field \"" +
                                                                  column.Field->Name() + "\" value! " +
                                                                  FailureText(std::current_exception()));
            }
        }
        // Added only after its columns are set, so a row whose conversion failed never enters the
        // table.
        table.AddEntity(row);
    }
}

Platform::Task<std::shared_ptr<ITable>> JsonDataParser::InjectData(TableRuntimeInfo tableRuntimeInfo,
                                                                   std::shared_ptr<IFileReader> reader) {
    // Refers to the by-value parameter, which lives in the coroutine's frame and so stays valid
    // across the awaits below.
    const TableSchemaAttribute& schema = tableRuntimeInfo.Schema;
    std::shared_ptr<ITable> table = tableRuntimeInfo.TableType.CreateInstance();
    // Taken before the first await, because the coroutine may resume on a different thread.
    const bool startedOnMainThread = ParserOnMainThread();

    Platform::Task<std::optional<std::string>> read = reader->ReadFileAsTextAsync(schema.FileName + ".json");
    std::optional<std::string> text = co_await Internal::WithoutContext(std::move(read));
    if (!text || text->empty()) {
        throw TableLoadingException(schema.TableName,
                                    "File \"" + schema.FileName + ".json\" failed to load!");
    }
    // A read begun on a worker can complete on the main thread; parsing there would block it, so
    // the work goes back to the pool. A load begun on the main thread is not moved.
    if (!startedOnMainThread && ParserOnMainThread()) co_await Internal::ResumeOnWorkerPool();

    FillFromText(*table, tableRuntimeInfo, *text);
    co_return table;
}

}  // namespace Orvex::Configuration

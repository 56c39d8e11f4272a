#pragma once

#include <string>
#include <string_view>
#include <typeindex>

#include "core/config/Version.h"

namespace Orvex::Configuration {

// The declaration every table type carries (see Table.h): which table it is,
// its row type, its data file and the version of the schema generator that
// produced its code.
class TableSchemaAttribute {
public:
    // Where a table's data comes from; the loader's schema-version check
    // depends on it.
    enum class DataSourceType { Legacy = 0, LiveOps = 1 };

    // `schemaVersion` is parsed here: text that is not a version (see
    // Version::Parse) throws Platform::ArgumentException, and the declaration
    // cannot be read.
    TableSchemaAttribute(std::string tableName, std::type_index entityType, std::string fileName,
                         std::string_view schemaVersion, DataSourceType dataType)
        : TableName(std::move(tableName)),
          EntityType(entityType),
          FileName(std::move(fileName)),
          SchemaVersion(Version::Parse(schemaVersion)),
          DataType(dataType) {}

    // Used in error messages ("CharacterInfo", "qbx.products").
    std::string TableName;
    // The table's row type.
    std::type_index EntityType;
    // The data file's name without extension ("table_CharacterInfo").
    std::string FileName;
    Version SchemaVersion;
    DataSourceType DataType;
};

}  // namespace Orvex::Configuration

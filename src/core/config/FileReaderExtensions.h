#pragma once

#include <string>

#include "core/config/IFileReader.h"
#include "core/config/Type.h"

namespace Orvex::Configuration {

// Whether `reader` can read the data file of table type `tableType` (its
// schema's FileName plus ".json") on the main thread without waiting; false
// for a type without a table schema.
[[nodiscard]] inline bool CanLoadSynchronously(IFileReader& reader, const Type& tableType) {
    const TableSchemaAttribute* schema = tableType.Schema();
    if (schema == nullptr) return false;
    return reader.CanLoadSynchronously(schema->FileName + ".json");
}

template <class T>
[[nodiscard]] bool CanLoadSynchronously(IFileReader& reader) {
    return CanLoadSynchronously(reader, Type::Of<T>());
}

}  // namespace Orvex::Configuration

#pragma once

#include <memory>

#include "core/config/BaseConfigurationLoader.h"
#include "core/config/IFileReader.h"
#include "core/config/JsonDataParser.h"

namespace Orvex::Configuration {

// The configuration loader over JSON data files: a BaseConfigurationLoader
// with a new JsonDataParser and the given file reader. Make it with
// std::make_shared.
class JsonConfigurationLoader final : public BaseConfigurationLoader {
public:
    explicit JsonConfigurationLoader(std::shared_ptr<IFileReader> reader)
        : BaseConfigurationLoader(std::make_shared<JsonDataParser>(), std::move(reader)) {}
};

}  // namespace Orvex::Configuration

#include "core/config/ConfigurationExceptions.h"

#include <typeinfo>

#include "core/config/Type.h"
#include "platform/util/TypeName.h"

namespace Orvex::Configuration {

TableLoadingException::TableLoadingException(std::string tableName, std::string reason)
    : std::runtime_error("The configuration table \"" + tableName + "\" failed to load: \"" + reason + "\""),
      tableName_(std::move(tableName)),
      reason_(std::move(reason)) {}

ConfigurationAccessDuringConfigurationLoadException::ConfigurationAccessDuringConfigurationLoadException(
    const Type& tableType)
    : Platform::InvalidOperationException(
          "The table type " + tableType.FullName() +
          " was accessed while the configuration was being loaded, please use "
          "the async API to do this.") {}

std::string FailureText(const std::exception& failure) {
    return Platform::ShortName(typeid(failure)) + ": " + failure.what();
}

std::string FailureText(const std::exception_ptr& failure) {
    if (!failure) return "";
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return FailureText(e);
    } catch (...) {
        return "A failure that is not an exception.";
    }
}

}  // namespace Orvex::Configuration

/*
 * Builds the configuration loader used when no other customizer is bound: a JSON loader sharing
 * ownership of a reader rooted at the content's configurations path.
 */
#include "app/content/ZQContentVersionManager.h"
#include "app/install/IFoundationCustomizer.h"
#include "core/config/AddressedAssetReader.h"
#include "core/config/JsonConfigurationLoader.h"

namespace Corvalis::Install {

std::shared_ptr<Orvex::Configuration::IConfigurationLoader>
FoundationDefaultCustomizer::CreateConfigLoader() {
    auto reader =
        std::make_shared<Orvex::Configuration::AddressedAssetReader>(Content::ConfigurationsBasePath);
    return std::make_shared<Orvex::Configuration::JsonConfigurationLoader>(std::move(reader));
}

}  // namespace Corvalis::Install

/*
 * Reads the content layer's JSON settings into a shared object and builds remote addresses from
 * them. Load fills the object; the path methods then expand remoteInfix into a folder under the
 * storage endpoint, and the catalog address is built on top of that folder. They work from the
 * environment passed to them, not the stored one, so a caller can ask for another environment's
 * paths without changing the settings. Two methods write into the caller's runtime properties,
 * which the expansion also reads, so the order of those calls matters.
 */
#include "core/environment/ZQAddressedAssetsRuntimeSettings.h"

#include <fstream>
#include <stdexcept>

#include "core/util/Json.h"
#include "platform/assets/AssetSystem.h"
#include "platform/assets/ResourceManager.h"

namespace Orvex::AddressedAssets {

namespace Json = Orvex::Core::Json;

// Only the two touching characters are compared: "a/" and "/b" give "a/b", as do "a" and "b". An
// empty side adds no slash, so an empty infix leaves the endpoint as it was.
std::string JoinAddress(const std::string& left, const std::string& right) {
    if (left.empty()) return right;
    if (right.empty()) return left;
    bool leftSlash = left.back() == '/';
    bool rightSlash = right.front() == '/';
    if (leftSlash && rightSlash) return left + right.substr(1);
    if (leftSlash || rightSlash) return left + right;
    return left + "/" + right;
}

std::shared_ptr<ZQAddressedAssetsRuntimeSettings> ZQAddressedAssetsRuntimeSettings::Load(
    const std::filesystem::path& file, EnvironmentContext environment,
    RuntimePropertyProcessDelegate processor) {
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    // Checked before the buffer is allocated, so an oversized file costs no memory. A file of
    // exactly MaxFileBytes still passes.
    if (ec || size > MaxFileBytes)
        throw std::runtime_error("Cannot read the content settings " + file.string());
    std::ifstream in(file, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    Json::Value root = Json::Deserialize(text);
    const auto* map = root.TryGet<Json::Map>();
    if (map == nullptr) throw std::runtime_error("Malformed content settings " + file.string());

    auto settings = std::make_shared<ZQAddressedAssetsRuntimeSettings>();
    // An absent key or a non-string value becomes an empty string, so these settings are optional
    // and do not make Load throw.
    auto text_of = [&](const char* name) {
        const Json::Value* value = map->Find(name);
        const auto* s = value != nullptr ? value->TryGet<std::string>() : nullptr;
        return s != nullptr ? *s : std::string();
    };
    settings->remoteInfix = text_of("remoteInfix");
    settings->catalogSerializedFormat = text_of("catalogSerializedFormat");
    settings->dataStorageEndpointOverride = text_of("dataStorageEndpointOverride");
    if (const Json::Value* names = map->Find("profileVariableProperties")) {
        if (const auto* list = names->TryGet<Json::Value::List>()) {
            for (const auto& name : *list) {
                // Entries that are not strings are skipped; the others keep their file order.
                if (const auto* s = name.TryGet<std::string>())
                    settings->profileVariableProperties.push_back(*s);
            }
        }
    }
    settings->environment = std::move(environment);
    settings->propertyProcessorDelegate = std::move(processor);
    return settings;
}

std::string ZQAddressedAssetsRuntimeSettings::DynamicLoadPath(
    const EnvironmentContext& env, std::int32_t contentVersion,
    const Platform::Assets::RuntimeProperties& properties) const {
    std::int32_t version = contentVersion < 0 ? env.RuntimeProfile.contentVersion : contentVersion;
    std::string infix;
    std::size_t position = 0;
    while (position < remoteInfix.size()) {
        auto open = remoteInfix.find('{', position);
        auto close = open == std::string::npos ? std::string::npos : remoteInfix.find('}', open + 1);
        // Without a closing brace the loop stops with position unmoved, and the remaining text,
        // brace included, is copied literally after it.
        if (close == std::string::npos) break;
        infix.append(remoteInfix, position, open - position);
        std::string name = remoteInfix.substr(open + 1, close - open - 1);
        if (name == "GenerationVersion") {
            infix += env.RuntimeProfile.generationVersion;
        } else if (name == "ContentVersion") {
            infix += std::to_string(version);
        } else {
            infix += properties.GetPropertyValue(name);
        }
        // Continues after the brace in the template, so braces inside a substituted value are not
        // expanded again.
        position = close + 1;
    }
    // With generation "g7" and version 12, "{GenerationVersion}/{ContentVersion}" becomes "g7/12".
    infix.append(remoteInfix, position, std::string::npos);
    return JoinAddress(env.DataStorageEndpoint, infix);
}

std::string ZQAddressedAssetsRuntimeSettings::GetRemoteCatalogPath(
    const EnvironmentContext& env, std::int32_t catalogVersion,
    const Platform::Assets::RuntimeProperties& properties) const {
    return JoinAddress(JoinAddress(DynamicLoadPath(env, catalogVersion, properties),
                                   Platform::Assets::AssetSystem::PlatformFolderName()),
                       "catalog_" + std::to_string(catalogVersion) + ".json");
}

std::string ZQAddressedAssetsRuntimeSettings::DefaultGenerationPath(const EnvironmentContext& env) const {
    return JoinAddress(env.DataStorageEndpoint, env.RuntimeProfile.generationVersion);
}

void ZQAddressedAssetsRuntimeSettings::UpdateDynamicLoadPath(
    const EnvironmentContext& env, std::int32_t version,
    Platform::Assets::RuntimeProperties& properties) const {
    // The path is stored as finished text, so properties that remoteInfix names must be set
    // beforehand; later changes to them need another call.
    properties.SetPropertyValue("DynamicLoadPath", DynamicLoadPath(env, version, properties));
}

void ZQAddressedAssetsRuntimeSettings::SetRuntimeProperties(
    const RuntimePropertyProcessDelegate& process, Platform::Assets::RuntimeProperties& properties) const {
    // Calling an empty std::function would throw; without a delegate the properties stay
    // untouched.
    if (!process) return;
    for (const auto& name : profileVariableProperties) properties.SetPropertyValue(name, process(name));
}

}  // namespace Orvex::AddressedAssets

#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/persistence/IPersistenceService.h"
#include "core/runtime/ServiceProvider.h"
#include "platform/engine/Asset.h"

namespace Orvex::Persistence {

// How the signed-in user's id is found without a build-time dependency on
// the user component: that component installs both accessors when it is
// linked in. The first returns the current user record (null when nobody is
// signed in), the second the id of such a record (nothing when it has none).
// Both run on the thread of the persistence call that needs them.
using UserDataAccessor = std::function<std::shared_ptr<const void>()>;
using UserIdAccessor = std::function<std::optional<std::string>(const void* userData)>;

// Base of the persistence implementations: scope and domain names, the
// late-bound user lookup, and the service hooks. An engine data asset.
class AbstractPersistenceService : public Platform::Asset,
                                   public IPersistenceService,
                                   public Core::IServiceImplementation {
public:
    static constexpr const char* DeviceScope = "d";
    static constexpr const char* UserScopePrefix = "u";
    // What a user id must be to name a save file: 1 to MaxUserIdLength
    // characters of A-Z, a-z, 0-9, '_' and '-'.
    static constexpr std::size_t MaxUserIdLength = 128;
    static constexpr const char* InvalidUserIdMessage =
        "The user id cannot name a save file: it must be 1 to 128 characters of A-Z, a-z, 0-9, '_' or '-'.";

    ~AbstractPersistenceService() override;
    AbstractPersistenceService(const AbstractPersistenceService&) = delete;
    AbstractPersistenceService& operator=(const AbstractPersistenceService&) = delete;

    // Installs the accessors every persistence service created afterwards uses.
    static void RegisterUserAccessors(UserDataAccessor userData, UserIdAccessor userId);

    // A version number the application may keep for its own data; -1 until set.
    [[nodiscard]] virtual int DataVersion() = 0;
    virtual void SetDataVersion(int version) = 0;

    // Domains holding data in a scope (sanitized names, "_" for the unnamed one).
    [[nodiscard]] virtual std::vector<std::string> GetDomains(PersistenceScope scope,
                                                              const std::string& userId = "") = 0;
    [[nodiscard]] virtual std::vector<std::string> GetDomainKeys(const std::string& domain,
                                                                 PersistenceScope scope,
                                                                 const std::string& userId = "") = 0;
    // The user ids that have data ("_" for data stored while nobody was signed in).
    [[nodiscard]] virtual std::vector<std::string> GetPersistedUserIds() = 0;

    // "d" for Device; for User, GetUserScopeName(userId).
    [[nodiscard]] std::string GetScopeName(PersistenceScope scope, const std::string& userId) const;
    // "u" + the given id when non-empty, else the signed-in user's id, else
    // "_". Throws ArgumentException (InvalidUserIdMessage) for an id that
    // cannot name a file; a failure of the user lookup is passed on.
    [[nodiscard]] std::string GetUserScopeName(const std::string& userId) const;
    // The rest of a scope name that begins with "u"; nothing otherwise.
    [[nodiscard]] static std::optional<std::string> GetUserIdFromScopeName(const std::string& scopeName);
    // "_" for an empty domain, else the domain unchanged.
    [[nodiscard]] static std::string GetSanitizedDomain(const std::string& domain);
    // Sanitized domain + "/" + scope name: names the files and keys the encryption.
    [[nodiscard]] std::string GetDomainPath(const std::string& domain, PersistenceScope scope,
                                            const std::string& userId) const;
    [[nodiscard]] static bool IsValidUserId(std::string_view userId) noexcept;

    // Makes this object the implementation of the PersistenceService facade.
    void SetSelfAsImplementation() override;
    void OnSetAsImplementation(Core::IServiceImplementation*) override {}
    void OnRemovedAsImplementation() override {}

protected:
    AbstractPersistenceService();

    UserDataAccessor userDataPropertyOfUserService;
    UserIdAccessor userIdPropertyOfUserData;
};

}  // namespace Orvex::Persistence

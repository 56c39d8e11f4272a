/*
 * Binds the facade to one ServiceProvider instantiation, with LocalPersistenceService as its
 * default. Reading and replacing the implementation both go through that provider, so the facade
 * keeps no state itself.
 */
#include "core/persistence/PersistenceService.h"

#include "core/persistence/LocalPersistenceService.h"
#include "core/runtime/ServiceProvider.h"

namespace Orvex::Persistence {

namespace {
using Provider = Core::ServiceProvider<IPersistenceService, LocalPersistenceService>;
}  // namespace

IPersistenceService* PersistenceService::Implementation() { return Provider::Implementation(); }

void PersistenceService::SetImplementation(IPersistenceService* implementation) {
    Provider::SetImplementation(implementation);
}

}  // namespace Orvex::Persistence

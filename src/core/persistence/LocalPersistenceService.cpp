#include "core/persistence/LocalPersistenceService.h"

#include <openssl/crypto.h>

#include <condition_variable>
#include <mutex>
#include <shared_mutex>

#include "core/runtime/ApplicationEvents.h"
#include "core/runtime/MainThreadDispatcher.h"
#include "platform/engine/Engine.h"
#include "platform/tasks/Tasks.h"

namespace Orvex::Persistence {

namespace {

// One file write at a time, across all instances.
std::mutex& DiskLock() {
    static std::mutex lock;
    return lock;
}

// Takes the read lock again when dropped (after a write-locked step that
// released it, also when that step failed).
class Relock {
public:
    explicit Relock(std::shared_lock<std::shared_mutex>& lock) : lock_(lock) {}
    ~Relock() { lock_.lock(); }
    Relock(const Relock&) = delete;
    Relock& operator=(const Relock&) = delete;

private:
    std::shared_lock<std::shared_mutex>& lock_;
};

std::string DomainPathOf(const std::string& sanitizedDomain, const std::string& scopeName) {
    return sanitizedDomain + "/" + scopeName;
}

}  // namespace

// Everything a sync on a worker needs; shared with those tasks so that they
// may outlive the service object.
struct LocalPersistenceService::State : std::enable_shared_from_this<State> {
    // Guards bulkSave, the cache, the pending map and the index. Nothing
    // that runs under it calls back into the service; file writes happen
    // outside it (under the disk lock), first reads of a domain inside it.
    mutable std::shared_mutex dataLock;
    bool bulkSave = false;
    // Domain path -> table; null means known to have no data; a path not in
    // the map was never read.
    std::map<std::string, std::shared_ptr<DomainTable>> cachedDomains;
    // Domain path -> table to write; null means delete the domain's files.
    std::map<std::string, std::shared_ptr<DomainTable>> pendingChanges;
    // Built on the first listing.
    std::optional<ScopesDomains> scopesDomains;
    // Domain paths whose damaged file a read set aside.
    std::set<std::string> setAsideDomains;

    // Serialises building the index (only one builder at a time).
    std::mutex indexInitMutex;

    // Syncs posted to a worker and not finished yet.
    mutable std::mutex runningMutex;
    mutable std::condition_variable runningChanged;
    int runningSyncs = 0;

    // With the read lock held: the domain's table (null when it has no data),
    // read from its file and cached on first use under the write lock.
    std::shared_ptr<DomainTable> GetOrInitializeDomain(const std::string& domainPath,
                                                       std::shared_lock<std::shared_mutex>& lock) {
        if (auto it = cachedDomains.find(domainPath); it != cachedDomains.end()) return it->second;
        lock.unlock();
        Relock relock(lock);
        std::unique_lock write(dataLock);
        return CachedOrRead(domainPath);
    }

    // With the write lock held: the cached table, or the one read from the
    // file (cached), or null when there is none. A damaged file is set aside
    // and leaves the listing.
    std::shared_ptr<DomainTable> CachedOrRead(const std::string& domainPath) {
        if (auto it = cachedDomains.find(domainPath); it != cachedDomains.end()) return it->second;
        bool setAside = false;
        std::shared_ptr<DomainTable> table = ReadDomainOrSetAside(domainPath, &setAside);
        cachedDomains[domainPath] = table;
        if (setAside) {
            setAsideDomains.insert(domainPath);
            const std::size_t slash = domainPath.rfind('/');
            UntrackDomain(domainPath.substr(slash + 1), domainPath.substr(0, slash));
        }
        return table;
    }

    void TrackDomain(const std::string& scopeName, const std::string& sanitizedDomain) {
        if (scopesDomains) (*scopesDomains)[scopeName].insert(sanitizedDomain);
    }

    void UntrackDomain(const std::string& scopeName, const std::string& sanitizedDomain) {
        if (!scopesDomains) return;
        if (auto it = scopesDomains->find(scopeName); it != scopesDomains->end())
            it->second.erase(sanitizedDomain);
    }

    // With the write lock held.
    void UpdatePendingChanges(const std::string& domainPath, std::shared_ptr<DomainTable> domainValues) {
        const bool startSync = pendingChanges.empty() && !bulkSave;
        pendingChanges[domainPath] = std::move(domainValues);
        if (startSync) TrySync(SyncPeriod);
    }

    // With the read lock held: builds the index of stored domains once.
    void InitializeScopesDomains(std::shared_lock<std::shared_mutex>& lock) {
        if (scopesDomains) return;
        lock.unlock();
        std::unique_lock builder(indexInitMutex);
        Relock relock(lock);
        {
            std::shared_lock check(dataLock);
            if (scopesDomains) return;
        }
        // The files must show what is pending before they are listed.
        SyncPendingChanges();
        std::unique_lock write(dataLock);
        if (!scopesDomains) scopesDomains = ReadScopesDomainsNames();
    }

    void TrySync(std::chrono::milliseconds initialDelay) {
        std::shared_ptr<State> self = shared_from_this();
        if (initialDelay.count() <= 0 || Platform::Engine::TryCurrent() == nullptr) {
            PostSync();
            return;
        }
        Platform::Task<void> delay =
            Platform::Tasks::DelayRealtime(std::chrono::duration<double>(initialDelay).count());
        (void)delay.ContinueWith([self](const Platform::Task<void>&) { self->PostSync(); });
    }

    // Counts a posted sync as running until its work item has run or was
    // dropped unrun (a pool that is shutting down drops it).
    class RunningSync {
    public:
        explicit RunningSync(std::shared_ptr<State> state) : state_(std::move(state)) {
            std::lock_guard lock(state_->runningMutex);
            ++state_->runningSyncs;
        }
        ~RunningSync() {
            std::lock_guard lock(state_->runningMutex);
            --state_->runningSyncs;
            state_->runningChanged.notify_all();
        }
        RunningSync(const RunningSync&) = delete;
        RunningSync& operator=(const RunningSync&) = delete;
        [[nodiscard]] State& Get() const noexcept { return *state_; }

    private:
        std::shared_ptr<State> state_;
    };

    void PostSync() {
        auto running = std::make_shared<RunningSync>(shared_from_this());
        (void)Platform::Tasks::Run([running] {
            try {
                running->Get().SyncPendingChanges();
            } catch (...) {
                // A sync never throws on its own account: each failed domain
                // is queued for a retry.
            }
            // The cryptography library keeps per-thread state (random
            // generators, error queues). Pool threads outlive the library's
            // own clean-up at exit, so they must not keep any between tasks.
            OPENSSL_thread_stop();
        });
    }

    void SyncPendingChanges() {
        std::vector<std::string> deferred;
        for (;;) {
            std::unique_lock data(dataLock);
            if (bulkSave || pendingChanges.empty()) break;
            auto first = pendingChanges.begin();
            const std::string domainPath = first->first;
            const std::shared_ptr<DomainTable> table = first->second;
            pendingChanges.erase(first);
            std::optional<ValueBytes> body;
            try {
                body = SerializeDomain(table.get(), domainPath);
            } catch (...) {
                data.unlock();
                ScheduleRetry(domainPath, deferred);
                continue;
            }
            // Taken before the data lock goes, so files are written in the
            // order their bodies were encoded, even across several loops.
            std::unique_lock disk(DiskLock());
            data.unlock();
            try {
                WriteDomain(domainPath, body);
            } catch (...) {
                disk.unlock();
                ScheduleRetry(domainPath, deferred);
            }
        }
        if (deferred.empty()) return;
        // No engine clock to wait on: the domains wait for the next sync.
        std::unique_lock data(dataLock);
        for (const std::string& domainPath : deferred) {
            auto cached = cachedDomains.find(domainPath);
            if (cached != cachedDomains.end()) pendingChanges.try_emplace(domainPath, cached->second);
        }
    }

    // Queues the domain's then-current content again after RetryPeriod.
    void ScheduleRetry(const std::string& domainPath, std::vector<std::string>& deferred) {
        if (Platform::Engine::TryCurrent() == nullptr) {
            deferred.push_back(domainPath);
            return;
        }
        std::shared_ptr<State> self = shared_from_this();
        try {
            Platform::Task<void> delay =
                Platform::Tasks::DelayRealtime(std::chrono::duration<double>(RetryPeriod).count());
            (void)delay.ContinueWith([self, domainPath](const Platform::Task<void>&) {
                std::unique_lock data(self->dataLock);
                auto cached = self->cachedDomains.find(domainPath);
                if (cached != self->cachedDomains.end())
                    self->UpdatePendingChanges(domainPath, cached->second);
            });
        } catch (...) {
            deferred.push_back(domainPath);
        }
    }

    // Writes the domain's pending change, if any, on the calling thread. The
    // disk lock is taken before the data lock goes, as a sync takes it, so a
    // write of the domain that a sync already started ends first.
    void SyncDomainNow(const std::string& domainPath) {
        std::unique_lock data(dataLock);
        auto pending = pendingChanges.find(domainPath);
        if (pending == pendingChanges.end()) {
            std::unique_lock disk(DiskLock());
            return;
        }
        const std::shared_ptr<DomainTable> table = pending->second;
        pendingChanges.erase(pending);
        std::vector<std::string> deferred;
        try {
            std::optional<ValueBytes> body = SerializeDomain(table.get(), domainPath);
            std::unique_lock disk(DiskLock());
            data.unlock();
            WriteDomain(domainPath, body);
        } catch (...) {
            if (data.owns_lock()) data.unlock();
            ScheduleRetry(domainPath, deferred);
        }
        if (deferred.empty()) return;
        if (!data.owns_lock()) data.lock();
        for (const std::string& path : deferred) {
            auto cached = cachedDomains.find(path);
            if (cached != cachedDomains.end()) pendingChanges.try_emplace(path, cached->second);
        }
    }

    void WaitForRunningSyncs() const {
        std::unique_lock lock(runningMutex);
        runningChanged.wait(lock, [this] { return runningSyncs == 0; });
    }
};

LocalPersistenceService::LocalPersistenceService() : state_(std::make_shared<State>()) {}

LocalPersistenceService::~LocalPersistenceService() = default;

// ---- values -------------------------------------------------------------------

PersistedReadStatus LocalPersistenceService::GetValue(const std::string& key, const std::string& domain,
                                                      PersistenceScope scope, const std::string& userId,
                                                      IValueReader& reader) {
    const std::string domainPath = GetDomainPath(domain, scope, userId);
    ValueBytes bytes;
    {
        std::shared_lock lock(state_->dataLock);
        const std::shared_ptr<DomainTable> table = state_->GetOrInitializeDomain(domainPath, lock);
        if (table == nullptr) return PersistedReadStatus::Missing;
        auto it = table->find(key);
        if (it == table->end() || it->second.empty()) return PersistedReadStatus::Missing;
        bytes = it->second;
    }
    return reader.ReadBytes(bytes) ? PersistedReadStatus::Found : PersistedReadStatus::Undecodable;
}

void LocalPersistenceService::SetValue(const std::string& key, std::shared_ptr<const PersistedValue> value,
                                       const std::string& domain, PersistenceScope scope,
                                       const std::string& userId) {
    const std::string sanitized = GetSanitizedDomain(domain);
    const std::string scopeName = GetScopeName(scope, userId);
    const std::string domainPath = DomainPathOf(sanitized, scopeName);
    ValueBytes bytes = value->Serialize();

    std::unique_lock lock(state_->dataLock);
    std::shared_ptr<DomainTable> table = state_->CachedOrRead(domainPath);
    if (table == nullptr) {
        table = std::make_shared<DomainTable>();
        state_->cachedDomains[domainPath] = table;
    }
    if (table->empty()) state_->TrackDomain(scopeName, sanitized);
    (*table)[key] = std::move(bytes);
    state_->UpdatePendingChanges(domainPath, table);
}

void LocalPersistenceService::SyncDomainNow(const std::string& domain, PersistenceScope scope,
                                            const std::string& userId) {
    state_->SyncDomainNow(GetDomainPath(domain, scope, userId));
}

bool LocalPersistenceService::WasSetAside(const std::string& domain, PersistenceScope scope,
                                          const std::string& userId) {
    const std::string domainPath = GetDomainPath(domain, scope, userId);
    std::shared_lock lock(state_->dataLock);
    return state_->setAsideDomains.contains(domainPath);
}

void LocalPersistenceService::Delete(const std::string& key, const std::string& domain,
                                     PersistenceScope scope, const std::string& userId) {
    const std::string sanitized = GetSanitizedDomain(domain);
    const std::string scopeName = GetScopeName(scope, userId);
    const std::string domainPath = DomainPathOf(sanitized, scopeName);

    std::unique_lock lock(state_->dataLock);
    std::shared_ptr<DomainTable> table = state_->CachedOrRead(domainPath);
    if (table == nullptr || table->erase(key) == 0) return;
    if (table->empty()) {
        state_->cachedDomains[domainPath] = nullptr;
        state_->UntrackDomain(scopeName, sanitized);
        state_->UpdatePendingChanges(domainPath, nullptr);
    } else {
        state_->UpdatePendingChanges(domainPath, table);
    }
}

void LocalPersistenceService::DeleteDomain(const std::string& domain, PersistenceScope scope,
                                           const std::string& userId) {
    const std::string sanitized = GetSanitizedDomain(domain);
    const std::string scopeName = GetScopeName(scope, userId);
    const std::string domainPath = DomainPathOf(sanitized, scopeName);

    std::unique_lock lock(state_->dataLock);
    auto cached = state_->cachedDomains.find(domainPath);
    if (cached != state_->cachedDomains.end() && cached->second == nullptr) return;
    state_->cachedDomains[domainPath] = nullptr;
    state_->UntrackDomain(scopeName, sanitized);
    state_->UpdatePendingChanges(domainPath, nullptr);
}

void LocalPersistenceService::StartBulkSave() {
    std::unique_lock lock(state_->dataLock);
    state_->bulkSave = true;
}

void LocalPersistenceService::StopBulkSave() {
    {
        std::unique_lock lock(state_->dataLock);
        state_->bulkSave = false;
    }
    state_->TrySync(std::chrono::milliseconds(0));
}

int LocalPersistenceService::DataVersion() {
    return Get<int>(VersionKey, InternalDomain, PersistenceScope::Device, "", -1);
}

void LocalPersistenceService::SetDataVersion(int version) {
    Set(VersionKey, version, InternalDomain, PersistenceScope::Device, "");
}

// ---- listings -------------------------------------------------------------------

std::vector<std::string> LocalPersistenceService::GetDomains(PersistenceScope scope,
                                                             const std::string& userId) {
    const std::string scopeName = GetScopeName(scope, userId);
    std::shared_lock lock(state_->dataLock);
    state_->InitializeScopesDomains(lock);
    auto it = state_->scopesDomains->find(scopeName);
    if (it == state_->scopesDomains->end()) return {};
    return {it->second.begin(), it->second.end()};
}

std::vector<std::string> LocalPersistenceService::GetDomainKeys(const std::string& domain,
                                                                PersistenceScope scope,
                                                                const std::string& userId) {
    const std::string domainPath = GetDomainPath(domain, scope, userId);
    std::shared_lock lock(state_->dataLock);
    const std::shared_ptr<DomainTable> table = state_->GetOrInitializeDomain(domainPath, lock);
    std::vector<std::string> keys;
    if (table == nullptr) return keys;
    keys.reserve(table->size());
    for (const auto& entry : *table) keys.push_back(entry.first);
    return keys;
}

std::vector<std::string> LocalPersistenceService::GetPersistedUserIds() {
    std::shared_lock lock(state_->dataLock);
    state_->InitializeScopesDomains(lock);
    std::vector<std::string> ids;
    for (const auto& entry : *state_->scopesDomains) {
        std::optional<std::string> id = GetUserIdFromScopeName(entry.first);
        if (id && !id->empty()) ids.push_back(std::move(*id));
    }
    return ids;
}

// ---- application notifications and syncing ------------------------------------------

void LocalPersistenceService::OnSetAsImplementation(Core::IServiceImplementation*) {
    if (Platform::Engine::TryCurrent() == nullptr || Core::MainThreadDispatcher::Implementation() == nullptr)
        return;
    Core::ApplicationEvents* events = Core::ApplicationEvents::Instance();
    if (events == nullptr) return;
    std::weak_ptr<State> weak = state_;
    auto syncNow = [weak] {
        if (auto state = weak.lock()) state->TrySync(std::chrono::milliseconds(0));
    };
    focused_ = events->SubscribeFocused([syncNow](bool) { syncNow(); });
    paused_ = events->SubscribePaused([syncNow](bool) { syncNow(); });
    quitting_ = events->SubscribeQuitting(syncNow);
}

void LocalPersistenceService::OnRemovedAsImplementation() {
    focused_.Reset();
    paused_.Reset();
    quitting_.Reset();
    state_->TrySync(std::chrono::milliseconds(0));
}

void LocalPersistenceService::ApplicationEvent(bool) { state_->TrySync(std::chrono::milliseconds(0)); }

void LocalPersistenceService::TrySyncPendingChanges(std::chrono::milliseconds initialDelay) {
    state_->TrySync(initialDelay);
}

void LocalPersistenceService::SyncPendingChanges() { state_->SyncPendingChanges(); }

void LocalPersistenceService::WaitForRunningSyncs() const { state_->WaitForRunningSyncs(); }

}  // namespace Orvex::Persistence

/*
 * Tracks which thread holds which mode as per-thread counts in holds_, with shared totals beside
 * them. The Enter methods find the caller's entry, then grant, refuse or wait on changed_ until
 * their condition holds, and raise the count. The Exit methods lower it, drop an emptied entry and
 * wake the waiters. mutex_ protects only this bookkeeping: a held mode is a count, not a locked
 * mutex.
 */
#include "core/config/ReentrantReaderWriterLock.h"

#include "core/config/ConfigurationExceptions.h"

namespace Orvex::Configuration {

namespace {
const std::thread::id None{};
}  // namespace

// Returns a copy and adds no entry, so the const queries leave holds_ unchanged.
ReentrantReaderWriterLock::Holds ReentrantReaderWriterLock::HoldsOf(std::thread::id thread) const {
    for (const auto& [holder, holds] : holds_) {
        if (holder == thread) return holds;
    }
    return Holds{};
}

ReentrantReaderWriterLock::Holds& ReentrantReaderWriterLock::EntryOf(std::thread::id thread) {
    for (auto& [holder, holds] : holds_) {
        if (holder == thread) return holds;
    }
    return holds_.emplace_back(thread, Holds{}).second;
}

void ReentrantReaderWriterLock::Forget(std::thread::id thread) {
    for (std::size_t i = 0; i < holds_.size(); ++i) {
        if (holds_[i].first != thread) continue;
        const Holds& h = holds_[i].second;
        if (h.read == 0 && h.upgradeable == 0 && h.write == 0) {
            // The last entry fills the gap, so references into holds_ must not be used after this
            // call.
            if (i + 1 != holds_.size()) holds_[i] = holds_.back();
            holds_.pop_back();
        }
        return;
    }
}

bool ReentrantReaderWriterLock::EnterRead(bool wait) {
    const auto self = std::this_thread::get_id();
    std::unique_lock lock(mutex_);
    // A new thread gets an entry with zero counts here, which is why giving up below calls Forget.
    Holds& mine = EntryOf(self);
    // Re-entry never waits: this thread already keeps writers out.
    if (mine.read == 0 && mine.upgradeable == 0 && mine.write == 0) {
        const auto canEnter = [&] { return writer_ == None && waitingWriters_ == 0; };
        if (!canEnter()) {
            if (!wait) {
                Forget(self);
                return false;
            }
            changed_.wait(lock, canEnter);
        }
    }
    // Looked up again because the wait releases the mutex: other threads may have grown holds_ or
    // moved its entries, leaving `mine` dangling.
    ++EntryOf(self).read;
    ++totalReads_;
    return true;
}

bool ReentrantReaderWriterLock::EnterUpgradeable(bool wait) {
    const auto self = std::this_thread::get_id();
    std::unique_lock lock(mutex_);
    Holds& mine = EntryOf(self);
    if (mine.upgradeable > 0 || mine.write > 0) {
        ++mine.upgradeable;
        // A thread in write mode can get here with no upgradeable count yet; recording it lets it
        // leave write mode and stay the one upgrader.
        upgrader_ = self;
        return true;
    }
    if (mine.read > 0) {
        throw LockRecursionException("Upgradeable read mode cannot be taken while holding only read mode.");
    }
    const auto canEnter = [&] { return writer_ == None && upgrader_ == None && waitingWriters_ == 0; };
    if (!canEnter()) {
        if (!wait) {
            Forget(self);
            return false;
        }
        changed_.wait(lock, canEnter);
    }
    ++EntryOf(self).upgradeable;
    upgrader_ = self;
    return true;
}

bool ReentrantReaderWriterLock::EnterWrite(bool wait) {
    const auto self = std::this_thread::get_id();
    std::unique_lock lock(mutex_);
    Holds& mine = EntryOf(self);
    if (mine.write > 0) {
        ++mine.write;
        return true;
    }
    if (mine.read > 0 && mine.upgradeable == 0) {
        throw LockRecursionException("Write mode cannot be taken while holding only read mode.");
    }
    const auto canEnter = [&] {
        // The caller's own reads do not block it: with totalReads_ 3 and 1 of its own, 2 remain
        // and it waits; with 1 and 1, 0 remain and it may enter. Read afresh at each test, as
        // entries move during a wait.
        const int ownReads = HoldsOf(self).read;
        return writer_ == None && (upgrader_ == None || upgrader_ == self) && totalReads_ - ownReads == 0;
    };
    if (!canEnter()) {
        if (!wait) {
            Forget(self);
            return false;
        }
        // While this is above 0, newcomers to the other two modes wait. EnterWrite itself does not
        // test it, so the upgradeable holder can still move to write mode while another writer
        // waits.
        ++waitingWriters_;
        changed_.wait(lock, canEnter);
        --waitingWriters_;
    }
    ++EntryOf(self).write;
    writer_ = self;
    return true;
}

void ReentrantReaderWriterLock::EnterReadLock() { EnterRead(true); }
void ReentrantReaderWriterLock::EnterUpgradeableReadLock() { EnterUpgradeable(true); }
void ReentrantReaderWriterLock::EnterWriteLock() { EnterWrite(true); }
bool ReentrantReaderWriterLock::TryEnterReadLock() { return EnterRead(false); }
bool ReentrantReaderWriterLock::TryEnterUpgradeableReadLock() { return EnterUpgradeable(false); }
bool ReentrantReaderWriterLock::TryEnterWriteLock() { return EnterWrite(false); }

void ReentrantReaderWriterLock::ExitReadLock() {
    const auto self = std::this_thread::get_id();
    {
        std::lock_guard lock(mutex_);
        Holds& mine = EntryOf(self);
        if (mine.read == 0) {
            // EntryOf may just have made an empty entry; this drops it, but keeps one that counts
            // other modes.
            Forget(self);
            throw SynchronizationLockException("The read mode is being released without being held.");
        }
        --mine.read;
        --totalReads_;
        Forget(self);
    }
    // Waiters test different conditions, so all are woken: waking one could pick a thread that
    // still cannot enter and leave one that can asleep.
    changed_.notify_all();
}

void ReentrantReaderWriterLock::ExitUpgradeableReadLock() {
    const auto self = std::this_thread::get_id();
    {
        std::lock_guard lock(mutex_);
        Holds& mine = EntryOf(self);
        if (mine.upgradeable == 0) {
            Forget(self);
            throw SynchronizationLockException(
                "The upgradeable read mode is being released without being held.");
        }
        // Only the last exit frees the mode: after two entries the first exit leaves the count at
        // 1 and upgrader_ set.
        if (--mine.upgradeable == 0) upgrader_ = None;
        Forget(self);
    }
    changed_.notify_all();
}

void ReentrantReaderWriterLock::ExitWriteLock() {
    const auto self = std::this_thread::get_id();
    {
        std::lock_guard lock(mutex_);
        Holds& mine = EntryOf(self);
        if (mine.write == 0) {
            Forget(self);
            throw SynchronizationLockException("The write mode is being released without being held.");
        }
        // Read or upgradeable counts taken meanwhile remain, so the thread steps down to them
        // without another writer getting in between.
        if (--mine.write == 0) writer_ = None;
        Forget(self);
    }
    changed_.notify_all();
}

// Tells of read mode alone: a thread in write mode that took no read gets false.
bool ReentrantReaderWriterLock::IsReadLockHeld() const {
    std::lock_guard lock(mutex_);
    return HoldsOf(std::this_thread::get_id()).read > 0;
}

bool ReentrantReaderWriterLock::IsUpgradeableReadLockHeld() const {
    std::lock_guard lock(mutex_);
    return HoldsOf(std::this_thread::get_id()).upgradeable > 0;
}

bool ReentrantReaderWriterLock::IsWriteLockHeld() const {
    std::lock_guard lock(mutex_);
    return HoldsOf(std::this_thread::get_id()).write > 0;
}

}  // namespace Orvex::Configuration

#include "core/config/ReentrantReaderWriterLock.h"

#include "core/config/ConfigurationExceptions.h"

namespace Orvex::Configuration {

namespace {
const std::thread::id None{};
}  // namespace

ReentrantReaderWriterLock::Holds ReentrantReaderWriterLock::HoldsOf(std::thread::id thread) const {
    auto found = holds_.find(thread);
    return found == holds_.end() ? Holds{} : found->second;
}

void ReentrantReaderWriterLock::Forget(std::thread::id thread) {
    auto found = holds_.find(thread);
    if (found == holds_.end()) return;
    const Holds& h = found->second;
    if (h.read == 0 && h.upgradeable == 0 && h.write == 0) holds_.erase(found);
}

bool ReentrantReaderWriterLock::EnterRead(bool wait) {
    const auto self = std::this_thread::get_id();
    std::unique_lock lock(mutex_);
    Holds& mine = holds_[self];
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
    ++holds_[self].read;
    ++totalReads_;
    return true;
}

bool ReentrantReaderWriterLock::EnterUpgradeable(bool wait) {
    const auto self = std::this_thread::get_id();
    std::unique_lock lock(mutex_);
    Holds& mine = holds_[self];
    if (mine.upgradeable > 0 || mine.write > 0) {
        ++mine.upgradeable;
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
    ++holds_[self].upgradeable;
    upgrader_ = self;
    return true;
}

bool ReentrantReaderWriterLock::EnterWrite(bool wait) {
    const auto self = std::this_thread::get_id();
    std::unique_lock lock(mutex_);
    Holds& mine = holds_[self];
    if (mine.write > 0) {
        ++mine.write;
        return true;
    }
    if (mine.read > 0 && mine.upgradeable == 0) {
        throw LockRecursionException("Write mode cannot be taken while holding only read mode.");
    }
    const auto canEnter = [&] {
        const int ownReads = HoldsOf(self).read;
        return writer_ == None && (upgrader_ == None || upgrader_ == self) && totalReads_ - ownReads == 0;
    };
    if (!canEnter()) {
        if (!wait) {
            Forget(self);
            return false;
        }
        ++waitingWriters_;
        changed_.wait(lock, canEnter);
        --waitingWriters_;
    }
    ++holds_[self].write;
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
        auto found = holds_.find(self);
        if (found == holds_.end() || found->second.read == 0) {
            throw SynchronizationLockException("The read mode is being released without being held.");
        }
        --found->second.read;
        --totalReads_;
        Forget(self);
    }
    changed_.notify_all();
}

void ReentrantReaderWriterLock::ExitUpgradeableReadLock() {
    const auto self = std::this_thread::get_id();
    {
        std::lock_guard lock(mutex_);
        auto found = holds_.find(self);
        if (found == holds_.end() || found->second.upgradeable == 0) {
            throw SynchronizationLockException("The upgradeable read mode is being released without being held.");
        }
        if (--found->second.upgradeable == 0) upgrader_ = None;
        Forget(self);
    }
    changed_.notify_all();
}

void ReentrantReaderWriterLock::ExitWriteLock() {
    const auto self = std::this_thread::get_id();
    {
        std::lock_guard lock(mutex_);
        auto found = holds_.find(self);
        if (found == holds_.end() || found->second.write == 0) {
            throw SynchronizationLockException("The write mode is being released without being held.");
        }
        if (--found->second.write == 0) writer_ = None;
        Forget(self);
    }
    changed_.notify_all();
}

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

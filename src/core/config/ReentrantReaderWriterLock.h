#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace Orvex::Configuration {

// A reader/writer lock with three modes that a thread may re-enter:
// - read: any number of threads at once;
// - upgradeable read: one thread at a time, alongside readers; the thread
//   holding it may also take write mode;
// - write: one thread, alone.
// A thread holding write or upgradeable-read mode may also take read mode
// (and write mode may take upgradeable read); every mode may be taken again
// by the thread that holds it. Each Enter is paired with an Exit of the same
// mode on the same thread.
//
// Taking write or upgradeable-read mode while holding only read mode would
// wait for itself: it throws LockRecursionException instead. Exiting a mode
// the thread does not hold throws SynchronizationLockException. A thread
// waiting for write mode holds back threads that newly ask for read or
// upgradeable-read mode, so writers are not starved.
class ReentrantReaderWriterLock {
public:
    ReentrantReaderWriterLock() = default;
    ReentrantReaderWriterLock(const ReentrantReaderWriterLock&) = delete;
    ReentrantReaderWriterLock& operator=(const ReentrantReaderWriterLock&) = delete;

    void EnterReadLock();
    void ExitReadLock();
    void EnterUpgradeableReadLock();
    void ExitUpgradeableReadLock();
    void EnterWriteLock();
    void ExitWriteLock();

    // Take the mode only when that needs no waiting; false otherwise.
    [[nodiscard]] bool TryEnterReadLock();
    [[nodiscard]] bool TryEnterUpgradeableReadLock();
    [[nodiscard]] bool TryEnterWriteLock();

    // Whether the calling thread holds the mode.
    [[nodiscard]] bool IsReadLockHeld() const;
    [[nodiscard]] bool IsUpgradeableReadLockHeld() const;
    [[nodiscard]] bool IsWriteLockHeld() const;

private:
    struct Holds {
        int read = 0;
        int upgradeable = 0;
        int write = 0;
    };

    // Each returns whether the mode was taken; with `wait` false it never blocks.
    bool EnterRead(bool wait);
    bool EnterUpgradeable(bool wait);
    bool EnterWrite(bool wait);

    [[nodiscard]] Holds HoldsOf(std::thread::id thread) const;
    // The thread's entry, made (all counts 0) when it has none. Valid until
    // the mutex is next released: other threads add and drop entries.
    Holds& EntryOf(std::thread::id thread);
    // Drops the thread's entry once it holds nothing.
    void Forget(std::thread::id thread);

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    // One entry per thread holding a mode (and per thread waiting for one):
    // a handful at most, so a flat list that keeps its capacity serves
    // lookups without hashing and entering without allocating.
    std::vector<std::pair<std::thread::id, Holds>> holds_;
    int totalReads_ = 0;
    std::thread::id upgrader_;  // default id: none
    std::thread::id writer_;    // default id: none
    int waitingWriters_ = 0;
};

}  // namespace Orvex::Configuration

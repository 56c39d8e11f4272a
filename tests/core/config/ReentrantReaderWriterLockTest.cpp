/*
 * Pins down the rules of a lock with read, upgradeable and write modes: what one thread may nest,
 * what other threads may take meanwhile, and which calls throw. Holds belong to threads, so
 * exclusion can only be probed from a second thread. Those probes use the Try calls and release
 * what they take before their thread ends.
 */
#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <string>
#include <thread>

#include "core/config/ConfigurationExceptions.h"
#include "core/config/ReentrantReaderWriterLock.h"

using namespace Orvex::Configuration;

namespace {

// Runs `probe` on another thread and returns its result.
bool OnOtherThread(const std::function<bool()>& probe) {
    // join() ends the probe before result is read, so a plain bool is enough. A probe that blocked
    // would hang the test here.
    bool result = false;
    std::thread([&] { result = probe(); }).join();
    return result;
}

}  // namespace

TEST(ReentrantReaderWriterLock, HolderOfWriteOrUpgradeableModeReentersEveryMode) {
    ReentrantReaderWriterLock lock;
    lock.EnterUpgradeableReadLock();
    lock.EnterReadLock();
    lock.EnterWriteLock();
    lock.EnterWriteLock();
    lock.EnterReadLock();
    lock.EnterUpgradeableReadLock();
    EXPECT_TRUE(lock.IsWriteLockHeld());
    EXPECT_TRUE(lock.IsUpgradeableReadLockHeld());
    EXPECT_TRUE(lock.IsReadLockHeld());
    // The exits mirror the entries. Write mode was entered twice, so the first ExitWriteLock()
    // only lowers the count and the second gives the mode up.
    lock.ExitUpgradeableReadLock();
    lock.ExitReadLock();
    lock.ExitWriteLock();
    lock.ExitWriteLock();
    EXPECT_FALSE(lock.IsWriteLockHeld());
    lock.ExitReadLock();
    lock.ExitUpgradeableReadLock();
    EXPECT_FALSE(lock.IsUpgradeableReadLockHeld());
    EXPECT_FALSE(lock.IsReadLockHeld());
    // Another thread can get write mode only if no hold of any mode is left over.
    EXPECT_TRUE(OnOtherThread([&] {
        const bool taken = lock.TryEnterWriteLock();
        if (taken) lock.ExitWriteLock();
        return taken;
    }));
}

TEST(ReentrantReaderWriterLock, ModesExcludeOtherThreadsAsDescribed) {
    struct Case {
        const char* held;
        bool readOk;
        bool upgradeableOk;
        bool writeOk;
    };
    // Flags are in the order read, upgradeable, write. A reader admits other readers and one
    // upgradeable holder; an upgradeable holder still admits readers but no second of its kind; a
    // writer admits nobody.
    const Case cases[] = {
        {"read", true, true, false},
        {"upgradeable", true, false, false},
        {"write", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.held);
        ReentrantReaderWriterLock lock;
        const std::string held = c.held;
        if (held == "read") lock.EnterReadLock();
        if (held == "upgradeable") lock.EnterUpgradeableReadLock();
        if (held == "write") lock.EnterWriteLock();

        EXPECT_EQ(OnOtherThread([&] {
                      const bool taken = lock.TryEnterReadLock();
                      if (taken) lock.ExitReadLock();
                      return taken;
                  }),
                  c.readOk);
        EXPECT_EQ(OnOtherThread([&] {
                      const bool taken = lock.TryEnterUpgradeableReadLock();
                      if (taken) lock.ExitUpgradeableReadLock();
                      return taken;
                  }),
                  c.upgradeableOk);
        EXPECT_EQ(OnOtherThread([&] {
                      const bool taken = lock.TryEnterWriteLock();
                      if (taken) lock.ExitWriteLock();
                      return taken;
                  }),
                  c.writeOk);

        if (held == "read") lock.ExitReadLock();
        if (held == "upgradeable") lock.ExitUpgradeableReadLock();
        if (held == "write") lock.ExitWriteLock();
    }
}

TEST(ReentrantReaderWriterLock, UpgradeWaitsForOtherReadersToLeave) {
    ReentrantReaderWriterLock lock;
    lock.EnterUpgradeableReadLock();
    // The promises fix the order: entered shows that the reader holds the lock before it is
    // probed, and leave keeps it there until the checks are done.
    std::promise<void> entered;
    std::promise<void> leave;
    std::thread reader([&] {
        lock.EnterReadLock();
        entered.set_value();
        leave.get_future().wait();
        lock.ExitReadLock();
    });
    entered.get_future().wait();
    EXPECT_FALSE(lock.TryEnterWriteLock());
    // The read hold belongs to the other thread. This one holds only upgradeable mode, so it has
    // no read entry to exit.
    EXPECT_THROW(lock.ExitReadLock(), SynchronizationLockException);
    // Has to precede EnterWriteLock(), which would otherwise wait for a reader that never leaves.
    leave.set_value();
    lock.EnterWriteLock();  // returns once the reader has left
    EXPECT_TRUE(lock.IsWriteLockHeld());
    reader.join();
    lock.ExitWriteLock();
    lock.ExitUpgradeableReadLock();
}

TEST(ReentrantReaderWriterLock, RefusesModesThatCouldOnlyDeadlock) {
    ReentrantReaderWriterLock lock;
    lock.EnterReadLock();
    // Write mode waits for readers to leave, and this thread is itself one, so the wait could not
    // end; the call throws instead.
    EXPECT_THROW(lock.EnterWriteLock(), LockRecursionException);
    EXPECT_THROW(lock.EnterUpgradeableReadLock(), LockRecursionException);
    // The refused calls left the read hold intact: it can still be nested, and two exits match the
    // two entries.
    lock.EnterReadLock();
    lock.ExitReadLock();
    lock.ExitReadLock();
    // Nothing is held any more, so an exit from any mode is refused instead of driving a count
    // below zero.
    EXPECT_THROW(lock.ExitReadLock(), SynchronizationLockException);
    EXPECT_THROW(lock.ExitWriteLock(), SynchronizationLockException);
    EXPECT_THROW(lock.ExitUpgradeableReadLock(), SynchronizationLockException);
}

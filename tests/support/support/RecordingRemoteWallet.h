/*
 * Keeps server messages in `received` and lets a test steer each reply through two hooks,
 * `onMessage` and `answer`. Control stays on the caller's thread: record, then hook, then answer.
 * Nothing here takes a lock, so a test that reads the public fields while another thread delivers
 * messages must synchronise by itself.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tasks/Task.h"
#include "wallet/remote/IQbxServiceRemoteBackend.h"

namespace CorvaTest {

// The remote wallet backend as services hand it server bytes: every message,
// in order, answered by `answer` (none when unset), with `onMessage` called
// after each one is recorded, and the wallet-state requests counted. The
// purchase side is never used.
class RecordingRemoteWallet : public Orvex::Qbx::IQbxServiceRemoteBackend {
public:
    struct Received {
        std::uint64_t MessageId;
        std::string Bytes;
        Orvex::Qbx::Text Context;
    };

    // The callback is dropped, so this backend never sends a message through it.
    void SetSendMessageCallback(Orvex::Qbx::SendMessageCallbackFunction) override {}
    std::optional<Orvex::Qbx::QbxUpdate> ReceiveMessage(std::uint64_t messageId, std::string_view messageData,
                                                        const Orvex::Qbx::Text& context) override {
        // `messageData` is only a view, so the bytes are copied to stay readable after the
        // caller's buffer has gone.
        received.push_back(Received{messageId, std::string(messageData), context});
        // Runs between recording and answering: the hook already finds this message at
        // `received.back()`, and an `answer` it sets applies to this same message.
        if (onMessage) onMessage();
        return answer ? answer() : std::nullopt;
    }
    // Refuses without touching the error argument, which keeps whatever the caller put there.
    bool CanPerformTransaction(const Orvex::Qbx::TransactionPtr&, Orvex::Qbx::TransactionErrorPtr&) override {
        return false;
    }
    bool HasTransactionReachedLimit(const Orvex::Qbx::TransactionPtr&) override { return false; }
    Platform::Task<Orvex::Qbx::QbxUpdate> ProcessSoftPurchaseTransaction(
        Orvex::Qbx::TransactionPtr, std::optional<Orvex::Qbx::AssociatedData>) override {
        // Not a coroutine, so the exception leaves the call itself, before any task exists to
        // await.
        throw std::logic_error("unused");
    }
    Platform::Task<Orvex::Qbx::ProcessInAppPurchaseTransactionResult> ProcessInAppPurchaseTransaction(
        Orvex::Qbx::TransactionPtr, Orvex::InAppPurchasing::Transaction,
        std::optional<Orvex::Qbx::AssociatedData>) override {
        throw std::logic_error("unused");
    }
    std::optional<Orvex::Qbx::QbxUpdate> ProcessInAppPurchaseSuccess(
        const Orvex::Qbx::TransactionPtr&, const Orvex::InAppPurchasing::Transaction&,
        const std::optional<Orvex::Qbx::AssociatedData>&) override {
        return std::nullopt;
    }
    std::optional<Orvex::Qbx::QbxUpdate> ProcessInAppPurchaseFailure(
        const Orvex::Qbx::TransactionPtr&, const std::optional<std::string>&,
        const std::optional<Orvex::Qbx::AssociatedData>&, std::int32_t, const std::string&) override {
        return std::nullopt;
    }
    std::optional<Orvex::Qbx::QbxUpdate> ProcessInAppPurchaseCancellation(
        const Orvex::Qbx::TransactionPtr&, const std::optional<std::string>&,
        const std::optional<Orvex::Qbx::AssociatedData>&) override {
        return std::nullopt;
    }
    bool ProcessesInAppPurchaseTransactions() override { return false; }
    void RequestWalletState() override { ++walletStateRequests; }

    std::vector<Received> received;
    int walletStateRequests = 0;
    std::function<void()> onMessage;
    // Called once per message, so replies that differ need state inside the callable.
    std::function<std::optional<Orvex::Qbx::QbxUpdate>()> answer;
};

}  // namespace CorvaTest

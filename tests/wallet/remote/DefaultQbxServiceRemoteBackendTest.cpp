/*
 * Drives the remote backend from both ends. A purchase call puts a protobuf message into sent and
 * returns a task. Receive then plays the server, handing in a message under a request id, which
 * writes the wallet and completes the task waiting on that id. Store purchases go one step
 * further: some outcomes stay queued until a store callback such as ProcessInAppPurchaseSuccess
 * collects them. Since nextId supplies the request ids, an answer meant for the latest request
 * goes to nextId - 1. The later tests end requests without an answer: connection closed, backend
 * destroyed, id reused, send refused.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "RemoteTestSupport.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"

using namespace RemoteTest;
using Orvex::Core::GlobalEventDispatcher;
using ServiceTest::Describe;
using Result = ProcessInAppPurchaseTransactionResult;

namespace {

// The claims limit is checked first, then the condition, then the cost. The row "limit before
// condition" pins the first step: its condition would fail with General/4, yet the result is
// General/5.
TEST_F(RemoteBackendTest, CanPerformTransactionRunsTheChecksInOrder) {
    struct Case {
        const char* name;
        std::optional<std::int32_t> limit;
        // Having no entry is not the same as an entry of 0. With limit 0, no entry passes, while
        // an entry of 0 gives General/5 because 0 claims already reach a limit of 0.
        std::optional<std::uint32_t> claimed;  // an entry from a State
        Text condition;
        // false means the condition was evaluated and not met (General/3); nullopt means it could
        // not be evaluated (General/4).
        std::optional<bool> conditionAnswer;
        bool checkCondition;
        Text costOverride;
        std::optional<std::int64_t> overrideCoins;  // none: the override yields nothing
        std::int64_t cost;
        std::string expected;  // "ok" or the error
    };
    // The wallet holds 50 coins in each row, so a cost of 51 is one too many. An override replaces
    // the cost rather than adding to it: 20 in place of 500 is affordable, 60 in place of 10 is
    // not. An override that yields nothing is an error and does not fall back to the cost of 10.
    const Case cases[] = {
        {"limit 1, no entry", 1, {}, {}, true, true, {}, {}, 10, "ok"},
        {"limit 1, claimed once", 1, 1, {}, true, true, {}, {}, 10, "General/5"},
        {"limit 0, no entry", 0, {}, {}, true, true, {}, {}, 10, "ok"},
        {"limit 0, entry 0", 0, 0, {}, true, true, {}, {}, 10, "General/5"},
        {"no limit, claimed often", {}, 9, {}, true, true, {}, {}, 10, "ok"},
        {"condition false", {}, {}, "x", false, true, {}, {}, 10, "General/3"},
        {"condition failing", {}, {}, "x", std::nullopt, true, {}, {}, 10, "General/4"},
        {"condition switched off", {}, {}, "x", false, false, {}, {}, 10, "ok"},
        {"limit before condition", 1, 1, "x", std::nullopt, true, {}, {}, 10, "General/5"},
        {"unaffordable", {}, {}, {}, true, true, {}, {}, 51, "Soft/2"},
        {"override makes it affordable", {}, {}, {}, true, true, "y", 20, 500, "ok"},
        {"override makes it unaffordable", {}, {}, {}, true, true, "y", 60, 10, "Soft/2"},
        {"override failing", {}, {}, {}, true, true, "y", std::nullopt, 10, "General/4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto transaction = AddChecked(std::string("t_") + c.name, c.cost);
        transaction->claimsLimit = c.limit;
        transaction->condition = c.condition;
        transaction->costOverride = c.costOverride;
        std::vector<std::pair<std::string, std::uint32_t>> claims;
        // The entry has to carry the transaction's own name, since claims are looked up by it.
        if (c.claimed) claims.emplace_back(transaction->Name(), *c.claimed);
        // A state replaces both the claim counts and the wallet, so nothing a former row set up
        // leaks into this one.
        ASSERT_TRUE(Receive(0, StateMessage({{"coins", "amount", 50}}, claims)).has_value());
        condition.answer = c.conditionAnswer;
        backend.SetCheckConditionExpressionLocally(c.checkCondition);
        // Cleared first, because the row "override failing" depends on there being no answer left
        // from the row before.
        bundle.answer.reset();
        if (c.overrideCoins)
            bundle.answer = ProductPropertyValues::Of({catalogue.Value("coins", "amount", *c.overrideCoins)});

        // Starts out non-null so that the nullptr check after a success proves the call cleared
        // it, not merely that it left it alone.
        TransactionErrorPtr error =
            MakeError<GeneralTransactionError>(GeneralTransactionErrorType::Unspecified);
        const bool can = backend.CanPerformTransaction(transaction, error);
        EXPECT_EQ(can ? "ok" : Describe(error), c.expected);
        if (can) EXPECT_EQ(error, nullptr);
    }
}

// A collaborator is needed only by the check that uses it, so a backend built with null ones fails
// just where such a check is switched on and applies.
TEST_F(RemoteBackendTest, InAppCostAndMissingCollaboratorsInCanPerformTransaction) {
    TransactionErrorPtr error;
    // Nothing held, and yet a store-paid transaction may be attempted.
    EXPECT_TRUE(backend.CanPerformTransaction(catalogue.GetTransaction("gems_pack"), error));

    // Only the catalogue is given; wallet, condition evaluator, bundle and store are null.
    DefaultQbxServiceRemoteBackend bare(&catalogue, nullptr, nullptr, nullptr, nullptr);
    // The cost is 0, so the General/2 below comes from the condition that nothing can evaluate,
    // not from a lack of coins.
    auto conditioned = AddChecked("conditioned", 0);
    conditioned->condition = "x";
    EXPECT_FALSE(bare.CanPerformTransaction(conditioned, error));
    EXPECT_EQ(Describe(error), "General/2");
    EXPECT_FALSE(bare.CanPerformTransaction(catalogue.GetTransaction("buy_card"), error));
    EXPECT_EQ(Describe(error), "General/2");
    // With the cost check off the missing wallet is no longer consulted, and the same transaction
    // that just failed is allowed.
    bare.SetCheckProductCostLocally(false);
    EXPECT_TRUE(bare.CanPerformTransaction(catalogue.GetTransaction("buy_card"), error));
}

// Follows one soft purchase through its whole life: sent, pending, answered, then visible in the
// wallet, the task result and the claim counts.
TEST_F(RemoteBackendTest, SoftPurchaseIsSentAndSettledByItsAnswer) {
    auto limited = AddChecked("daily", 10);
    limited->claimsLimit = 1;
    Hold({{"coins", "amount", 50}});
    // Counts wallet notifications raised after Hold, so the expected 1 belongs to the answer
    // alone.
    int raised = 0;
    Platform::Subscription changed = wallet.OnChanged(
        [&](IWallet&, const std::shared_ptr<const ProductPropertyValueChanges>&) { ++raised; });

    Platform::Task<QbxUpdate> task =
        backend.ProcessSoftPurchaseTransaction(limited, AssociatedData("ctx-1", "shop"));
    ASSERT_EQ(sent.size(), 1u);
    // The case number of the oneof is the field number of the message that is set; 1 is the soft
    // purchase request.
    EXPECT_EQ(static_cast<int>(sent[0].message.for_case()), 1);
    EXPECT_EQ(sent[0].message.soft_purchase_req().soft_purchase_id(), "daily");
    EXPECT_EQ(sent[0].message.soft_purchase_req().placement(), "shop");
    EXPECT_EQ(sent[0].context, Text("ctx-1"));
    // Sending alone decides nothing: the task stays open and the request is counted as pending
    // until the server answers.
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_EQ(backend.PendingSoftPurchaseCount(), 1u);

    // delta contradicts final_value: the final value is what the wallet holds.
    pb::FromServer answer = SoftAnswer("daily", pb::SoftPurchaseResponse::OK, {{"coins", "amount", 40}});
    // From 50 coins a delta of -5 would lead to 45, while the final value says 40. The expected 40
    // shows which of the two is used.
    answer.mutable_soft_purchase_res()
        ->mutable_wallet_update()
        ->mutable_wallet_product_changes(0)
        ->mutable_changes(0)
        ->set_delta(-5);
    // One context entry, to be found again as the single element of ContextData.
    answer.mutable_soft_purchase_res()->mutable_wallet_update()->add_context()->set_type_url("t");
    // Id 1 is that of the first request sent. The answer travels with a context of its own, which
    // must not displace the associated data kept with the request.
    std::optional<QbxUpdate> update = Receive(1, answer, Text("other context"));
    ASSERT_TRUE(update.has_value());
    EXPECT_EQ(Held("coins"), 40);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(backend.PendingSoftPurchaseCount(), 0u);
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    const QbxUpdate& result = task.GetResult();
    ASSERT_NE(result.TransactionResult, nullptr);
    EXPECT_TRUE(result.TransactionResult->Success);
    // The result names the transaction that was asked for, not just its id.
    EXPECT_TRUE(SameEntity(result.TransactionResult->Transaction, limited));
    EXPECT_EQ(DescribeChanges(result.Changes), "coins.amount 50->40");
    ASSERT_TRUE(result.AssociatedData.has_value());
    EXPECT_EQ(result.AssociatedData->Placement, Text("shop"));  // the request's, not the carrier's
    ASSERT_TRUE(result.ContextData.has_value());
    EXPECT_EQ(result.ContextData->size(), 1u);
    // The accepted purchase raises the count from no entry to 1, which meets the limit of 1, so
    // the backend reports the limit as reached without waiting for a new state.
    EXPECT_EQ(backend.TransactionTimesClaimed().at("daily"), 1u);
    EXPECT_TRUE(backend.HasTransactionReachedLimit(limited));
}

// A refusal settles the task as failed, but the wallet values in the answer are taken over all the
// same. They are not reported as changes of the transaction.
TEST_F(RemoteBackendTest, RefusedSoftPurchaseStillWritesTheServersValues) {
    struct Case {
        pb::SoftPurchaseResponse::result_enum result;
        std::string error;
    };
    // 77 is no declared result. The enum keeps such a number when decoded, and it is treated like
    // the unknown failure, Soft/0.
    const Case cases[] = {{pb::SoftPurchaseResponse::INSUFFICIENT_FUNDS, "Soft/2"},
                          {pb::SoftPurchaseResponse::UNKNOWN_ID, "Soft/1"},
                          {pb::SoftPurchaseResponse::UNKNOWN_FAILURE_DONT_RETRY, "Soft/0"},
                          {static_cast<pb::SoftPurchaseResponse::result_enum>(77), "Soft/0"}};
    // Goes up by one before each answer (11, 12, 13, 14), so a refused answer that failed to write
    // the wallet would show at once.
    std::int64_t coins = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        Platform::Task<QbxUpdate> task =
            backend.ProcessSoftPurchaseTransaction(catalogue.GetTransaction("buy_card"), std::nullopt);
        ++coins;
        // nextId has already moved past the request just sent, hence the minus one.
        std::optional<QbxUpdate> update =
            Receive(nextId - 1, SoftAnswer("buy_card", c.result, {{"coins", "amount", coins}}));
        EXPECT_EQ(Held("coins"), coins);
        ASSERT_TRUE(task.IsCompletedSuccessfully());
        EXPECT_FALSE(task.GetResult().TransactionResult->Success);
        EXPECT_EQ(Describe(task.GetResult().TransactionResult->Error), c.error);
        // Null although the wallet did move: a failed result carries neither changes nor context
        // data.
        EXPECT_EQ(task.GetResult().Changes, nullptr);
        EXPECT_FALSE(task.GetResult().ContextData.has_value());
        // Receive returns the same outcome that the task gets, so a caller can use either.
        EXPECT_EQ(Describe(update->TransactionResult->Error), c.error);
    }
    // None of the refused purchases counts as a claim.
    EXPECT_TRUE(backend.TransactionTimesClaimed().empty());
}

// A purchase that never leaves the client must still complete its task, otherwise the caller would
// wait for an answer that cannot come.
TEST_F(RemoteBackendTest, SoftPurchaseThatCannotBeSentCompletesAtOnce) {
    // gems_pack is paid for in the store, so the soft path turns it down with General/1 before any
    // message is built up for sending.
    Platform::Task<QbxUpdate> storePaid =
        backend.ProcessSoftPurchaseTransaction(catalogue.GetTransaction("gems_pack"), std::nullopt);
    ASSERT_TRUE(storePaid.IsCompletedSuccessfully());
    EXPECT_EQ(Describe(storePaid.GetResult().TransactionResult->Error), "General/1");
    // Without a callback there is no way to send, which is reported as General/2.
    backend.SetSendMessageCallback(nullptr);
    Platform::Task<QbxUpdate> unset =
        backend.ProcessSoftPurchaseTransaction(catalogue.GetTransaction("buy_card"), AssociatedData("c", {}));
    ASSERT_TRUE(unset.IsCompletedSuccessfully());
    EXPECT_EQ(Describe(unset.GetResult().TransactionResult->Error), "General/2");
    // The caller's associated data comes back even when nothing was sent.
    EXPECT_EQ(unset.GetResult().AssociatedData->Context, Text("c"));
    EXPECT_TRUE(sent.empty());
}

// Each result code decides two things: what the promise tells the store side, and whether an
// outcome is queued for a later store callback. Only final results are queued; TRY_AGAIN_LATER and
// the unknown failures leave nothing behind.
TEST_F(RemoteBackendTest, InAppAnswersSetThePromiseAndQueueTheOutcome) {
    struct Case {
        pb::InappPurchaseResponse::result_enum result;
        Result promised;
        const char* error;     // "none" for success
        // A success is queued under the store's transaction id. A failure is queued under the
        // transaction name followed directly by the product id, with no separator: "gems_pack" and
        // "com.corva.gems" give "gems_packcom.corva.gems".
        const char* queuedAt;  // "" when nothing is queued
    };
    const Case cases[] = {
        {pb::InappPurchaseResponse::OK, Result::Validated, "none", "GPA.1"},
        {pb::InappPurchaseResponse::UNKNOWN_ID, Result::Invalidated, "InApp/2 0 -",
         "gems_packcom.corva.gems"},
        {pb::InappPurchaseResponse::INVALID_RECEIPT, Result::Invalidated, "InApp/3 0 -",
         "gems_packcom.corva.gems"},
        {pb::InappPurchaseResponse::TRY_AGAIN_LATER, Result::RetryLaterAutomatically, "InApp/4 0 -", ""},
        {pb::InappPurchaseResponse::UNKNOWN_FAILURE_DONT_RETRY, Result::NotProcessed, "InApp/0 0 -", ""},
        {static_cast<pb::InappPurchaseResponse::result_enum>(50), Result::NotProcessed, "InApp/0 0 -", ""},
    };
    // Collects the error events that a lookup publishes when it finds nothing queued.
    std::vector<OnQbxErrorEvent> errors;
    Platform::Subscription listening = GlobalEventDispatcher::Subscribe<OnQbxErrorEvent>(
        [&](const OnQbxErrorEvent& event) { errors.push_back(event); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        Platform::Task<Result> task = backend.ProcessInAppPurchaseTransaction(
            catalogue.GetTransaction("gems_pack"), StorePurchase("GPA.1"), AssociatedData({}, "offer"));
        const std::uint64_t id = nextId - 1;
        // The request id doubles as the gems amount. It differs in each round, so a missing write
        // cannot hide behind the value of the round before.
        std::optional<QbxUpdate> update = Receive(
            id, InAppAnswer("gems_pack", c.result, {{"gems", "amount", static_cast<std::int64_t>(id)}}));
        EXPECT_EQ(Held("gems"), static_cast<std::int64_t>(id));  // applied whatever the result
        ASSERT_TRUE(task.IsCompletedSuccessfully());
        EXPECT_EQ(task.GetResult(), c.promised);
        EXPECT_EQ(Describe(update->TransactionResult->Error), c.error);
        EXPECT_EQ(backend.PendingInAppPurchaseCount(), 0u);

        // Only the errors of the two lookups below are to be counted.
        errors.clear();
        const std::string queuedAt = c.queuedAt;
        // Both callbacks are tried after each answer. The one whose key matches returns the queued
        // outcome, and a miss publishes an error: one error if something was queued, two if not.
        std::optional<QbxUpdate> success =
            backend.ProcessInAppPurchaseSuccess(nullptr, StorePurchase("GPA.1"), {});
        // The 7 and "x" handed in here do not appear in the result. The queued error, with its 0
        // and -, is what comes back.
        std::optional<QbxUpdate> failure = backend.ProcessInAppPurchaseFailure(
            catalogue.GetTransaction("gems_pack"), "com.corva.gems", {}, 7, "x");
        EXPECT_EQ(success.has_value(), queuedAt == "GPA.1");
        EXPECT_EQ(failure.has_value(), queuedAt == "gems_packcom.corva.gems");
        EXPECT_EQ(errors.size(), queuedAt.empty() ? 2u : 1u);
        const std::optional<QbxUpdate>& queued = success ? success : failure;
        if (queued) {
            EXPECT_EQ(Describe(queued->TransactionResult->Error), c.error);
            // The placement given with the original request is restored, though the callbacks were
            // passed no associated data.
            EXPECT_EQ(queued->AssociatedData->Placement, Text("offer"));
            // Only a queued success brings wallet changes with it.
            EXPECT_EQ(queued->Changes == nullptr, !success.has_value());
        }
    }
    EXPECT_EQ(backend.TransactionTimesClaimed().count("gems_pack"), 0u);  // no claims limit
}

// Sends one purchase with a Google receipt and one with an Apple receipt, and compares how the
// proof, price and context end up in the message.
TEST_F(RemoteBackendTest, ValidationRequestCarriesTheProofAndTheLocalPrice) {
    // The price is looked up by store product id and turned into text when the request is made.
    store.prices["com.corva.gems"] = 1234.5;
    store.currencyCodes["com.corva.gems"] = "EUR";
    (void)backend.ProcessInAppPurchaseTransaction(catalogue.GetTransaction("gems_pack"),
                                                  StorePurchase("GPA.9"), AssociatedData("ctx", "offer"));
    // Switched between the two requests, so the first shows the default format, 1,234.50, and the
    // second the German one, 1.234,50.
    backend.SetNumberFormat(QbxNumberFormat::German());
    Orvex::InAppPurchasing::Transaction apple;
    apple.ProductId = "com.corva.gems";
    apple.TransactionId = "1000";
    auto receipt = std::make_shared<Orvex::InAppPurchasing::AppleReceipt>();
    // Holds a byte above 127 and a zero byte, so the receipt must be handled as binary of known
    // length. In base64 the bytes 4D 61 FF become "TWH/" and the last 00 becomes "AA==".
    receipt->Data = {'M', 'a', 0xFF, 0x00};
    apple.Receipt = receipt;
    (void)backend.ProcessInAppPurchaseTransaction(catalogue.GetTransaction("gems_pack"), apple, std::nullopt);

    ASSERT_EQ(sent.size(), 2u);
    const auto& google = sent[0].message.inapp_purchase_req();
    EXPECT_EQ(static_cast<int>(sent[0].message.for_case()), 2);
    EXPECT_EQ(google.inapp_purchase_id(), "gems_pack");
    // Case 3 is the Google receipt and case 2 the Apple one; a request carries one of them.
    EXPECT_EQ(static_cast<int>(google.for_case()), 3);
    // The Google payload is passed on as plain text, unlike the Apple receipt, which is encoded.
    EXPECT_EQ(google.google().data(), "{\"orderId\":\"GPA.9\"}");
    EXPECT_EQ(google.google().data_signature(), "signature-GPA.9");
    EXPECT_EQ(google.placement(), "offer");
    EXPECT_EQ(google.local_price(), "1,234.50");
    EXPECT_EQ(google.local_currency(), "EUR");
    EXPECT_EQ(sent[0].context, Text("ctx"));
    const auto& fromApple = sent[1].message.inapp_purchase_req();
    EXPECT_EQ(static_cast<int>(fromApple.for_case()), 2);
    EXPECT_EQ(fromApple.apple().receipt_data(), "TWH/AA==");
    EXPECT_EQ(fromApple.apple().transaction_id(), "1000");
    EXPECT_EQ(fromApple.local_price(), "1.234,50");
    // No associated data means no context at all, which is distinct from an empty string.
    EXPECT_FALSE(sent[1].context.has_value());
}

// Rounding comes before grouping: 999.999 becomes 1000.00 and only then gains its separator,
// 1,000.00. The sign stays in front, and values below 1 keep their leading zero.
TEST(QbxNumberFormat, PricesHaveTwoDecimalsAndGroupedDigits) {
    struct Case {
        double value;
        const char* english;
        const char* german;
    };
    const Case cases[] = {{1234.5, "1,234.50", "1.234,50"},  {0, "0.00", "0,00"},
                          {999.999, "1,000.00", "1.000,00"}, {1234567.891, "1,234,567.89", "1.234.567,89"},
                          {-4.5, "-4.50", "-4,50"},          {0.99, "0.99", "0,99"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.english);
        EXPECT_EQ(QbxNumberFormat::English().FormatPrice(c.value), c.english);
        EXPECT_EQ(QbxNumberFormat::German().FormatPrice(c.value), c.german);
    }
}

// A missing receipt is decided locally. It ends like the server's INVALID_RECEIPT answer, with a
// promise of Invalidated and InApp/3 queued, but no message goes out.
TEST_F(RemoteBackendTest, PurchaseWithoutAReceiptIsInvalidatedWithoutAMessage) {
    Orvex::InAppPurchasing::Transaction purchase = StorePurchase("GPA.3");
    purchase.Receipt = nullptr;
    Platform::Task<Result> task = backend.ProcessInAppPurchaseTransaction(
        catalogue.GetTransaction("gems_pack"), purchase, AssociatedData("c", "p"));
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.GetResult(), Result::Invalidated);
    EXPECT_TRUE(sent.empty());
    // A cancellation looks under the same name-plus-product key as a failure, so it can collect
    // this outcome too.
    std::optional<QbxUpdate> waiting =
        backend.ProcessInAppPurchaseCancellation(catalogue.GetTransaction("gems_pack"), "com.corva.gems", {});
    ASSERT_TRUE(waiting.has_value());
    EXPECT_EQ(Describe(waiting->TransactionResult->Error), "InApp/3 0 -");
    EXPECT_EQ(waiting->AssociatedData->Context, Text("c"));

    // This purchase has a receipt but no way to be sent. It ends as NotProcessed rather than
    // Invalidated, since nothing has judged the receipt.
    backend.SetSendMessageCallback(nullptr);
    Platform::Task<Result> unsent = backend.ProcessInAppPurchaseTransaction(
        catalogue.GetTransaction("gems_pack"), StorePurchase("GPA.4"), {});
    EXPECT_EQ(unsent.GetResult(), Result::NotProcessed);
}

// Two purchases of the same transaction wait side by side, because their store ids keep them
// apart.
TEST_F(RemoteBackendTest, StoreOutcomesAreCollectedOldestFirstAndOnce) {
    Platform::Task<Result> first = backend.ProcessInAppPurchaseTransaction(
        catalogue.GetTransaction("gems_pack"), StorePurchase("GPA.1"), {});
    Platform::Task<Result> second = backend.ProcessInAppPurchaseTransaction(
        catalogue.GetTransaction("gems_pack"), StorePurchase("GPA.2"), {});
    // The answers arrive in reverse, id 2 before id 1, and each must still reach its own task.
    EXPECT_EQ(backend.PendingInAppPurchaseCount(), 2u);
    (void)Receive(2, InAppAnswer("gems_pack", pb::InappPurchaseResponse::OK, {{"gems", "amount", 200}}));
    (void)Receive(1, InAppAnswer("gems_pack", pb::InappPurchaseResponse::OK, {{"gems", "amount", 100}}));
    EXPECT_EQ(first.GetResult(), Result::Validated);
    EXPECT_EQ(second.GetResult(), Result::Validated);

    std::vector<std::string> errors;
    Platform::Subscription listening = GlobalEventDispatcher::Subscribe<OnQbxErrorEvent>(
        [&](const OnQbxErrorEvent& event) { errors.push_back(event.message); });
    std::optional<QbxUpdate> one = backend.ProcessInAppPurchaseSuccess(nullptr, StorePurchase("GPA.1"), {});
    std::optional<QbxUpdate> two = backend.ProcessInAppPurchaseSuccess(nullptr, StorePurchase("GPA.2"), {});
    // Both outcomes are held until collected, whichever order they arrived in.
    ASSERT_TRUE(one && two);
    // The changes are those recorded when the answer came in: 0 to 200 first for GPA.2, then 200
    // to 100 for GPA.1. They are not worked out again on collection.
    EXPECT_EQ(DescribeChanges(one->Changes), "gems.amount 200->100");
    EXPECT_EQ(DescribeChanges(two->Changes), "gems.amount 0->200");
    EXPECT_TRUE(errors.empty());
    // Collecting removes the outcome, so a second attempt under the same key finds nothing and
    // publishes the error with that key.
    EXPECT_FALSE(backend.ProcessInAppPurchaseSuccess(nullptr, StorePurchase("GPA.1"), {}).has_value());
    EXPECT_EQ(errors, std::vector<std::string>{"key:GPA.1 not found in pending transactions"});
}

// A whole wallet is a replacement, not a merge: what the message leaves out is dropped from the
// mirror.
TEST_F(RemoteBackendTest, WholeWalletAndStateReplaceTheMirror) {
    Hold({{"coins", "amount", 5}, {"gems", "amount", 7}});
    pb::FromServer message;
    // Only the coins entry survives. The other two leave no value behind and do not show up in the
    // changes.
    FillWallet(*message.mutable_wallet(),
               {{"coins", "amount", 9}, {"unknown", "amount", 1}, {"card_a", "shine", 2}});
    std::optional<QbxUpdate> update = Receive(0, message, Text("session"));
    ASSERT_TRUE(update.has_value());
    // A pushed wallet belongs to no purchase, so it has no transaction result.
    EXPECT_EQ(update->TransactionResult, nullptr);
    // gems is missing from the message, which is reported as a change to 0.
    EXPECT_EQ(DescribeChanges(update->Changes), "coins.amount 5->9 gems.amount 7->0");
    EXPECT_EQ(wallet.GetValues(nullptr, nullptr).size(), 1u);
    // With no request to take associated data from, the context that came with the message is
    // used.
    EXPECT_EQ(update->AssociatedData->Context, Text("session"));

    // Unchanged values report an empty change set, not none.
    update = Receive(0, message);
    EXPECT_EQ(DescribeChanges(update->Changes), "");
    EXPECT_FALSE(update->AssociatedData.has_value());

    // A value above the largest signed 64-bit number is held as a negative number.
    pb::FromServer huge;
    FillWallet(*huge.mutable_wallet(), {{"coins", "amount", 0}});
    // Set directly on the message, because 2 to the power 63 does not fit the signed amounts used
    // elsewhere in these tests. Its bit pattern reads as the smallest signed value.
    huge.mutable_wallet()->mutable_wallet_products(0)->mutable_properties(0)->set_value(std::uint64_t{1}
                                                                                        << 63);
    (void)Receive(0, huge);
    EXPECT_EQ(Held("coins"), std::numeric_limits<std::int64_t>::min());
}

// The two parts of a state are handled independently: the claim counts are replaced in any case,
// the wallet only if the message has one.
TEST_F(RemoteBackendTest, StateReplacesTheClaimCountsThenTheWallet) {
    (void)Receive(0, StateMessage({{"coins", "amount", 3}}, {{"a", 1}, {"b", 4}, {"a", 2}}));
    EXPECT_EQ(backend.TransactionTimesClaimed(),
              (std::unordered_map<std::string, std::uint32_t>{{"a", 2}, {"b", 4}}));
    EXPECT_EQ(Held("coins"), 3);

    // No wallet: the counts still go, the wallet stays.
    pb::FromServer countsOnly;
    // claimed_times is left unset and reads as 0, yet the entry itself is kept as {"c", 0}.
    countsOnly.mutable_state()->mutable_limited_transactions()->add_state()->set_transaction_id("c");
    // Nothing is returned when the state has no wallet, even though the counts were changed.
    EXPECT_FALSE(Receive(0, countsOnly).has_value());
    EXPECT_EQ(backend.TransactionTimesClaimed(), (std::unordered_map<std::string, std::uint32_t>{{"c", 0}}));
    EXPECT_EQ(Held("coins"), 3);

    // No limited transactions: the counts are emptied.
    pb::FromServer walletOnly;
    FillWallet(*walletOnly.mutable_state()->mutable_wallet(), {{"gems", "amount", 1}});
    EXPECT_TRUE(Receive(0, walletOnly).has_value());
    EXPECT_TRUE(backend.TransactionTimesClaimed().empty());
    // Held gives -1 for a product the wallet does not hold; coins went because the new wallet
    // lists gems alone.
    EXPECT_EQ(Held("coins"), -1);
    EXPECT_EQ(Held("gems"), 1);

    // A limit reached locally is lifted by a state that counts it 0.
    auto limited = AddChecked("once", 0);
    limited->claimsLimit = 1;
    (void)backend.ProcessSoftPurchaseTransaction(limited, std::nullopt);
    (void)Receive(nextId - 1, SoftAnswer("once", pb::SoftPurchaseResponse::OK));
    // The accepted purchase was counted locally, so 1 claim meets the limit of 1.
    EXPECT_TRUE(backend.HasTransactionReachedLimit(limited));
    (void)Receive(0, StateMessage({}, {{"once", 0}}));
    // The server's count of 0 overrides the local 1 and is below the limit again.
    EXPECT_FALSE(backend.HasTransactionReachedLimit(limited));
}

// The server's word counts even if the client did not ask. An answer under an unknown id still
// updates wallet and claims, and its transaction is found through the id inside the answer.
TEST_F(RemoteBackendTest, UpdatesAndAnswersWithoutARequestAreStillApplied) {
    Hold({{"coins", "amount", 5}});
    auto limited = AddChecked("limited", 0);
    limited->claimsLimit = 3;
    std::optional<QbxUpdate> answer = Receive(
        42, SoftAnswer("limited", pb::SoftPurchaseResponse::OK, {{"coins", "amount", 1}}), Text("ctx"));
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(SameEntity(answer->TransactionResult->Transaction, limited));
    // No request was stored for id 42, so the context that came with the answer stands in for
    // associated data.
    EXPECT_EQ(answer->AssociatedData->Context, Text("ctx"));
    EXPECT_EQ(backend.TransactionTimesClaimed().at("limited"), 1u);
    EXPECT_EQ(Held("coins"), 1);
    // An id the catalogue does not have still gives a result, only with a null transaction. Code
    // using the result has to allow for that.
    EXPECT_EQ(Receive(7, SoftAnswer("nobody", pb::SoftPurchaseResponse::OK))->TransactionResult->Transaction,
              nullptr);

    pb::FromServer update;
    // coins is already at 1 and "x" is not taken over, so gems is the only change left to report.
    FillChanges(*update.mutable_wallet_update(),
                {{"coins", "amount", 1}, {"gems", "amount", 8}, {"x", "amount", 3}});
    auto* any = update.mutable_wallet_update()->add_context();
    any->set_type_url("type.googleapis.com/reward");
    any->set_value("v");
    std::optional<QbxUpdate> applied = Receive(0, update);
    EXPECT_EQ(DescribeChanges(applied->Changes), "gems.amount 0->8");
    ASSERT_TRUE(applied->ContextData.has_value());
    // The context data is the complete serialized Any, type URL included, not just its value.
    const std::string encoded = any->SerializeAsString();
    EXPECT_EQ(applied->ContextData->at(0), std::vector<std::uint8_t>(encoded.begin(), encoded.end()));

    pb::FromServer none;
    // A message with no case set is accepted but yields no update.
    EXPECT_FALSE(Receive(0, none).has_value());
}

// Decoding has to succeed as a whole before anything is applied, so a broken message cannot leave
// the wallet half written.
TEST_F(RemoteBackendTest, UndecodableBytesRaiseAndChangeNothing) {
    Hold({{"coins", "amount", 5}});
    (void)backend.ProcessSoftPurchaseTransaction(catalogue.GetTransaction("buy_card"), std::nullopt);
    // Nine bytes end inside the answer: the length at its start promises more than the seven bytes
    // that follow it, so parsing fails.
    const std::string truncated =
        SoftAnswer("buy_card", pb::SoftPurchaseResponse::OK, {{"coins", "amount", 1}})
            .SerializeAsString()
            .substr(0, 9);
    EXPECT_THROW((void)backend.ReceiveMessage(1, truncated, {}), QbxMessageParseException);
    EXPECT_EQ(Held("coins"), 5);
    // The request stays pending, because unreadable bytes say nothing about which request they
    // were for.
    EXPECT_EQ(backend.PendingSoftPurchaseCount(), 1u);
}

// Once the connection closes no answer is expected, so both kinds of request are ended as
// failures: General/0 for the soft purchase, NotProcessed for the store purchase.
TEST_F(RemoteBackendTest, ClosingTheConnectionSettlesEveryWaitingRequest) {
    Platform::Task<QbxUpdate> soft =
        backend.ProcessSoftPurchaseTransaction(catalogue.GetTransaction("buy_card"), AssociatedData("c", {}));
    Platform::Task<Result> store = backend.ProcessInAppPurchaseTransaction(
        catalogue.GetTransaction("gems_pack"), StorePurchase("GPA.1"), {});
    // The backend hears of this through the global dispatcher; the test makes no call on it.
    GlobalEventDispatcher::Publish(Orvex::Corvalis::Events::Network::OnConnectionClosingEvent(0));
    ASSERT_TRUE(soft.IsCompletedSuccessfully());
    EXPECT_FALSE(soft.GetResult().TransactionResult->Success);
    EXPECT_EQ(Describe(soft.GetResult().TransactionResult->Error), "General/0");
    EXPECT_EQ(soft.GetResult().Changes, nullptr);
    // The caller's context is handed back with the failure, as it would be with an answer.
    EXPECT_EQ(soft.GetResult().AssociatedData->Context, Text("c"));
    ASSERT_TRUE(store.IsCompletedSuccessfully());
    EXPECT_EQ(store.GetResult(), Result::NotProcessed);
    EXPECT_EQ(backend.PendingSoftPurchaseCount(), 0u);
    EXPECT_EQ(backend.PendingInAppPurchaseCount(), 0u);

    // A late answer is applied but settles nothing, and queues nothing.
    (void)Receive(2, InAppAnswer("gems_pack", pb::InappPurchaseResponse::OK, {{"gems", "amount", 5}}));
    EXPECT_EQ(Held("gems"), 5);
    // An empty handler receives the error event that the failed lookup publishes.
    Platform::Subscription quiet =
        GlobalEventDispatcher::Subscribe<OnQbxErrorEvent>([](const OnQbxErrorEvent&) {});
    EXPECT_FALSE(backend.ProcessInAppPurchaseSuccess(nullptr, StorePurchase("GPA.1"), {}).has_value());
}

// No answer can reach a backend that is gone: its waiting requests end as
// the closing connection ends them, before it goes.
TEST_F(RemoteBackendTest, DestroyingTheBackendSettlesEveryWaitingRequest) {
    // A separate instance on the fixture's collaborators, so that it can be destroyed in the
    // middle of the test.
    auto doomed =
        std::make_unique<DefaultQbxServiceRemoteBackend>(&catalogue, &wallet, &condition, &bundle, &store);
    // Both requests get id 7 and neither ends the other, which shows that soft and store requests
    // are tracked apart.
    doomed->SetSendMessageCallback([](const std::string&, const Text&) -> std::uint64_t { return 7; });
    Platform::Task<QbxUpdate> soft = doomed->ProcessSoftPurchaseTransaction(
        catalogue.GetTransaction("buy_card"), AssociatedData("c", "p"));
    Platform::Task<Result> validation = doomed->ProcessInAppPurchaseTransaction(
        catalogue.GetTransaction("gems_pack"), StorePurchase("GPA.1"), {});
    ASSERT_FALSE(soft.IsCompleted());
    ASSERT_FALSE(validation.IsCompleted());
    // The tasks outlive the backend, so their results must be set during destruction and remain
    // readable afterwards.
    doomed.reset();
    ASSERT_TRUE(soft.IsCompletedSuccessfully());
    const QbxUpdate update = soft.GetResult();
    EXPECT_FALSE(update.TransactionResult->Success);
    EXPECT_EQ(Describe(update.TransactionResult->Error), "General/0");
    EXPECT_TRUE(SameEntity(update.TransactionResult->Transaction, catalogue.GetTransaction("buy_card")));
    EXPECT_EQ(update.Changes, nullptr);
    ASSERT_TRUE(update.AssociatedData.has_value());
    EXPECT_EQ(update.AssociatedData->Placement, Text("p"));
    ASSERT_TRUE(validation.IsCompletedSuccessfully());
    EXPECT_EQ(validation.GetResult(), Result::NotProcessed);
}

// A request id or a store key can belong to one waiting request at a time. When a new request
// takes it over, the old task is completed as a failure first; simply overwriting the record would
// leave its caller waiting forever.
TEST_F(RemoteBackendTest, ARecordReplacedUnderItsIdOrKeyIsSettledFirst) {
    Platform::Task<QbxUpdate> oldSoft =
        backend.ProcessSoftPurchaseTransaction(catalogue.GetTransaction("buy_card"), std::nullopt);
    Platform::Task<Result> oldStore = backend.ProcessInAppPurchaseTransaction(
        catalogue.GetTransaction("gems_pack"), StorePurchase("GPA.1"), {});
    nextId = 1;  // a new backend client numbers its requests from 1 again
    Platform::Task<QbxUpdate> newSoft =
        backend.ProcessSoftPurchaseTransaction(catalogue.GetTransaction("buy_card"), std::nullopt);
    ASSERT_TRUE(oldSoft.IsCompletedSuccessfully());
    EXPECT_EQ(Describe(oldSoft.GetResult().TransactionResult->Error), "General/0");
    // The new request under id 1 must not be settled along with the one it replaced.
    EXPECT_FALSE(newSoft.IsCompleted());

    // The same store purchase validated again under another id: the key is taken over.
    nextId = 5;
    Platform::Task<Result> newStore = backend.ProcessInAppPurchaseTransaction(
        catalogue.GetTransaction("gems_pack"), StorePurchase("GPA.1"), {});
    ASSERT_TRUE(oldStore.IsCompletedSuccessfully());
    EXPECT_EQ(oldStore.GetResult(), Result::NotProcessed);
    // The record moved from id 2 to id 5, so one request waits and not two.
    EXPECT_EQ(backend.PendingInAppPurchaseCount(), 1u);
    (void)Receive(2, InAppAnswer("gems_pack", pb::InappPurchaseResponse::OK));  // the old id: nothing waits
    EXPECT_FALSE(newStore.IsCompleted());
    (void)Receive(5, InAppAnswer("gems_pack", pb::InappPurchaseResponse::OK));
    EXPECT_EQ(newStore.GetResult(), Result::Validated);
    (void)Receive(1, SoftAnswer("buy_card", pb::SoftPurchaseResponse::OK));
    // The answer for id 1 goes to the newer request, which now owns that id.
    EXPECT_TRUE(newSoft.GetResult().TransactionResult->Success);
}

// A send that returns id 0 means the connection did not take the message. Storing a request under
// 0 would let an unrelated push settle it, since pushes are carried with id 0.
TEST_F(RemoteBackendTest, ARequestTheConnectionRefusedIsSettledAtOnce) {
    backend.SetSendMessageCallback([](const std::string&, const Text&) -> std::uint64_t { return 0; });
    Platform::Task<QbxUpdate> soft =
        backend.ProcessSoftPurchaseTransaction(catalogue.GetTransaction("buy_card"), std::nullopt);
    Platform::Task<Result> store = backend.ProcessInAppPurchaseTransaction(
        catalogue.GetTransaction("gems_pack"), StorePurchase("GPA.1"), {});
    ASSERT_TRUE(soft.IsCompletedSuccessfully());
    EXPECT_EQ(Describe(soft.GetResult().TransactionResult->Error), "General/0");
    ASSERT_TRUE(store.IsCompletedSuccessfully());
    // Same result as for a closed connection, so the purchase is not marked as judged.
    EXPECT_EQ(store.GetResult(), Result::NotProcessed);
    EXPECT_EQ(backend.PendingSoftPurchaseCount() + backend.PendingInAppPurchaseCount(), 0u);
    // A push carried with id 0 finds nothing to settle.
    EXPECT_TRUE(Receive(0, SoftAnswer("buy_card", pb::SoftPurchaseResponse::OK)).has_value());
}

// Asking for the state creates no pending entry; the reply comes in as an ordinary state message
// with nothing to match it to.
TEST_F(RemoteBackendTest, RequestWalletStateSendsAnEmptyRequest) {
    backend.RequestWalletState();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(static_cast<int>(sent[0].message.for_case()), 3);
    // The context is present but empty, not absent.
    EXPECT_EQ(sent[0].context, Text(""));
    EXPECT_EQ(backend.PendingSoftPurchaseCount() + backend.PendingInAppPurchaseCount(), 0u);
}

}  // namespace

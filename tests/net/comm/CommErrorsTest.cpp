/*
 * Pins the exact texts of the errors raised when a message cannot be wrapped or reaches a callback
 * of another type.
 */
#include <gtest/gtest.h>

#include <string>

#include "CommTestSupport.h"
#include "net/comm/CommErrors.h"
#include "net/comm/MessagesListener.h"

namespace {

using namespace CommTest;
using Orvex::Net::FailedToWrapException;
using Orvex::Net::InvalidCastException;

TEST(CommErrors, WrapFailureNamesTheMessageType) {
    // The text names the type held by the Object; an empty Object has none and gets its own
    // wording.
    EXPECT_EQ(std::string(FailedToWrapException(Make<A>(1)).what()),
              "Failed to wrap message of type CommTest::Message<1>");
    EXPECT_EQ(std::string(FailedToWrapException(Object()).what()), "Cannot wrap a null message");
}

TEST(CommErrors, ATypedCallbackGivenAnotherTypeIsAnInvalidCast) {
    auto callback = Orvex::Net::GenericMessagesListener<A>::Untyped([](const A&, MessageId) {});
    try {
        // A and B have the same fields, so only their types can make the cast fail.
        callback(Make<B>(1), 0);
        FAIL() << "expected an invalid cast";
    } catch (const InvalidCastException& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Unable to cast object of type 'CommTest::Message<2>' to type 'CommTest::Message<1>'.");
    }
}

}  // namespace

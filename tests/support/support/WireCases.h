#pragma once

#include <google/protobuf/message.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "protocol/user/MessageSupport.h"
#include "support/HexBytes.h"

namespace ProtocolTest {

// Table rows of the wire-format tests: a message built fresh for each row,
// and an optional check of what decoding gave.
using Builder = std::function<std::unique_ptr<google::protobuf::Message>()>;
using Checker = std::function<void(const google::protobuf::Message&)>;

template <class T>
Builder Build(std::function<void(T&)> fill = nullptr) {
    return [fill] {
        auto message = std::make_unique<T>();
        if (fill) {
            fill(*message);
        }
        return std::unique_ptr<google::protobuf::Message>(std::move(message));
    };
}

template <class T>
Checker Check(std::function<void(const T&)> check) {
    return [check](const google::protobuf::Message& message) { check(dynamic_cast<const T&>(message)); };
}

// One message and the exact bytes it encodes to; decoding the bytes gives the
// message back (and passes the check, where the row has one).
struct WireCase {
    const char* name;
    Builder build;
    std::string bytes;
    Checker checkDecoded = nullptr;
};

inline void ExpectWireCase(const WireCase& row) {
    SCOPED_TRACE(row.name);
    const std::unique_ptr<google::protobuf::Message> built = row.build();
    EXPECT_EQ(ToHex(::Protocol::Encode(*built)), ToHex(row.bytes));
    EXPECT_EQ(::Protocol::EncodedSize(*built), row.bytes.size());

    std::unique_ptr<google::protobuf::Message> decoded(built->New());
    ASSERT_TRUE(decoded->ParseFromString(row.bytes));
    EXPECT_TRUE(::Protocol::Equals(*decoded, *built)) << decoded->ShortDebugString();
    if (row.checkDecoded) {
        row.checkDecoded(*decoded);
    }
}

// Input that is not in the form the encoder writes: decoding keeps what the
// merge rules say, and encoding again gives the canonical form.
struct DecodeCase {
    const char* name;
    Builder empty;
    std::string input;
    std::string reencoded;
    Checker check = nullptr;
};

inline void ExpectDecodeCase(const DecodeCase& row) {
    SCOPED_TRACE(row.name);
    std::unique_ptr<google::protobuf::Message> decoded = row.empty();
    ASSERT_TRUE(decoded->ParseFromString(row.input));
    EXPECT_EQ(ToHex(::Protocol::Encode(*decoded)), ToHex(row.reencoded));
    if (row.check) {
        row.check(*decoded);
    }
}

}  // namespace ProtocolTest

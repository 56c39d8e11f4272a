#pragma once

#include <stdexcept>

namespace Orvex::Persistence {

// The failure kinds of stored data. Each carries a fixed message; callers
// catch by kind.

// A save file that does not start with the format's signature.
class FormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Stored data that breaks a rule of the format (a listing outside the base
// folder, a file larger than the format allows).
class InvalidDataException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Encryption or decryption that failed: a body of the wrong length, bad
// padding, or a failure of the cryptography library.
class CryptographicException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A ciphertext that no encryption produced: shorter than its salt, not
// whole blocks, or with bad padding. Unlike a failure of the cryptography
// library itself, it says the stored bytes are damaged.
class InvalidCiphertextException : public CryptographicException {
public:
    using CryptographicException::CryptographicException;
};

// Bytes that are not the MessagePack the reader expects.
class MessagePackSerializationException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Orvex::Persistence

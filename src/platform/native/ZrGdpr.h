#pragma once

#include <cstdint>

#include "platform/native/NativeLibrary.h"

// The consent and forget-user family of "zrservices": the entry points'
// names and C signatures. Strings are NUL-terminated UTF-8 that live only for
// the call; bools cross as 32-bit 0 or 1. Each request's answer comes through
// the callback handed over with it, on the library's own thread.
namespace Platform::Native::ZrGdpr {

// (result, records, count): `count` consent records of RecordBytes bytes each,
// one after another; the bytes live only for the callback.
using ConsentsCallback = void (*)(std::int32_t result, const void* records, std::int32_t count);
// One ForgetUserResult value.
using ForgetUserCallback = void (*)(std::int32_t result);
// (result, deletion time in Unix seconds; it counts only when scheduled).
using ForgetStatusCallback = void (*)(std::int32_t result, std::int64_t deletionUnixSeconds);
// One CancelForgetUserResult value.
using CancelForgetUserCallback = void (*)(std::int32_t result);

using SetUserConsentApiVersionFn = void(std::int32_t version);
// 1: set up for that user, token and endpoint; anything else: failure.
using SetupWithCustomTokenFn = std::int32_t(const char* userId, const char* userToken,
                                            const char* endPointUrl, const char* country);
using FetchCurrentConsentsFn = void(ConsentsCallback callback, std::int32_t forceImmediateResponse);
// 1: the answer was taken.
using SetUserAnswerFn = std::int32_t(std::int32_t consentType, std::int32_t answer);
using ForgetUserFn = void(ForgetUserCallback callback);
using FetchForgetStatusFn = void(ForgetStatusCallback callback);
using CancelForgetUserFn = void(CancelForgetUserCallback callback);

inline constexpr EntryName SetUserConsentApiVersion = "zr_gdpr_setUserConsentApiVersion";
inline constexpr EntryName SetupWithCustomToken = "zr_gdpr_setupWithCustomToken";
inline constexpr EntryName FetchCurrentConsents = "zr_gdpr_fetchCurrentConsents";
inline constexpr EntryName SetUserAnswer = "zr_gdpr_setUserAnswer";
inline constexpr EntryName ForgetUser = "zr_gdpr_forgetUser";
inline constexpr EntryName FetchForgetStatus = "zr_gdpr_fetchForgetStatus";
inline constexpr EntryName CancelForgetUser = "zr_gdpr_cancelForgetUser";

// A consent record: five 32-bit little-endian integers (type, state and
// three flags, non-zero meaning true).
inline constexpr std::int32_t RecordBytes = 20;

// The unknown-error results, as a device without the maker's services
// answers each request.
inline constexpr std::int32_t FetchConsentUnknownError = 9;
inline constexpr std::int32_t ForgetStatusUnknownError = 10;
inline constexpr std::int32_t ForgetUserUnknownError = 4;
inline constexpr std::int32_t CancelForgetUserUnknownError = 6;

}  // namespace Platform::Native::ZrGdpr

namespace Platform::Native {

class ScriptedNativeDevice;

// Defines the consent family on `device` the way a device without the
// maker's services answers it: set-up 0, a user answer 0 (not taken), each
// request its unknown-error result by the device's answer mode.
void DefineZrGdprWithoutServices(ScriptedNativeDevice& device);

}  // namespace Platform::Native

#pragma once

#include <cstdint>

#include "platform/native/NativeLibrary.h"

// The company-page family of "zrservices" and the in-app web view of
// "zrprime": the entry points' names and C signatures. Strings are
// NUL-terminated UTF-8 that live only for the call; bools cross as 32-bit 0
// or 1.
namespace Platform::Native::ZrCompanyInfo {

using DisplayFn = void();
using DisplayForGameFn = void(const char* gameID);

inline constexpr EntryName DisplayCustomerSupportPage = "zr_displayCustomerSupportPage";
inline constexpr EntryName DisplayMoreGamesPage = "zr_displayMoreGamesPage";
inline constexpr EntryName DisplayCorporateInfo = "zr_displayCorporateInfo";
inline constexpr EntryName DisplayPrivacyPolicy = "zr_displayPrivacyPolicy";
inline constexpr EntryName DisplayTermsAndConditions = "zr_displayTermsAndConditions";
inline constexpr EntryName DisplayAccountDeletionInfo = "zr_displayAccountDeletionInfo";
inline constexpr EntryName DisplayToprailCustomerSupportPage = "zr_displayToprailCustomerSupportPage";
inline constexpr EntryName DisplayToprailPrivacyPolicy = "zr_displayToprailPrivacyPolicy";
inline constexpr EntryName DisplayToprailTermsAndConditions = "zr_displayToprailTermsAndConditions";
inline constexpr EntryName DisplayMarnetCustomerSupportPage = "zr_displayMarnetCustomerSupportPage";
inline constexpr EntryName DisplayMarnetPrivacyPolicy = "zr_displayMarnetPrivacyPolicy";
inline constexpr EntryName DisplayMarnetTermsAndConditions = "zr_displayMarnetTermsAndConditions";

// A web view's handle (pointer-sized, opaque).
using WebpageHandle = void*;
using CreateInstanceFn = WebpageHandle();
// (instance, address, useCache, components closed by a null pointer, their
// count).
using ShowFn = void(WebpageHandle instance, const char* url, std::int32_t useCache,
                    const char* const* urlComponentsArray, std::int32_t urlComponentsSize);
using DeleteInstanceFn = void(WebpageHandle instance);

inline constexpr EntryName WebpageCreateInstance = "zr_webpage_createInstance";
inline constexpr EntryName WebpageShow = "zr_webpage_show";
inline constexpr EntryName WebpageDeleteInstance = "zr_webpage_deleteInstance";

}  // namespace Platform::Native::ZrCompanyInfo

namespace Platform::Native {

class ScriptedNativeDevice;

// Defines the company pages and the web view on `device` the way a device
// without the maker's services answers them: no page opens; the web view is
// one handle that shows nothing.
void DefineZrCompanyInfoWithoutServices(ScriptedNativeDevice& device);

}  // namespace Platform::Native

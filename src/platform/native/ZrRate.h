#pragma once

#include <cstdint>

#include "platform/native/NativeLibrary.h"

// The rate-prompt family of "zrservices" and the connection helper of
// "zrprime" that is called once before it starts: the entry points' names
// and C signatures. Strings are NUL-terminated UTF-8 that live only for the
// call; bools cross as 32-bit 0 or 1. The prompt reports its steps through
// the callbacks handed to the start call, on any thread.
namespace Platform::Native::ZrRate {

// A step of the prompt, or one of the two answers of a client-drawn prompt.
using Action = void (*)();
// The native library asks the client to draw the prompt; the client calls
// exactly one of the two answers.
using ShowPromptCallback = void (*)(Action rateBehaviour, Action cancelBehaviour);

using LoadHelperFn = void();
// The thresholds, the four texts (title, message, later, ok), the four step
// callbacks (will appear, did appear, will disappear, did disappear), the
// client-drawn prompt's callback (null: the native prompt) and whether to
// use the phone's own prompt.
using StartWithDelegateFn = void(std::int32_t questionLimitPerVersion, double minimumActiveTimePerSession,
                                 std::int32_t minimumNumberOfSessionsStarted,
                                 double minimumDaysBetweenRatePopups, std::int32_t minimumPostiveExperiences,
                                 const char* titleText, const char* messageText, const char* cancelText,
                                 const char* rateText, Action ratePopupWillAppearBehaviour,
                                 Action ratePopupDidAppearBehaviour, Action ratePopupWillDisappearBehaviour,
                                 Action ratePopupDidDisappearBehaviour,
                                 ShowPromptCallback showRatePopupBehaviour,
                                 std::int32_t shouldUseIOSNativePopup);
// Non-zero: true.
using QueryFn = std::int32_t();
using ShowWithIdFn = std::int32_t(const char* identifier);
using CommandFn = void();
using SetLogsEnabledFn = void(std::int32_t enabled);

inline constexpr EntryName LoadHelper = "zr_connection_load_helper";
inline constexpr EntryName StartWithDelegate = "zr_rate_startWithDelegate";
inline constexpr EntryName CanShowRatePopup = "zr_rate_canShowRatePopup";
inline constexpr EntryName ShowRatePopup = "zr_rate_showRatePopup";
inline constexpr EntryName ShowRatePopupWithId = "zr_rate_showRatePopupWithId";
inline constexpr EntryName Disable = "zr_rate_disable";
inline constexpr EntryName Enable = "zr_rate_enable";
inline constexpr EntryName ExperienceCompleted = "zr_rate_experienceCompleted";
inline constexpr EntryName RequestIgnoreAppOnBackgroundOnce = "zr_rate_requestIgnoreAppOnBackgroundOnce";
inline constexpr EntryName SetLogsEnabled = "zr_rate_setLogsEnabled";

}  // namespace Platform::Native::ZrRate

namespace Platform::Native {

class ScriptedNativeDevice;

// Defines the rate family and the connection helper on `device` the way a
// device without the maker's services answers them: the prompt never comes
// up (every query 0), the rest does nothing.
void DefineZrRateWithoutServices(ScriptedNativeDevice& device);

}  // namespace Platform::Native

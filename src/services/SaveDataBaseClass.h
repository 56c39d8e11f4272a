#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/tasks/Task.h"

namespace Corvalis::Services {

// Writes and reads a saved record as its JSON text through the persistence
// service: key "SaveData", no domain, user scope of the signed-in user.
// Without a signed-in user id nothing is written or read. A record type T
// gives `std::string ToJsonText() const` and `void FromJsonText(const
// std::string&)`, which throws on a text it cannot read.
class SaveAndLoadUtility {
public:
    static constexpr const char* Key = "SaveData";

    SaveAndLoadUtility() = delete;

    // A record that cannot be written as text is logged and nothing is stored.
    template <class T>
    static void Save(const T& record) {
        if (!HasUserId()) return;
        std::string text;
        try {
            text = record.ToJsonText();
        } catch (const std::exception& error) {
            LogError("The record could not be written as text", error);
            return;
        }
        Store(text);
    }
    // Reads the stored text into `record`, nested records in place; an
    // absent or empty text changes nothing. False when no text was read: none
    // stored, or one that does not parse (logged, `record` left as it was
    // except for members read before the fault).
    template <class T>
    static bool Load(T& record) {
        std::optional<std::string> text = StoredText();
        if (!text) return false;
        try {
            record.FromJsonText(*text);
            return true;
        } catch (const std::exception& error) {
            LogError("The stored record could not be read", error);
            return false;
        }
    }

    [[nodiscard]] static bool HasUserId();
    // After a Load that found nothing: whether the signed-in user's record
    // was there but damaged (its file set aside by the persistence service,
    // or a stored text that does not read).
    [[nodiscard]] static bool StoredRecordDamaged();
    // The signed-in user's stored text; none without a user id or a text.
    [[nodiscard]] static std::optional<std::string> StoredText();
    static void Store(const std::string& text);
    // Writes the signed-in user's stored record to disk now, not at the next
    // sync; nothing without a user id.
    static void SyncNow();
    // Sets the user service's signed-in user record to none.
    static void DropSignedInUser();
    // Completes at the end of the current frame (from the end-of-frame phase
    // itself: of the next one), on the main thread; cancelled when the
    // application quits first.
    [[nodiscard]] static Platform::Task<void> WaitForEndOfFrameAsync();

private:
    static void LogError(const char* what, const std::exception& error);
};

// The base of a saved-record singleton T (the deriving class itself): the one
// instance, created with T's defaults on first use, stored and read whole.
// Main thread.
template <class T>
class SaveDataBaseClass {
public:
    virtual ~SaveDataBaseClass() = default;

    [[nodiscard]] static T& Instance() {
        static T instance;
        return instance;
    }

    // Stores the record for the signed-in user; nothing without a user id.
    void Save() const { SaveAndLoadUtility::Save(Self()); }
    // Reads the stored text into this record, then PostLoad and initialises.
    void Load() {
        (void)SaveAndLoadUtility::Load(Self());
        PostLoad();
        InitializeSaveData();
    }
    // A new record with T's defaults filled from the stored text; none when
    // there is no text or it does not parse. This record is untouched.
    [[nodiscard]] static std::unique_ptr<T> Peek() {
        auto record = std::make_unique<T>();
        if (!SaveAndLoadUtility::Load(*record)) return nullptr;
        return record;
    }
    // Drops the signed-in user record, waits for the end of the frame (the
    // user service's change has been seen), reads as Load does, which without
    // a user finds nothing so the record in memory keeps its contents, and
    // marks the record initialised at the end of the next frame. The record
    // (a singleton) outlives the task. Without `dropSignedInUser` (a damaged
    // record: nothing to read) the user stays signed in and nothing is read.
    [[nodiscard]] Platform::Task<void> Reset(bool dropSignedInUser = true) {
        if (dropSignedInUser) SaveAndLoadUtility::DropSignedInUser();
        Platform::Task<void> userDropped = SaveAndLoadUtility::WaitForEndOfFrameAsync();
        co_await userDropped;
        if (dropSignedInUser) (void)SaveAndLoadUtility::Load(Self());
        Platform::Task<void> nextFrame = SaveAndLoadUtility::WaitForEndOfFrameAsync();
        co_await nextFrame;
        InitializeSaveData();
    }
    void InitializeSaveData() noexcept { initialized_ = true; }
    [[nodiscard]] bool Initialized() const noexcept { return initialized_; }

    // Runs after every Load; nothing in the base.
    virtual void PostLoad() {}

protected:
    SaveDataBaseClass() = default;
    SaveDataBaseClass(const SaveDataBaseClass&) = delete;
    SaveDataBaseClass& operator=(const SaveDataBaseClass&) = delete;

private:
    [[nodiscard]] T& Self() noexcept { return static_cast<T&>(*this); }
    [[nodiscard]] const T& Self() const noexcept { return static_cast<const T&>(*this); }

    bool initialized_ = false;
};

}  // namespace Corvalis::Services

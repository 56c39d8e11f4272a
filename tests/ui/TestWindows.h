/*
 * Supplies windows that write the calls they receive into one shared list, so a test can check
 * what the manager did and in which order. Overrides note their own call, while focus changes
 * arrive through events subscribed to in Awake. The empty subclasses differ only in type, which
 * gives each its own name in the list. The list grows until a test clears it.
 */
#pragma once

#include <any>
#include <string>
#include <vector>

#include "platform/engine/Time.h"
#include "platform/tasks/Task.h"
#include "platform/util/TypeName.h"
#include "support/UIHarness.h"
#include "ui/UICanvasBasedUIComponent.h"
#include "ui/UIComponent.h"
#include "ui/UIManager.h"

// Windows and enumerations shared by the window manager's tests.
namespace UITest {

enum class Layer { Window = 0, Popup = 1, Overlay = 2 };
enum class Group { Menus = 0, Shop = 1 };

using Manager = Orvex::UI::UIManager<Layer, Group>;
using Harness = CorvaTest::UIHarness<Layer, Group>;
using State = Orvex::UI::UIManagerBase::State;
using Orvex::UI::UICachingMode;
using Orvex::UI::UIComponent;
using Orvex::UI::UIComponentList;
using Orvex::UI::UIType;

// The calls the manager makes on windows, in order: "MainMenu.Focus" ...
inline std::vector<std::string>& Journal() {
    // A static local of an inline function is one object for all source files that include this
    // header, and it outlives single tests.
    static std::vector<std::string> journal;
    return journal;
}

// Notes every call of the window contract in the journal and answers
// GetState with `state`.
class RecordingWindow : public Orvex::UI::UICanvasBasedUIComponent {
public:
    std::any state;
    int drawOrder = -1;

    void SetDrawOrder(int position) override {
        // Noted before the base class runs, so anything the base call sets off is journaled after
        // this line.
        Note("SetDrawOrder(" + std::to_string(position) + ")");
        drawOrder = position;
        UICanvasBasedUIComponent::SetDrawOrder(position);
    }
    [[nodiscard]] Platform::Task<void> OnUIEnter() override {
        Note("OnUIEnter");
        return UICanvasBasedUIComponent::OnUIEnter();
    }
    [[nodiscard]] Platform::Task<void> OnUIExit(bool fromTopOfStack) override {
        Note(std::string("OnUIExit(") + (fromTopOfStack ? "true" : "false") + ")");
        return UICanvasBasedUIComponent::OnUIExit(fromTopOfStack);
    }
    [[nodiscard]] std::any GetState() override {
        Note("GetState");
        return state;
    }

protected:
    void Awake() override {
        UICanvasBasedUIComponent::Awake();
        focus_ = OnFocus.Subscribe([this](UIComponent&) { Note("Focus"); });
        lostFocus_ = OnLostFocus.Subscribe([this](UIComponent&) { Note("LostFocus"); });
    }

    void Note(const std::string& call) {
        // typeid on *this gives the run-time class, so a RewardPopup writes "RewardPopup." and not
        // "RecordingWindow.".
        Journal().push_back(Platform::ShortName(typeid(*this)) + "." + call);
    }

private:
    Platform::Subscription focus_;
    Platform::Subscription lostFocus_;
};

class MainMenu : public RecordingWindow {};
class Shop : public RecordingWindow {};
class Settings : public RecordingWindow {};
class Popup : public RecordingWindow {};
class RewardPopup : public Popup {};
class Toast : public RecordingWindow {};

// Journal lines that start with `prefix` ("MainMenu." for one window's calls).
inline std::vector<std::string> JournalOf(const std::string& prefix) {
    std::vector<std::string> lines;
    for (const auto& line : Journal()) {
        // Searching backwards from position 0 can match only at the start: "Popup." takes
        // "Popup.Focus" but not "RewardPopup.Focus", where it sits at index 6. An empty prefix
        // takes the whole journal.
        if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    }
    return lines;
}

// States of the recorded StateUpdated calls.
inline std::vector<State> StatesOf(const std::vector<CorvaTest::UIStateRecord>& records) {
    std::vector<State> states;
    for (const auto& record : records) states.push_back(static_cast<State>(record.state));
    return states;
}

}  // namespace UITest

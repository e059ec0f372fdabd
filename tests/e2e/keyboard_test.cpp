// The tool by the keyboard alone: real key events through the X server
// (xdotool), never a click, and the focus shown (not hidden by the UI
// state) at every step: the first field focused from the start, the main
// window's mnemonics and Tab order, a connect, a write with Enter, the
// calibration dialog's Tab order, the probe dialog's choice, Save
// configuration through the Save As dialog, the menu to the trend window,
// and the history window's lists sorted and read by keys.
#include "tests/e2e/dialog_session.h"
#include "tests/e2e/support/calibration_item.h"
#include "tests/e2e/support/exchange_folder.h"
#include "tests/e2e/support/x_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

constexpr const char* Connected = "COM5: VQ8 100001";

struct KeyStep {
    const char* chord;
    const char* focus;  // the control that has the focus after it
};

// A label's mnemonic leads to the field after it, a "..." button's label to
// the button.
constexpr KeyStep Mnemonics[] = {
    {"alt+b", MainField::ProbeButton}, {"alt+c", MainField::CalibrationButton}, {"alt+d", MainField::DampingList},
    {"alt+o", MainField::Offset},      {"alt+s", MainField::Slope},             {"alt+e", MainField::Depth},
    {"alt+m", MainField::Min},         {"alt+x", MainField::Max},               {"alt+p", MainField::PortList},
};

// Tab from the port list visits every control that takes input in the
// order the window makes them, and comes back (the certificate's button
// waits for a calibration).
constexpr const char* MainTabOrder[] = {
    MainField::ProbeButton, MainField::CalibrationButton, MainField::DampingList, MainField::Offset,
    MainField::WriteOffset, MainField::Slope,             MainField::WriteSlope,  MainField::Depth,
    MainField::WriteDepth,  MainField::Min,               MainField::WriteMin,    MainField::Max,
    MainField::WriteMax,    MainField::ReadCheck,         MainField::PortList,
};

constexpr const char* CalibrationTabOrder[] = {
    CalibrationItem::Normal1, CalibrationItem::Point1, CalibrationItem::Normal2, CalibrationItem::Point2, "id:1",
    CalibrationItem::SinglePoint,
};

class KeyboardTest : public DialogSession {
protected:
    // Waits until `control` of the current window has the focus, and its
    // focus rectangle is not hidden.
    testing::AssertionResult WaitForFocus(const std::string& control,
                                          std::chrono::milliseconds deadline = std::chrono::seconds(10)) {
        const std::string wanted = control + " visible";
        const auto end = std::chrono::steady_clock::now() + deadline;
        std::string shown;
        for (;;) {
            shown = Ask("focusstate");
            if (shown == wanted) return testing::AssertionSuccess();
            if (std::chrono::steady_clock::now() > end) {
                return testing::AssertionFailure() << "the focus is \"" << shown << "\", not \"" << wanted << "\"";
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    testing::AssertionResult KeysThenFocus(const std::vector<std::string>& chords, const std::string& control) {
        if (!PressKeys(chords)) return testing::AssertionFailure() << "xdotool could not press the keys";
        return WaitForFocus(control);
    }

    // Column `column` of each row of a list view of the current window.
    std::vector<std::string> Column(const char* list, std::size_t column) {
        std::vector<std::string> cells;
        const int rows = std::atoi(Ask(std::string("listcount ") + list).c_str());
        for (int row = 0; row < rows; ++row) {
            const std::string line = Ask(std::string("listrow ") + list + " " + std::to_string(row));
            std::size_t start = 0;
            for (std::size_t skipped = 0; skipped < column && start != std::string::npos; ++skipped) {
                start = line.find('\t', start);
                if (start != std::string::npos) ++start;
            }
            cells.push_back(start == std::string::npos ? std::string() : line.substr(start, line.find('\t', start) - start));
        }
        return cells;
    }

    template <typename Condition>
    testing::AssertionResult WaitUntil(Condition condition, const char* what) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end) return testing::AssertionFailure() << what;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return testing::AssertionSuccess();
    }

    ExchangeFolder files;
};

TEST_F(KeyboardTest, EveryTaskByTheKeysAloneWithTheFocusShown) {
    // The X input focus is the tool's, as after a start from the Start menu.
    ASSERT_EQ(Ask("activate").rfind("a", 0), 0u);
    EXPECT_TRUE(WaitForFocus(MainField::PortList)) << "the first field, from the start";
    for (const KeyStep& step : Mnemonics) EXPECT_TRUE(KeysThenFocus({step.chord}, step.focus)) << step.chord;
    for (const char* control : MainTabOrder) EXPECT_TRUE(KeysThenFocus({"Tab"}, control)) << "Tab to " << control;

    // Down in the port list chooses its port, and the tool connects.
    ASSERT_TRUE(PressKeys({"Down"}));
    ASSERT_TRUE(WaitForStatus(0, Connected));

    // A value typed over the field's text, written by Enter.
    ASSERT_TRUE(KeysThenFocus({"alt+o"}, MainField::Offset));
    ASSERT_TRUE(TypeText("1.25"));
    ASSERT_TRUE(PressKeys({"Return"}));
    EXPECT_TRUE(WaitUntil([this] { return device.Model().Values().offset == 1.25f; }, "the offset written"));
    EXPECT_TRUE(WaitForText(MainField::Offset, "1.250"));

    // The calibration dialog: its rows in the order Tab visits them, Escape leaves it.
    ASSERT_TRUE(KeysThenFocus({"alt+c"}, MainField::CalibrationButton));
    ASSERT_TRUE(PressKeys({"Return"}));
    ASSERT_TRUE(Ok("dialog Calibration"));
    EXPECT_TRUE(WaitForFocus(CalibrationItem::SinglePoint)) << "the dialog's first field";
    for (const char* item : CalibrationTabOrder) EXPECT_TRUE(KeysThenFocus({"Tab"}, item)) << "Tab to " << item;
    EXPECT_TRUE(KeysThenFocus({"alt+n"}, CalibrationItem::Normal1)) << "the column's mnemonic, to its first row";
    ASSERT_TRUE(PressKeys({"Escape"}));
    ASSERT_TRUE(Ok("gone Calibration"));
    ASSERT_TRUE(UseMainWindow());
    EXPECT_TRUE(WaitForFocus(MainField::CalibrationButton)) << "back where it was";

    // The probe dialog: Space opens it, Down chooses the next type, Enter writes it.
    const int probe = device.Model().Values().probeType;
    ASSERT_TRUE(KeysThenFocus({"alt+b"}, MainField::ProbeButton));
    ASSERT_TRUE(PressKeys({"space"}));
    ASSERT_TRUE(Ok("dialog Probe"));
    EXPECT_TRUE(WaitForFocus("id:101")) << "the type list";
    ASSERT_TRUE(PressKeys({"Down", "Return"}));
    ASSERT_TRUE(Ok("gone Probe"));
    EXPECT_TRUE(WaitUntil([&] { return device.Model().Values().probeType == probe + 1; }, "the next probe type"));
    ASSERT_TRUE(UseMainWindow());
    EXPECT_TRUE(WaitForFocus(MainField::ProbeButton));

    // Save configuration: Ctrl+S, the file's name typed over the offered one, Enter.
    ASSERT_TRUE(PressKeys({"ctrl+s"}));
    ASSERT_TRUE(Ok("dialog Save As"));
    ASSERT_TRUE(PressKeys({"End", "shift+Home"}));
    ASSERT_TRUE(TypeText(files.WinePath("by-keys.json")));
    ASSERT_TRUE(PressKeys({"Return"}));
    ASSERT_TRUE(Ok("gone Save As"));
    const std::optional<std::string> saved = files.WaitFor("by-keys.json");
    ASSERT_TRUE(saved.has_value());
    EXPECT_NE(saved->find("\"offset\""), std::string::npos) << *saved;
    ASSERT_TRUE(UseMainWindow());
    EXPECT_TRUE(WaitForFocus(MainField::ProbeButton));

    // The menu by its mnemonics: View > Trend; Escape hides the trend window again.
    ASSERT_TRUE(PressKeys({"alt+v", "t"}));
    ASSERT_TRUE(Ok("window Trend"));
    EXPECT_TRUE(WaitForFocus("window")) << "nothing in it takes the focus but the window";
    ASSERT_TRUE(PressKeys({"Escape"}));
    ASSERT_TRUE(Ok("gone Trend"));
    ASSERT_TRUE(UseMainWindow());
    EXPECT_TRUE(WaitForFocus(MainField::ProbeButton));

    // The history window: its lists reached by Tab, the events sorted by a
    // column from the list's menu (Shift+F10, then the column's number), a
    // row chosen by Down; Escape hides the window.
    ASSERT_TRUE(PressKeys({"ctrl+h"}));
    ASSERT_TRUE(Ok("window History"));
    EXPECT_TRUE(WaitForFocus("id:101")) << "the transmitters";
    ASSERT_TRUE(KeysThenFocus({"Tab"}, "id:102")) << "the events";
    const std::vector<std::string> kinds = Column("id:102", 1);
    ASSERT_GE(kinds.size(), 3u) << "the visit and the writes of this run";
    ASSERT_FALSE(std::is_sorted(kinds.begin(), kinds.end())) << "newest first, not by kind";
    ASSERT_TRUE(PressKeys({"shift+F10"}));
    ASSERT_TRUE(PressKeys({"2"}));
    EXPECT_TRUE(WaitUntil(
        [&] {
            const std::vector<std::string> sorted = Column("id:102", 1);
            return sorted.size() == kinds.size() && std::is_sorted(sorted.begin(), sorted.end());
        },
        "the events sorted by their kind"));
    EXPECT_TRUE(WaitForFocus("id:102")) << "the menu gone, the list keeps the focus";
    const std::string selected = Ask("listselected id:102");
    ASSERT_TRUE(PressKeys({"Down"}));
    EXPECT_TRUE(WaitUntil([&] { return Ask("listselected id:102") != selected; }, "another row chosen"));
    EXPECT_NE(Ask("text id:103"), "") << "its details";
    ASSERT_TRUE(PressKeys({"Escape"}));
    ASSERT_TRUE(Ok("gone History"));
    ASSERT_TRUE(UseMainWindow());
    EXPECT_TRUE(WaitForFocus(MainField::ProbeButton)) << "the main window's focus again";
}

}  // namespace

// How the tool looks under Wine with Windows' font metrics and the common
// controls 6: its controls draw in the faces they ask for, not in a Linux
// font that Wine fell back to; its buttons are version 6 ones; and no light
// patch of the theme shows on the windows' grey. tools/test runs these
// cases again at other DPIs and in a prefix with the theme off
// (VQ8_E2E_THEME "classic"; tools/lib/prefix-theme.sh).
#include "tests/e2e/history_session.h"
#include "tests/e2e/support/calibration_item.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// The theme the prefix is meant to have: "themed" (a new prefix) or "classic".
std::string ExpectedTheme() {
    const char* theme = std::getenv("VQ8_E2E_THEME");
    return theme != nullptr && theme[0] != '\0' ? theme : "themed";
}

// A face as the driver reports it: the face asked for, the one
// GetTextFace gives (the asked one when it or its substitute was found),
// and the outline family behind it (empty for a bitmap font).
struct Face {
    std::string asked, given, family;

    static Face Parse(const std::string& answer) {
        Face face;
        std::istringstream parts(answer);
        std::getline(parts, face.asked, '|');
        std::getline(parts, face.given, '|');
        std::getline(parts, face.family);
        return face;
    }
};

// A font Wine found for the face asked for: not one it fell back to, and no
// Linux face, which Windows never has.
testing::AssertionResult WindowsFace(const std::string& answer) {
    const Face face = Face::Parse(answer);
    if (face.asked.empty() || face.given != face.asked) {
        return testing::AssertionFailure() << "asked for \"" << face.asked << "\", fell back to \"" << face.given
                                           << "\" (" << answer << ")";
    }
    for (const char* linux : {"DejaVu", "Liberation"}) {
        if (face.family.find(linux) != std::string::npos) {
            return testing::AssertionFailure() << "\"" << face.asked << "\" drawn in " << face.family;
        }
    }
    return testing::AssertionSuccess() << answer;
}

class WindowsLookTest : public HistorySession {
protected:
    void OpenProbeDialog() {
        ASSERT_TRUE(Ok(std::string("postclick ") + MainField::ProbeButton));
        ASSERT_TRUE(Ok("dialog Probe"));
    }

    void CloseDialog(const char* caption) {
        ASSERT_TRUE(Ok("key 27"));
        ASSERT_TRUE(Ok(std::string("gone ") + caption));
        ASSERT_TRUE(UseMainWindow());
    }
};

TEST_F(WindowsLookTest, ThePrefixHasWindowsFaces) {
    // What the tool's fonts may name: the message font of Windows Vista to
    // 11, the dialog faces, Wine's message font, and the System font that a
    // control without a font of its own draws with.
    const struct {
        const char* name;
        const char* family;
    } faces[] = {
        {"Segoe UI", "Tahoma"}, {"MS Shell Dlg 2", "Tahoma"}, {"MS Shell Dlg", "Tahoma"},
        {"Tahoma", "Tahoma"},   {"System", ""},
    };
    for (const auto& face : faces) {
        const std::string answer = Ask(std::string("face ") + face.name);
        EXPECT_TRUE(WindowsFace(answer)) << face.name;
        EXPECT_EQ(Face::Parse(answer).family, face.family) << face.name << ": " << answer;
    }
}

// Chinese in a control's face: Tahoma has no CJK glyph, and Windows (and
// the prefix, tools/lib/prefix-fonts.sh) links a CJK face to it; without the
// link every character would draw as the same box.
constexpr const char* ChineseSample = "\xE6\xB8\xA9\xE5\xBA\xA6\xE6\xA0\xA1\xE5\x87\x86";  // 温度校准
constexpr const char* ChineseDrawn = "boxes=0 distinct=4";

TEST_F(WindowsLookTest, ControlsDrawInTheFacesTheyAskFor) {
    // A value field, a label, a push button, a group box and the check box
    // of the main window; the label and the button of a dialog. Each also
    // draws Chinese with glyphs of its own, its Latin staying in its face.
    const char* const mainControls[] = {MainField::Serial, "Static#0", MainField::WriteOffset, "Button#2",
                                        MainField::ReadCheck};
    for (const char* control : mainControls) {
        EXPECT_TRUE(WindowsFace(Ask(std::string("fontface ") + control))) << "main window " << control;
        EXPECT_EQ(Ask(std::string("glyphs ") + control + " " + ChineseSample), ChineseDrawn) << "main window " << control;
    }
    Connect();
    OpenProbeDialog();
    for (const char* control : {"Static#0", "id:1"}) {
        EXPECT_TRUE(WindowsFace(Ask(std::string("fontface ") + control))) << "probe dialog " << control;
        EXPECT_EQ(Ask(std::string("glyphs ") + control + " " + ChineseSample), ChineseDrawn) << "probe dialog " << control;
    }
    CloseDialog("Probe");
    OpenHistory();
    for (const char* control : {"Static#1", history_session::Transmitters, history_session::ExportButton}) {
        EXPECT_TRUE(WindowsFace(Ask(std::string("fontface ") + control))) << "history window " << control;
        EXPECT_EQ(Ask(std::string("glyphs ") + control + " " + ChineseSample), ChineseDrawn)
            << "history window " << control;
    }
}

TEST_F(WindowsLookTest, ButtonsAreTheCommonControls6) {
    // BCM_GETIDEALSIZE is answered by the version 6 buttons only.
    const std::string ideal = Ask(std::string("idealsize ") + MainField::WriteOffset);
    int width = 0;
    int height = 0;
    ASSERT_EQ(std::sscanf(ideal.c_str(), "%d %d", &width, &height), 2) << ideal;
    EXPECT_GT(width, 0);
    EXPECT_GT(height, 0);
}

// A part of a control that shows the window's background: a rectangle of
// its client area as the driver's "pixels" takes it.
struct Background {
    const char* control;
    const char* text;  // the control's text, so that a Class#K names the one meant; null for a value
    const char* rectangle;
    bool corner;  // a push button's corner pixel: themed only, as classic buttons draw their frame there
    const char* what;
};

// Whether every pixel the driver read ("RRGGBB:COUNT ...") is the windows'
// grey, C0C0C0; for a themed button's rounded corner, which blends its edge
// into what lies behind it, whether it is nearer that grey than the theme's
// light face, F5F5F5.
testing::AssertionResult AllGrey(const std::string& answer, bool corner) {
    std::istringstream colours(answer);
    std::string colour;
    bool any = false;
    while (colours >> colour) {
        const unsigned long rgb = std::strtoul(colour.substr(0, 6).c_str(), nullptr, 16);
        long fromGrey = 0;
        long fromLightFace = 0;
        for (int shift : {16, 8, 0}) {
            const long channel = static_cast<long>((rgb >> shift) & 0xFF);
            fromGrey += std::labs(channel - 0xC0);
            fromLightFace += std::labs(channel - 0xF5);
        }
        if (corner ? fromGrey >= fromLightFace : fromGrey != 0) {
            return testing::AssertionFailure() << "not the grey: " << answer;
        }
        any = true;
    }
    if (!any) return testing::AssertionFailure() << "no pixels: " << answer;
    return testing::AssertionSuccess();
}

class Backgrounds : public WindowsLookTest {
protected:
    // Each part of the current window, read from the screen after a paint.
    void ExpectGrey(const char* window, const std::vector<Background>& parts) {
        ASSERT_TRUE(Ok("paint"));
        for (const Background& part : parts) {
            if (part.corner && ExpectedTheme() != "themed") continue;
            if (part.text != nullptr) {
                ASSERT_EQ(Text(part.control), part.text) << window << " " << part.control;
            }
            EXPECT_TRUE(AllGrey(Settled(std::string("pixels ") + part.control + " " + part.rectangle), part.corner))
                << window << ": " << part.what << " (" << part.control << ")";
        }
    }

    // The driver's answer once three in a row, 100 ms apart, agree: what a
    // window painted may reach the display a moment later.
    std::string Settled(const std::string& line) {
        std::string answer = Ask(line);
        int same = 1;
        for (int asked = 1; same < 3 && asked < 100; ++asked) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const std::string again = Ask(line);
            same = again == answer ? same + 1 : 1;
            answer = again;
        }
        return answer;
    }
};

TEST_F(Backgrounds, NoLightPatchOnTheWindowsGrey) {
    ASSERT_EQ(Ask("theme"), ExpectedTheme()) << "the prefix's theme";
    // Row 0 of a label, a check box or a group box (its caption's line)
    // holds no text; a push button's corner pixels lie outside its face.
    const char* const row0 = "0 0 0 1";
    const char* const corners[] = {"0 0 1 1", "-1 0 1 1", "0 -1 1 1", "-1 -1 1 1"};
    auto button = [&](const char* control, const char* text, const char* corner) {
        return Background{control, text, corner, true, "a push button's corner"};
    };
    Connect();
    std::vector<Background> main{{"Static#0", "&Port", row0, false, "a label"},
                                 {MainField::Serial, nullptr, row0, false, "a value field"},
                                 {MainField::ReadCheck, "&Read", row0, false, "a check box"},
                                 {"Button#2", "Input", row0, false, "a group box's caption"}};
    for (const char* corner : corners) main.push_back(button(MainField::WriteOffset, "Write", corner));
    ExpectGrey("main window", main);

    OpenProbeDialog();
    std::vector<Background> probe{{"Static#0", "&Type", row0, false, "a label"}};
    for (const char* corner : corners) probe.push_back(button("id:1", "OK", corner));
    ExpectGrey("probe dialog", probe);
    CloseDialog("Probe");

    ASSERT_TRUE(Ok(std::string("postclick ") + MainField::CalibrationButton));
    ASSERT_TRUE(Ok("dialog Calibration"));
    std::vector<Background> calibration{{"Static#0", "Probe", row0, false, "a label"},
                                        {CalibrationItem::SinglePoint, "&Single-point", row0, false, "a check box"}};
    for (const char* corner : corners) calibration.push_back(button(CalibrationItem::Point1, "&1", corner));
    ExpectGrey("calibration dialog", calibration);
    CloseDialog("Calibration");

    ASSERT_TRUE(Ok("command 401"));
    ASSERT_TRUE(Ok("window Trend"));
    ExpectGrey("trend window", {{"Static#0", "Voltage [mV]", row0, false, "a label"}});

    OpenHistory();
    std::vector<Background> history{{"Static#1", "&Transmitters", row0, false, "a label"},
                                    {history_session::AllTransmitters, "&All transmitters", row0, false, "a check box"},
                                    {history_session::ShowDemonstrations, "&Show demonstrations", row0, false,
                                     "a check box"}};
    for (const char* corner : corners) history.push_back(button(history_session::ExportButton, "E&xport...", corner));
    ExpectGrey("history window", history);
    SelectTransmitter("100001");
    SelectEvent("2026-06-10 10:00:00", "Calibration");
    ASSERT_TRUE(Ok(std::string("postclick ") + history_session::CertificateButton));
    ASSERT_TRUE(Ok("dialog Certificate"));
    std::vector<Background> certificate{{"Static#0", "&Technician:", row0, false, "a label"}};
    for (const char* corner : corners) certificate.push_back(button("id:1", "OK", corner));
    ExpectGrey("certificate dialog", certificate);
    ASSERT_TRUE(Ok("key 27"));
    ASSERT_TRUE(Ok("gone Certificate"));
}

}  // namespace

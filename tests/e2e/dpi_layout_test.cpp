// The layout at the prefix's DPI (VQ8_E2E_DPI, 96 unless set) and text size
// (VQ8_E2E_TEXT, a percentage of Windows' 9-pt message font, 100 for Wine's
// own 8-pt Tahoma; tools/lib/prefix-text.sh): tools/test runs these cases at
// 96, 120, 144 and 192 DPI, once with the theme off and at 150 % and 200 %
// text at 96 and 144 DPI, each in a pool of prefixes made so. Every control
// of the main window at its 96-DPI place scaled to the layout DPI (the DPI,
// raised with the message font: framework/text_scale.h), in the message font
// of that DPI, every text whole in every window, dialog and menu, the longest
// texts each field can show included, the dialogs' fonts grown with the text,
// each window on its screen, a move to a monitor of another DPI
// (WM_DPICHANGED, which Wine never sends: the driver does) and a new text
// size (WM_SETTINGCHANGE, which Wine sends but with the font a process read
// first: the driver sends it to a window moved out of its layout). In the
// interface language of VQ8_E2E_LANGUAGE (a catalogue's name; English
// unless set) every text is the catalogue's, the longest ones with their
// figures: tools/test runs the layout's cases so in German at each DPI and
// in French, Spanish and Chinese at 96 and 144.
#include "tests/e2e/history_session.h"
#include "history/connection_check.h"
#include "history/odbc_history_store.h"
#include "tests/e2e/support/exchange_folder.h"
#include "tests/e2e/support/shown_texts.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int DesignDpi = 96;
// The room that the code-made windows leave for Segoe UI 9 pt, the message
// font of Windows Vista to 11: about 17 % wider and 15 % higher than the
// 8-pt Tahoma that Wine gives; their texts must fit a fifth larger.
constexpr int SegoeRoomPercent = 120;
// With larger text the prefix's Tahoma is as high as Windows' Segoe UI at
// that size, 12/11 of the 8 pt the design measures: Segoe UI is then about
// 7 % wider than the text drawn, and the texts must fit a tenth larger.
constexpr int SegoeRoomPercentOfItsHeight = 110;

// The interface language of the pass: a catalogue's name, empty for English.
std::string LayoutLanguage() {
    const char* language = std::getenv("VQ8_E2E_LANGUAGE");
    return language != nullptr ? language : "";
}

// A control of the main window and its place in the 96-DPI design; a combo
// box's height follows its font.
struct DesignPlace {
    const char* control;
    int left, top, width, height;
    bool heightOfFont;
};

// Every control of the main window but the status bar, as made in
// ui/main_window.cpp; the labels without an id by their class and number.
const DesignPlace MainPlaces[] = {
    {"Static#0", 375, 14, 30, 18, false},     {MainField::PortList, 415, 10, 145, 20, true},
    {"Static#1", 10, 12, 108, 18, false},     {MainField::Converter, 120, 10, 140, 20, false},
    {"Static#3", 10, 37, 108, 18, false},     {MainField::Firmware, 120, 35, 140, 20, false},
    {"Static#5", 10, 62, 108, 18, false},     {MainField::Serial, 120, 60, 140, 20, false},
    {"Static#7", 10, 87, 108, 18, false},     {MainField::Output, 120, 85, 140, 20, false},
    {"Static#9", 10, 112, 108, 18, false},    {MainField::Probe, 120, 110, 140, 20, false},
    {MainField::ProbeButton, 270, 109, 32, 22, false},
    {"Static#11", 10, 137, 108, 18, false},   {MainField::Calibration, 120, 135, 140, 20, false},
    {MainField::CalibrationButton, 270, 134, 32, 22, false},
    {"Button#2", 10, 165, 250, 210, false},   {"Static#13", 20, 194, 70, 18, false},
    {MainField::DampingList, 95, 190, 85, 20, true},
    {"Static#14", 20, 224, 70, 18, false},    {MainField::Offset, 95, 220, 85, 24, false},
    {MainField::WriteOffset, 190, 220, 60, 24, false},
    {"Static#15", 20, 254, 70, 18, false},    {MainField::Slope, 95, 250, 85, 24, false},
    {MainField::WriteSlope, 190, 250, 60, 24, false},
    {"Static#16", 20, 284, 70, 18, false},    {MainField::Depth, 95, 280, 85, 24, false},
    {MainField::WriteDepth, 190, 280, 60, 24, false},
    {"Static#17", 20, 314, 70, 18, false},    {MainField::Min, 95, 310, 85, 24, false},
    {MainField::WriteMin, 190, 310, 60, 24, false},
    {"Static#18", 20, 344, 70, 18, false},    {MainField::Max, 95, 340, 85, 24, false},
    {MainField::WriteMax, 190, 340, 60, 24, false},
    {"Button#8", 270, 165, 290, 210, false},  {"Static#19", 280, 192, 180, 18, false},
    {MainField::Voltage, 470, 190, 80, 20, false},
    {"Static#21", 280, 217, 180, 18, false},   {MainField::Value, 470, 215, 80, 20, false},
    {"Static#23", 280, 242, 180, 18, false},   {MainField::Ratio, 470, 240, 80, 20, false},
    {MainField::ReadCheck, 280, 347, 90, 20, false},
    {MainField::CertificateButton, 310, 134, 90, 22, false},
    {MainField::DueIcon, 404, 137, 16, 16, false},      {MainField::Due, 422, 137, 158, 18, false},
};

// The history window's controls made in code, in its 96-DPI design.
const DesignPlace HistoryPlaces[] = {
    {history_session::StatusLine, 8, 8, 894, 18, false},        {history_session::Transmitters, 8, 50, 894, 122, false},
    {history_session::Events, 8, 198, 470, 208, false},         {history_session::Details, 486, 198, 416, 208, false},
    {history_session::AgeingChart, 8, 414, 470, 112, false},    {history_session::AgeingLine, 8, 530, 470, 18, false},
    {history_session::AllTransmitters, 486, 416, 160, 20, false}, {history_session::ExportButton, 486, 442, 100, 24, false},
    {history_session::CertificateButton, 596, 442, 110, 24, false},
    {history_session::OnlyDue, 702, 29, 200, 20, false},        {history_session::CertificateSearch, 616, 474, 130, 22, false},
    {history_session::FindCertificate, 752, 473, 90, 24, false}, {history_session::SearchResult, 486, 500, 416, 40, false},
    {history_session::ShowDemonstrations, 656, 416, 180, 20, false},
};
constexpr int HistoryClientWidth = 910;
constexpr int HistoryClientHeight = 556;

// A client area of the 96-DPI design.
struct DesignSize {
    int width, height;
};
constexpr DesignSize MainDesign{MainField::DesignClientWidth, MainField::DesignClientHeight};
constexpr DesignSize HistoryDesign{HistoryClientWidth, HistoryClientHeight};

// The screen that a window at a DPI is to fit on whole, less a taskbar
// (Windows 11's, 48 pixels at 96 DPI): 100 % on a 1366 x 768 laptop, 125 %
// and 150 % on a 1920 x 1080 one, 200 % on 2560 x 1440.
struct Screen {
    int dpi, width, height;
};
constexpr Screen Screens[] = {{96, 1366, 768}, {120, 1920, 1080}, {144, 1920, 1080}, {192, 2560, 1440}};
constexpr int TaskbarHeight = 48;

// The longest texts each field can show, set by the driver, with the
// percentage they must fit at: the main window's fields leave the room for
// Segoe UI.
struct LongText {
    const char* control;
    std::string text;
};

std::vector<LongText> MainLongTexts(const ShownTexts& t) {
    return {
        {MainField::Converter, "VQ8"},
        {MainField::Firmware, "ff.ff"},
        {MainField::Serial, "-2147483648"},
        {MainField::Output, t("Passive 4 to 20 mA")},
        {MainField::Output, t("Active 0 to 20 mA")},
        {MainField::Probe, t("Chlorine")},
        {MainField::Probe, t("Oxygen")},
        {MainField::Calibration, "2026-11-30"},
        {MainField::Offset, "-99999.999"},
        {MainField::Slope, "-99999.999"},
        {MainField::Depth, "-99999.999"},
        {MainField::Min, "-999999.99"},
        {MainField::Max, "-999999.99"},
        {MainField::Voltage, "-9999.999"},
        {MainField::Value, "-99999.99"},
        {MainField::Ratio, "-99999.99"},
        // The due state's longest forms (core/calibration_due.cpp); the date of a
        // device can lie some 740 000 days back.
        {MainField::Due, Filled(t.Plural("overdue by %ld day", "overdue by %ld days", 999999), {"999999"})},
        {MainField::Due, Filled(t.Plural("due in %ld day", "due in %ld days", 3650), {"3650"})},
        {MainField::Due, t("due: never calibrated")},
        {MainField::Due, t("unknown: future date")},
        {MainField::Due, t("no interval")},
    };
}

// The status bar's longest texts, by part, each with the short form that a
// part too narrow for it shows (session/connection_status.cpp,
// ui/core/status_part_forms.cpp, history/history_uploader.cpp and
// upload_status_forms.cpp); none (empty) where the text is short enough.
// What a part shows is measured by the tool in its font: the short forms
// (and the texts without one) always fit, with the room for Segoe UI.
struct PartText {
    int part;
    std::string text;
    std::string shortForm;
};

std::vector<PartText> StatusLongTexts(const ShownTexts& t) {
    const std::string port = "COM256";
    const std::string demo = t("Demo");
    auto events = [&t](const char* one, const char* many, const std::string& since = "") {
        const std::string format = t.Plural(one, many, 9999);
        return since.empty() ? Filled(format, {"9999"}) : Filled(format, {"9999", since});
    };
    auto form = [&t](const char* one, const char* many) { return Filled(t.Plural(one, many, 9999), {"9999"}); };
    return {
        {0, t("Not connected"), ""},
        {0, Filled(t("Connecting to %s\u2026"), {port}), ""},
        {0, Filled(t("%s: another transmitter (%ld)"), {port, "2147483647"}), Filled(t("%s: another transmitter"), {port})},
        {0, "COM256: VQ8 2147483647", ""},
        {0, Filled(t("%s: no answer since %s"), {port, "23:59:59"}), Filled(t("%s: no answer"), {port})},
        {0, Filled(t("%s: converter removed"), {port}), ""},
        {0, Filled(t("Finding the transmitter: %s (Esc stops)"), {port}), Filled(t("Trying %s (Esc stops)"), {port})},
        {0, t("Connecting to the demo transmitter\u2026"), t("Connecting to Demo\u2026")},
        {0, demo + ": VQ8 900001", ""},
        {0, Filled(t("%s: no answer since %s"), {demo, "23:59:59"}), Filled(t("%s: no answer"), {demo})},
        {0, Filled(t("%s: converter removed"), {demo}), ""},
        {0, Filled(t("Finding the transmitter: %s (Esc stops)"), {demo}), Filled(t("Trying %s (Esc stops)"), {demo})},
        {1, Filled(t("Live, no answer since %s"), {"23:59:59"}), t("Live, no answer")},
        {1, Filled(t("Live, no answer for %.0f s"), {"99999"}), t("Live, no answer")},
        {1, Filled(t("Live, %s ago"), {"9999 s"}), ""},
        {2, Filled(t.Plural("%lu error", "%lu errors", 99999), {"99999"}), ""},
        {3, Filled(t("History: %s"), {"history.sqlite"}), t("History: this PC")},
        {3, Filled(t("History: %s (read only)"), {"history.sqlite"}), t("History: read only")},
        {3, Filled(t("History: off (%s cannot be used)"), {"history.sqlite"}), t("History: off")},
        {3, t("History: team server, connecting"), t("History: connecting")},
        {3, t("History: team server, up to date"), t("History: up to date")},
        {3, events("History: %lu event going to the server", "History: %lu events going to the server"),
         form("History: %lu uploading", "History: %lu uploading")},
        {3,
         events("History: %lu event waiting for the server (offline since %s)",
                "History: %lu events waiting for the server (offline since %s)", "23:59"),
         form("History: %lu waiting", "History: %lu waiting")},
        {3,
         events("History: %lu event waiting, the server refused the login",
                "History: %lu events waiting, the server refused the login"),
         t("History: login refused")},
        {3, events("History: %lu event waiting, no ODBC driver", "History: %lu events waiting, no ODBC driver"),
         t("History: no ODBC driver")},
        {3,
         events("History: %lu event waiting, the server's history is newer",
                "History: %lu events waiting, the server's history is newer"),
         t("History: newer server")},
        {3,
         events("History: %lu event waiting, the server is not set up",
                "History: %lu events waiting, the server is not set up"),
         t("History: not set up")},
        {3,
         events("History: %lu event waiting, the server's certificate was refused",
                "History: %lu events waiting, the server's certificate was refused"),
         t("History: TLS refused")},
    };
}

// Test connection's longest answers: a login that can do everything on a
// newer server in clear, a long CA's path, a refused certificate.
std::vector<std::string> LongestServerAnswers() {
    LoginPowers owner;
    owner.ownsTables = true;
    const LinkSecurity clear{false, "", "disable", "", "historydb.plant-north.example.com"};
    const LinkSecurity checked{true, "TLSv1.3", "verify-full", "C:/ProgramData/VQ8 config/certificates/plant-north-ca.crt",
                               "historydb.plant-north.example.com"};
    return {ConnectionCheckText({true, ServerProblemText(ServerProblem::NewerSchema, {}, {}), 99, owner, clear}),
            ConnectionCheckText({true, {}, 2, {}, checked}),
            ConnectionCheckText({false,
                                 ServerProblemText(ServerProblem::CertificateRefused, {},
                                                   "server certificate for \"db.plant.local\" does not match host name "
                                                   "\"historydb.plant-north.example.com\""),
                                 0, {}, checked})};
}

// The calibration dialog's longest texts (core/: point_stability,
// standard_hint, calibration_quality), by item id.
std::vector<LongText> CalibrationLongTexts(const ShownTexts& t) {
    const std::string drift = Filled(t("Drift %s mV/min, noise %s mV, unstable"), {"-999.99", "999.99"});
    const std::string none = t("Fits no common buffer: check the buffer and the probe");
    const std::string other = Filled(t("Fits pH %s, not %s: check the buffer"), {"10.01", "-12.34"});
    return {
        {"id:101", t("Communication error")},
        {"id:101", t("Chlorine")},
        {"id:105", t("Error")},
        {"id:106", "-9999.999"},
        {"id:113", drift},
        {"id:114", none},
        {"id:114", other},
        {"id:115", drift},
        {"id:116", none},
        {"id:117", Filled(t("Slope %s mV/pH (%s %%), offset %s mV (zero point pH %s)"),
                          {"-999.99", "-999.9", "-9999.99", "-99.99"})},
        {"id:118", Filled(t("Quality: %s"), {t.InContext("quality", "outside the expected range")})},
        {"id:118", Filled(t("Quality: %s"), {t.InContext("quality", "worn: clean or replace soon")})},
        {"id:119", t("Points closer than 2 pH: the slope will be unreliable.")},
        // The verdict by the plant's limits (core/calibration_verdict.cpp) with every criterion set.
        {"id:121", "Passes the plant's limits (slope 90.0 to 105.0 %, offset within 25.0 mV, each point stable within "
                   "999.9 s, standards pH 10.01 and 14.00 (within 1.00))"},
        {"id:121", "Fails: slope 103.4 % is above 102.0 %; offset -27.3 mV is more than 25.0 mV from 0; point 1 took "
                   "45.2 s to become stable, longer than 30.0 s; point 2 did not become stable; point 1's standard pH "
                   "10.00 is none of the plant's; standard pH 7.00 was not used"},
    };
}

// The history window's search of a certificate (ui/history_window_actions.cpp).
std::vector<LongText> SearchLongTexts(const ShownTexts& t) {
    return {
        {history_session::SearchResult,
         Filled(t("Found: transmitter %s, calibrated %s"), {"-2147483648", "2026-06-10 10:00:00"})},
        {history_session::SearchResult, Filled(t("Found: a serial-less transmitter, calibrated %s"), {"2026-06-10 10:00:00"})},
        {history_session::SearchResult, Filled(t("No calibration in this history has the certificate %s."), {"7Z3KQ-M41DX"})},
        {history_session::SearchResult, Filled(t("Not a certificate number: ten symbols such as %s"), {"7Z3KQ-M41DX"})},
    };
}

// The calibration policy dialog's texts that change (ui/core/policy_form.cpp,
// core/calibration_policy.cpp), by item id.
std::vector<LongText> PolicyLongTexts(const ShownTexts& t) {
    return {
        {"id:154", Filled(t("JPEG, %s bytes"), {"262144"})},
        {"id:158", "Last changed 2027-01-04 09:31 UTC by j.example-smith: SOP-12 rev. 3, the plant's procedure for "
                   "pH transmitters"},
        {"id:158", "The policy in force cannot be read (the policy after the change cannot be read: the row: line 1: the "
                   "file is empty): the tool's defaults apply until it is changed."},
    };
}

// A file from another transmitter in which every value differs: eight rows.
constexpr const char* EveryValueDiffers = R"({
  "format": "VQ8 configuration",
  "formatVersion": 1,
  "tool": "0.1.0",
  "saved": "2026-11-28T16:05:00+01:00",
  "identity": "VQ8",
  "firmware": "1.03",
  "serialNumber": 2147483647,
  "outputType": 0,
  "probeType": 2,
  "calibrationDate": "2026-11-30",
  "damping": 30,
  "offset": -3.40282347e+38,
  "slope": -1.17549435e-38,
  "depth": -123456.789,
  "min": -99999.99,
  "max": 99999.99
})";

int PrefixDpi() {
    const char* dpi = std::getenv("VQ8_E2E_DPI");
    return dpi != nullptr && std::atoi(dpi) > 0 ? std::atoi(dpi) : DesignDpi;
}

int PrefixTextPercent() {
    const char* text = std::getenv("VQ8_E2E_TEXT");
    return text != nullptr && std::atoi(text) > 0 ? std::atoi(text) : 100;
}

// The room the code-made windows' texts must fit with for Segoe UI.
int SegoeRoom() {
    return PrefixTextPercent() == 100 ? SegoeRoomPercent : SegoeRoomPercentOfItsHeight;
}

// Positive figures as MulDiv rounds them.
int Proportion(int number, int numerator, int denominator) {
    return static_cast<int>((static_cast<long long>(number) * numerator + denominator / 2) / denominator);
}

int Scaled(int pixels, int dpi) {
    return Proportion(pixels, dpi, DesignDpi);
}

// The prefix's message font's height at `dpi`: Wine's 8-pt Tahoma (11
// pixels at 96 DPI), or the text size's share of Windows' 9 pt (12 pixels).
int MessageHeight(int dpi) {
    const int percent = PrefixTextPercent();
    return Scaled(percent == 100 ? 11 : Proportion(12, percent, 100), dpi);
}

// The layout DPI of a window at `dpi`: the DPI, raised in the proportion of
// the message font to 9 pt at that DPI where it is larger.
int WantedLayoutDpi(int dpi) {
    const int height = MessageHeight(dpi);
    const int design = Scaled(12, dpi);
    return height > design ? Proportion(dpi, height, design) : dpi;
}

// A dialog's points: its template's 8 grown with the text.
int WantedDialogPoints(int dpi) {
    return Proportion(8, WantedLayoutDpi(dpi), dpi);
}

struct Place {
    int left = -1, top = -1, width = -1, height = -1;
};

Place ParsePlace(const std::string& answer) {
    Place place;
    std::sscanf(answer.c_str(), "%d %d %d %d", &place.left, &place.top, &place.width, &place.height);
    return place;
}

bool Near(int actual, int expected) {
    return actual >= expected - 1 && actual <= expected + 1;
}

class DpiLayoutTest : public HistorySession {
protected:
    void SetUp() override {
        ASSERT_TRUE(t.Ready()) << "no catalogue " << t.Language() << " in " << WindowsBuildDir();
        HistorySession::SetUp();
        if (HasFatalFailure()) return;
        int system = 0;
        ASSERT_EQ(std::sscanf(Ask("dpi").c_str(), "%d %d", &system, &windowDpi), 2);
        ASSERT_EQ(system, PrefixDpi()) << "the prefix's DPI";
        ASSERT_EQ(windowDpi, PrefixDpi()) << "the main window's DPI";
    }

    // Called before the tool starts: the interface language of the pass, chosen as the technician's setting.
    std::string PrepareProgram() override {
        EXPECT_EQ(driver->Command(t.Language().empty() ? std::string("language") : "language " + t.Language()), "ok");
        return HistorySession::PrepareProgram();
    }

    void TearDown() override {
        // The prefix's next test starts in Windows' language again.
        if (driver != nullptr && !t.Language().empty()) {
            EXPECT_EQ(driver->Command("language"), "ok");
        }
        HistorySession::TearDown();
    }

    // The layout DPI that the current window's client area shows, for a
    // client of `design` (96-DPI pixels) at `dpi`: the wanted one, or a
    // smaller one only where the window fills its screen (one more would
    // not fit the work area).
    int ShownLayoutDpi(DesignSize design, int dpi) {
        const int wanted = WantedLayoutDpi(dpi);
        int width = 0, height = 0;
        EXPECT_EQ(std::sscanf(Ask("client").c_str(), "%d %d", &width, &height), 2);
        if (Near(width, Scaled(design.width, wanted))) return wanted;
        int shown = 0;
        for (int candidate = wanted; candidate >= dpi && shown == 0; --candidate) {
            if (Near(width, Scaled(design.width, candidate))) shown = candidate;
        }
        EXPECT_NE(shown, 0) << "a client " << width << " wide at no layout DPI from " << dpi << " to " << wanted;
        if (shown == 0) return wanted;
        int outerWidth = 0, outerHeight = 0;
        EXPECT_EQ(std::sscanf(Ask("size").c_str(), "%d %d", &outerWidth, &outerHeight), 2);
        const Place area = WorkArea();
        EXPECT_TRUE(outerWidth + Scaled(design.width, shown + 1) - Scaled(design.width, shown) > area.width ||
                    outerHeight + Scaled(design.height, shown + 1) - Scaled(design.height, shown) > area.height)
            << "laid out at " << shown << " of " << wanted << " though " << outerWidth << " x " << outerHeight
            << " leaves room in " << area.width << " x " << area.height;
        return shown;
    }

    // The work area of the current window's monitor, as the tool fits to it.
    Place WorkArea() {
        int left = 0, top = 0, right = 0, bottom = 0;
        EXPECT_EQ(std::sscanf(Ask("workarea").c_str(), "%d %d %d %d", &left, &top, &right, &bottom), 4);
        return Place{left, top, right - left, bottom - top};
    }

    // The message font's height in a window at `dpi` laid out at `layoutDpi`.
    int FontHeight(int dpi, int layoutDpi) {
        return Proportion(MessageHeight(dpi), layoutDpi, WantedLayoutDpi(dpi));
    }

    // The current dialog's font (of its item `control`): its template's 8
    // pt grown with the text, smaller only where the dialog fills its
    // screen; each text whole is `Cut`'s.
    void ExpectDialogFont(const std::string& dialog, const std::string& control = "id:1") {
        int height = 0;
        ASSERT_EQ(std::sscanf(Ask("font " + control).c_str(), "%d", &height), 1) << dialog;
        const int points = Proportion(height < 0 ? -height : height, 72, windowDpi);
        const int wanted = WantedDialogPoints(windowDpi);
        if (points == wanted) return;
        EXPECT_LT(points, wanted) << dialog << " in " << height << " pixels";
        EXPECT_GT(points, 8) << dialog << ": not grown with the text";
        int width = 0, outerHeight = 0;
        ASSERT_EQ(std::sscanf(Ask("size").c_str(), "%d %d", &width, &outerHeight), 2);
        // A point more grows a dialog by no more than that share.
        const Place area = WorkArea();
        EXPECT_TRUE(Proportion(width, points + 1, points) > area.width ||
                    Proportion(outerHeight, points + 1, points) > area.height)
            << dialog << " at " << points << " of " << wanted << " pt though " << width << " x " << outerHeight
            << " leaves room in " << area.width << " x " << area.height;
    }

    // Every control of the main window at its design place scaled to `dpi`,
    // the client area and the status bar with them.
    void ExpectMainLayout(int dpi) {
        for (const DesignPlace& design : MainPlaces) {
            const Place place = ParsePlace(Ask(std::string("place ") + design.control));
            const int right = Scaled(design.left + design.width, dpi);
            const int bottom = Scaled(design.top + design.height, dpi);
            EXPECT_TRUE(Near(place.left, Scaled(design.left, dpi)) && Near(place.top, Scaled(design.top, dpi)) &&
                        Near(place.width, right - Scaled(design.left, dpi)) &&
                        (design.heightOfFont || Near(place.height, bottom - Scaled(design.top, dpi))))
                << design.control << " at " << dpi << " DPI: " << place.left << " " << place.top << " " << place.width
                << " " << place.height;
        }
        int clientWidth = 0, clientHeight = 0;
        ASSERT_EQ(std::sscanf(Ask("client").c_str(), "%d %d", &clientWidth, &clientHeight), 2);
        const Place bar = ParsePlace(Ask(std::string("place ") + MainField::StatusBar));
        EXPECT_TRUE(Near(clientWidth, Scaled(MainField::DesignClientWidth, dpi))) << clientWidth;
        EXPECT_TRUE(Near(bar.top, Scaled(MainField::DesignClientHeight, dpi)))
            << "the bar below the design's client area: " << bar.top;
        EXPECT_EQ(bar.left, 0);
        EXPECT_EQ(bar.width, clientWidth);
        EXPECT_EQ(bar.top + bar.height, clientHeight);
    }

    // Every control of the current window in the message font, `height`
    // pixels high (Wine's face with its fonts in the prefix: Tahoma).
    void ExpectMessageFont(const std::vector<std::string>& controls, int height) {
        const std::string expected = std::to_string(-height) + " 400 Tahoma";
        for (const std::string& control : controls) EXPECT_EQ(Ask("font " + control), expected) << control;
    }

    // Every control that draws a text: the due state's icon draws none.
    std::vector<std::string> MainControls() {
        std::vector<std::string> controls{MainField::StatusBar};
        for (const DesignPlace& design : MainPlaces) {
            if (design.control != std::string(MainField::DueIcon)) controls.emplace_back(design.control);
        }
        return controls;
    }

    // Sends WM_DPICHANGED for `dpi` with a rectangle moved by 16 pixels and
    // sized for it; the rectangle.
    std::string ChangeDpi(int dpi) {
        int left = 0, top = 0, right = 0, bottom = 0;
        EXPECT_EQ(std::sscanf(Ask("bounds").c_str(), "%d %d %d %d", &left, &top, &right, &bottom), 4);
        const int width = (right - left) * dpi / windowDpi;
        const int height = (bottom - top) * dpi / windowDpi;
        std::ostringstream rect;
        rect << left + 16 << " " << top + 16 << " " << left + 16 + width << " " << top + 16 + height;
        EXPECT_TRUE(Ok("dpichanged " + std::to_string(dpi) + " " + rect.str()));
        return rect.str();
    }

    // The texts that do not fit in the current window, at `percent`.
    std::string Cut(int percent = 100) { return Ask("cut " + std::to_string(percent)); }

    // The same for the main window, whose status bar shows each text as it
    // fits there in the bar's own font (measured by the tool): the bar's
    // texts whole at 100, the rest at `percent`.
    std::string CutInMainWindow(int percent) {
        std::string cut;
        std::istringstream texts(Cut(percent));
        for (std::string text; std::getline(texts, text, '|');) {
            if (text.rfind(std::string(MainField::StatusBar) + " ", 0) == 0) continue;
            cut += (cut.empty() ? "" : "|") + text;
        }
        const std::string bar = Ask(std::string("room ") + MainField::StatusBar + " 100");
        if (bar != "yes") cut += (cut.empty() ? "" : "|") + std::string(MainField::StatusBar) + " " + bar;
        return cut;
    }

    // The current window's outer size within the screen that a window at
    // its DPI is to fit on, less a taskbar; with larger text, within the
    // work area it grows to fit (the display's).
    void ExpectFitsTheScreen(const std::string& window) {
        if (PrefixTextPercent() != 100) {
            int width = 0, height = 0;
            ASSERT_EQ(std::sscanf(Ask("size").c_str(), "%d %d", &width, &height), 2);
            const Place area = WorkArea();
            EXPECT_LE(width, area.width) << window << " at " << PrefixTextPercent() << " % text";
            EXPECT_LE(height, area.height) << window << " at " << PrefixTextPercent() << " % text";
            return;
        }
        const Screen* screen = nullptr;
        for (const Screen& candidate : Screens) {
            if (candidate.dpi == windowDpi) screen = &candidate;
        }
        ASSERT_NE(screen, nullptr) << "no screen for " << windowDpi << " DPI";
        int width = 0, height = 0;
        ASSERT_EQ(std::sscanf(Ask("size").c_str(), "%d %d", &width, &height), 2);
        EXPECT_LE(width, screen->width) << window << " at " << windowDpi << " DPI";
        EXPECT_LE(height, screen->height - Scaled(TaskbarHeight, windowDpi)) << window << " at " << windowDpi << " DPI";
    }

    // A status bar part shows its whole text (its tooltip's) where the tool
    // measures room for it, else its short form; the driver measures the same.
    void ExpectWholeOrShort(int part, const std::string& shortForm) {
        const std::string bar = MainField::StatusBar;
        std::string whole, shown;
        for (int read = 0; read < 20; ++read) {
            // The live part's age moves on once a second: the tooltip before and after agree.
            whole = Ask("tooltip " + bar + " " + std::to_string(part));
            shown = StatusParts().at(static_cast<std::size_t>(part));
            if (Ask("tooltip " + bar + " " + std::to_string(part)) == whole) break;
        }
        const bool fits = Ask("roomfor " + bar + " 100 " + std::to_string(part) + " " + whole) == "yes";
        EXPECT_EQ(shown, fits ? whole : shortForm) << "part " << part << " at " << windowDpi << " DPI, whole \"" << whole
                                                   << "\"";
    }

    // Sets each text into its field and checks that it fits there at `percent`.
    void ExpectLongTextsFit(const std::vector<LongText>& texts, int percent) {
        for (const LongText& text : texts) {
            ASSERT_TRUE(Ok(std::string("settext ") + text.control + " " + text.text)) << text.control;
            EXPECT_EQ(Ask(std::string("room ") + text.control + " " + std::to_string(percent)), "yes")
                << text.control << " \"" << text.text << "\"";
        }
    }

    // Every control of the history window at its design place scaled to its
    // layout DPI for `dpi`, in the message font of that DPI, and its client
    // area the design's.
    void ExpectHistoryLayout(int windowAtDpi) {
        const int dpi = ShownLayoutDpi(HistoryDesign, windowAtDpi);
        std::vector<std::string> controls;
        for (const DesignPlace& design : HistoryPlaces) {
            controls.emplace_back(design.control);
            const Place place = ParsePlace(Ask(std::string("place ") + design.control));
            EXPECT_TRUE(Near(place.left, Scaled(design.left, dpi)) && Near(place.top, Scaled(design.top, dpi)) &&
                        Near(place.width, Scaled(design.left + design.width, dpi) - Scaled(design.left, dpi)) &&
                        Near(place.height, Scaled(design.top + design.height, dpi) - Scaled(design.top, dpi)))
                << "history window " << design.control << " at " << dpi << " DPI: " << place.left << " " << place.top
                << " " << place.width << " " << place.height;
        }
        ExpectMessageFont(controls, FontHeight(windowAtDpi, dpi));
        int width = 0, height = 0;
        ASSERT_EQ(std::sscanf(Ask("client").c_str(), "%d %d", &width, &height), 2);
        EXPECT_TRUE(Near(width, Scaled(HistoryClientWidth, dpi)) && Near(height, Scaled(HistoryClientHeight, dpi)))
            << "the history window's client area at " << dpi << " DPI: " << width << " " << height;
    }

    // The trend window's first label at its margin, as wide as the charts, at `layoutDpi`.
    void ExpectTrendLabel(int layoutDpi) {
        int trendWidth = 0, trendHeight = 0;
        ASSERT_EQ(std::sscanf(Ask("client").c_str(), "%d %d", &trendWidth, &trendHeight), 2);
        const Place label = ParsePlace(Ask("place Static#0"));
        EXPECT_EQ(label.left, Scaled(8, layoutDpi));
        EXPECT_EQ(label.top, Scaled(8, layoutDpi));
        EXPECT_EQ(label.width, trendWidth - 2 * Scaled(8, layoutDpi));
        EXPECT_EQ(label.height, Scaled(18, layoutDpi));
    }

    // The window's texts in the pass's language.
    ShownTexts t{LayoutLanguage()};
    int windowDpi = DesignDpi;
};

TEST_F(DpiLayoutTest, EveryMainControlSitsAtItsDesignPlaceScaledInTheMessageFont) {
    const int layoutDpi = ShownLayoutDpi(MainDesign, windowDpi);
    ExpectMainLayout(layoutDpi);
    ExpectMessageFont(MainControls(), FontHeight(windowDpi, layoutDpi));
    ExpectFitsTheScreen("the main window");
}

// Before a connect, connected, with the longest texts and after a write;
// the menu bar's entries in one row. The status bar: the longest texts'
// short forms fit, and with the line silent under "Read" each part shows
// its whole text where it fits and its short form otherwise, the whole
// text in its tooltip.
TEST_F(DpiLayoutTest, EveryTextOfTheMainWindowFitsWithRoomForSegoeUi) {
    EXPECT_EQ(CutInMainWindow(SegoeRoom()), "");
    Connect();
    EXPECT_EQ(CutInMainWindow(SegoeRoom()), "");
    ASSERT_TRUE(Ok(std::string("settext ") + MainField::Offset + " 1.5"));
    ASSERT_TRUE(Ok(std::string("click ") + MainField::WriteOffset));
    EXPECT_EQ(Text(MainField::Offset), "1.500") << "the write's echo";
    EXPECT_EQ(CutInMainWindow(SegoeRoom()), "");
    ExpectLongTextsFit(MainLongTexts(t), SegoeRoom());
    for (const PartText& long_ : StatusLongTexts(t)) {
        const std::string& shown = long_.shortForm.empty() ? long_.text : long_.shortForm;
        EXPECT_EQ(Ask(std::string("roomfor ") + MainField::StatusBar + " " + std::to_string(SegoeRoom()) + " " +
                      std::to_string(long_.part) + " " + shown),
                  "yes")
            << shown;
    }
    EXPECT_EQ(Ask("menuroom").rfind("yes", 0), 0u) << Ask("menuroom");

    ASSERT_TRUE(Ok(std::string("click ") + MainField::ReadCheck));
    Fault("silence@voltage");
    EXPECT_TRUE(WaitForStatusTip(0, Pattern(t("%s: no answer since %s"))));
    EXPECT_TRUE(WaitForStatusTip(1, Pattern(t("Live, no answer for %.0f s"))));
    ExpectWholeOrShort(0, Filled(t("%s: no answer"), {"COM5"}));
    ExpectWholeOrShort(1, t("Live, no answer"));
    EXPECT_EQ(StatusParts().at(3), Filled(t("History: %s"), {history_session::HistoryFile}));
    EXPECT_EQ(StatusTip(3), Filled(t("History: %s"), {files.WinePath(history_session::HistoryFile)}));
    EXPECT_EQ(CutInMainWindow(SegoeRoom()), "");
    device.ClearFaults();
    ASSERT_TRUE(Ok(std::string("click ") + MainField::ReadCheck));
}

// The probe dialog, the calibration dialog with the assistant's longest
// lines, the differences dialog with every row, the trend window, the
// history window (its controls at their places) and the certificate's
// dialog; each, and the history database dialog, whole on the screen.
TEST_F(DpiLayoutTest, EveryTextOfTheDialogsAndTheTrendWindowFits) {
    Connect();
    ASSERT_TRUE(Ok(std::string("postclick ") + MainField::ProbeButton));
    ASSERT_TRUE(Ok("dialog " + t("Probe")));
    EXPECT_EQ(Cut(), "");
    ExpectDialogFont("the probe dialog");
    ExpectFitsTheScreen("the probe dialog");
    ASSERT_TRUE(Ok("key 27"));
    ASSERT_TRUE(Ok("gone " + t("Probe")));

    ASSERT_TRUE(UseMainWindow());
    ASSERT_TRUE(Ok(std::string("postclick ") + MainField::CalibrationButton));
    ASSERT_TRUE(Ok("dialog " + t("Calibration")));
    EXPECT_EQ(Cut(), "");
    ExpectDialogFont("the calibration dialog");
    ExpectFitsTheScreen("the calibration dialog");
    ExpectLongTextsFit(CalibrationLongTexts(t), 100);
    // The live voltage changes every 300 ms: measured, not set.
    EXPECT_EQ(Ask("roomfor id:102 100 0 -9999.999"), "yes");
    ASSERT_TRUE(Ok("key 27"));
    ASSERT_TRUE(Ok("gone " + t("Calibration")));

    files.Write("other.json", EveryValueDiffers);
    ASSERT_TRUE(UseMainWindow());
    ASSERT_TRUE(Ok("command 202"));
    ASSERT_TRUE(Ok("dialog Open"));
    ASSERT_TRUE(Ok("filename " + files.WinePath("other.json")));
    ASSERT_TRUE(Ok("postclick id:1"));
    ASSERT_TRUE(Ok("gone Open"));
    ASSERT_TRUE(Ok("dialog " + t("Load configuration")));
    EXPECT_EQ(Ask("text id:118"), t("Calibration")) << "every row shown";
    EXPECT_EQ(Cut(), "");
    ExpectDialogFont("the differences dialog");
    ExpectFitsTheScreen("the differences dialog");
    ASSERT_TRUE(Ok("postclick id:2"));
    ASSERT_TRUE(Ok("gone " + t("Load configuration")));

    ASSERT_TRUE(UseMainWindow());
    ASSERT_TRUE(Ok("command 401"));
    ASSERT_TRUE(Ok("window " + t("Trend")));
    EXPECT_EQ(Cut(SegoeRoom()), "");
    ExpectMessageFont({"Static#0", "Static#1"}, MessageHeight(windowDpi));
    ExpectFitsTheScreen("the trend window");

    ASSERT_TRUE(UseMainWindow());
    ASSERT_TRUE(Ok("command " + std::to_string(HistoryDatabaseCommand)));
    ASSERT_TRUE(Ok("dialog " + t("History database")));
    ExpectDialogFont("the history database dialog");
    ExpectFitsTheScreen("the history database dialog");
    ASSERT_TRUE(Ok("key 27"));
    ASSERT_TRUE(Ok("gone " + t("History database")));

    ASSERT_TRUE(UseMainWindow());
    ASSERT_TRUE(Ok("command " + std::to_string(HistoryDatabaseCommand)));
    ASSERT_TRUE(Ok("dialog " + t("History database")));
    // The file's path scrolls in its field: only Test connection's answer is measured.
    const std::string result = "id:" + std::to_string(HistoryTestResultItem);
    for (const std::string& answer : LongestServerAnswers()) {
        ASSERT_TRUE(Ok("settext " + result + " " + answer));
        EXPECT_EQ(Ask("room " + result + " 100"), "yes") << answer;
    }
    ASSERT_TRUE(Ok("key 27"));
    ASSERT_TRUE(Ok("gone " + t("History database")));

    ASSERT_TRUE(UseMainWindow());
    ASSERT_TRUE(Ok("command " + std::to_string(CalibrationPolicyCommand)));
    ASSERT_TRUE(Ok("dialog " + t("Calibration policy")));
    EXPECT_EQ(Cut(), "");
    ExpectFitsTheScreen("the calibration policy dialog");
    ExpectLongTextsFit(PolicyLongTexts(t), 100);
    ASSERT_TRUE(Ok("key 27"));
    ASSERT_TRUE(Ok("gone " + t("Calibration policy")));

    namespace h = history_session;
    OpenHistory(false, t("History"));
    SelectTransmitter("100001");
    SelectEvent("2026-06-10 10:00:00", t.InContext("event", "Calibration"));
    EXPECT_EQ(Cut(SegoeRoom()), "");
    ExpectHistoryLayout(windowDpi);
    ExpectFitsTheScreen("the history window");
    ExpectLongTextsFit(SearchLongTexts(t), SegoeRoomPercent);
    ASSERT_TRUE(Ok(std::string("postclick ") + h::CertificateButton));
    ASSERT_TRUE(Ok("dialog " + t("Certificate")));
    EXPECT_EQ(Cut(), "");
    ExpectDialogFont("the certificate's dialog", "id:" + std::to_string(CertificateTechnicianItem));
    ExpectFitsTheScreen("the certificate's dialog");
    ASSERT_TRUE(Ok("key 27"));
    ASSERT_TRUE(Ok("gone " + t("Certificate")));
}

// A move to a monitor of another DPI: 144, or 96 from 144 (with larger text
// 120 from 96, where every window still fits the display). The window takes
// the suggested rectangle, every control its place and font at the new DPI;
// the trend window the same, and the history window its places and fonts.
TEST_F(DpiLayoutTest, DpiChangeMovesTheWindowAndScalesEveryControl) {
    const int dpi = windowDpi == 144 ? 96 : (PrefixTextPercent() == 100 ? 144 : 120);
    const int layoutDpi = WantedLayoutDpi(dpi);
    ASSERT_TRUE(Ok("command 401"));
    ASSERT_TRUE(Ok("window " + t("Trend")));
    ASSERT_TRUE(UseMainWindow());
    const std::string suggested = ChangeDpi(dpi);
    EXPECT_EQ(Ask("bounds"), suggested);
    int clientWidth = 0, clientHeight = 0;
    ASSERT_EQ(std::sscanf(Ask("client").c_str(), "%d %d", &clientWidth, &clientHeight), 2);
    for (const DesignPlace& design : MainPlaces) {
        const Place place = ParsePlace(Ask(std::string("place ") + design.control));
        EXPECT_TRUE(Near(place.left, Scaled(design.left, layoutDpi)) && Near(place.top, Scaled(design.top, layoutDpi)) &&
                    Near(place.width, Scaled(design.left + design.width, layoutDpi) - Scaled(design.left, layoutDpi)) &&
                    (design.heightOfFont || Near(place.height, Scaled(design.top + design.height, layoutDpi) -
                                                                   Scaled(design.top, layoutDpi))))
            << design.control << ": " << place.left << " " << place.top << " " << place.width << " " << place.height;
    }
    const Place bar = ParsePlace(Ask(std::string("place ") + MainField::StatusBar));
    EXPECT_EQ(bar.top + bar.height, clientHeight) << "the status bar at the bottom";
    EXPECT_EQ(bar.width, clientWidth);
    ExpectMessageFont(MainControls(), MessageHeight(dpi));

    ASSERT_TRUE(Ok("window " + t("Trend")));
    const std::string trendSuggested = ChangeDpi(dpi);
    EXPECT_EQ(Ask("bounds"), trendSuggested);
    ExpectMessageFont({"Static#0", "Static#1"}, MessageHeight(dpi));
    ExpectTrendLabel(layoutDpi);

    // The history window keeps its design's client area: the frame around it is the system's.
    OpenHistory(false, t("History"));
    ChangeDpi(dpi);
    ExpectHistoryLayout(dpi);
}

// A new text size while the tool runs: Windows sends each window
// WM_SETTINGCHANGE with SPI_SETNONCLIENTMETRICS, and each lays itself out
// again from the message font. Wine keeps a process's first font, so the
// driver moves controls out of their places before it sends the message:
// the layout puts them back, and each window's size with them.
TEST_F(DpiLayoutTest, TextSizeChangeLaysEveryWindowOutAgain) {
    ASSERT_TRUE(Ok(std::string("move ") + MainField::Offset + " 300 300 20 10"));
    ASSERT_TRUE(Ok(std::string("move ") + MainField::ReadCheck + " 0 0 10 10"));
    ASSERT_EQ(ParsePlace(Ask(std::string("place ") + MainField::Offset)).width, 20) << "moved out of its place";
    ASSERT_TRUE(Ok("textsizechanged"));
    const int layoutDpi = ShownLayoutDpi(MainDesign, windowDpi);
    ExpectMainLayout(layoutDpi);
    ExpectMessageFont(MainControls(), FontHeight(windowDpi, layoutDpi));

    ASSERT_TRUE(Ok("command 401"));
    ASSERT_TRUE(Ok("window " + t("Trend")));
    ASSERT_TRUE(Ok("move Static#0 100 100 10 10"));
    ASSERT_TRUE(Ok("textsizechanged"));
    ExpectTrendLabel(WantedLayoutDpi(windowDpi));

    namespace h = history_session;
    OpenHistory(false, t("History"));
    ASSERT_TRUE(Ok(std::string("move ") + h::Transmitters + " 0 0 40 40"));
    ASSERT_TRUE(Ok(std::string("move ") + h::ExportButton + " 0 0 10 10"));
    ASSERT_TRUE(Ok("textsizechanged"));
    ExpectHistoryLayout(windowDpi);
}

}  // namespace

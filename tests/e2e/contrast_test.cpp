// Every text of the tool's windows against its background, read from the
// screen: at least WCAG's 4.5:1 by the pixels of each place where a control
// draws a text (the driver's "textpixels": the most frequent colour the
// ground, the next the text). In a prefix with a contrast scheme's colours
// (VQ8_E2E_CONTRAST names it; tools/lib/prefix-contrast.sh, the pass of
// tools/test) every window paints in the scheme's colours alone; without
// one, in the default scheme, the light grey of the design stays. Wine
// never sets SPI_GETHIGHCONTRAST's flag: the flag's path is the palette's
// native table (tests/ui/core/palette_test.cpp).
#include "tests/e2e/history_session.h"
#include "tests/e2e/support/calibration_item.h"
#include "ui/core/palette.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

std::string ExpectedScheme() {
    const char* scheme = std::getenv("VQ8_E2E_CONTRAST");
    return scheme != nullptr ? scheme : "";
}

Colour ParseColour(const std::string& hex) {
    const unsigned long rgb = std::strtoul(hex.c_str(), nullptr, 16);
    return {static_cast<std::uint8_t>((rgb >> 16) & 0xFF), static_cast<std::uint8_t>((rgb >> 8) & 0xFF),
            static_cast<std::uint8_t>(rgb & 0xFF)};
}

std::string HexOf(Colour colour) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", colour.red, colour.green, colour.blue);
    return text;
}

struct Counted {
    Colour colour;
    int count{};
};

// "RRGGBB:COUNT ..." from `in`, the most frequent first as the driver gives them.
std::vector<Counted> ParseCounts(std::istream& in) {
    std::vector<Counted> counts;
    for (std::string entry; in >> entry;) {
        const std::size_t colon = entry.find(':');
        if (colon == std::string::npos) continue;
        counts.push_back({ParseColour(entry.substr(0, colon)), std::atoi(entry.c_str() + colon + 1)});
    }
    return counts;
}

struct TextPlace {
    std::string name;
    std::vector<Counted> colours;
};

// The driver's "textpixels" answer: "NAME COLOURS|NAME COLOURS".
std::vector<TextPlace> ParsePlaces(const std::string& answer) {
    std::vector<TextPlace> places;
    std::istringstream all(answer);
    for (std::string one; std::getline(all, one, '|');) {
        std::istringstream words(one);
        TextPlace place;
        if (!(words >> place.name)) continue;
        place.colours = ParseCounts(words);
        places.push_back(std::move(place));
    }
    return places;
}

// The ground a control's text is meant to stand on.
enum class Ground { Surface, Window, Face, Chart, Theme };

class ContrastTest : public HistorySession {
protected:
    void SetUp() override {
        HistorySession::SetUp();
        if (HasFatalFailure()) return;
        ReadScheme();
    }

    // The system colours the tool reads in this prefix, checked against the
    // scheme the pass was made for.
    void ReadScheme() {
        std::istringstream words(Ask("syscolours"));
        std::map<std::string, std::string> named;
        for (std::string word; words >> word;) {
            const std::size_t equals = word.find('=');
            if (equals != std::string::npos) named[word.substr(0, equals)] = word.substr(equals + 1);
        }
        ASSERT_EQ(named.size(), 12u) << "syscolours";
        scheme.window = ParseColour(named["window"]);
        scheme.windowText = ParseColour(named["windowtext"]);
        scheme.buttonFace = ParseColour(named["buttonface"]);
        scheme.buttonText = ParseColour(named["buttontext"]);
        scheme.grayText = ParseColour(named["graytext"]);
        scheme.highlight = ParseColour(named["highlight"]);
        scheme.highlightText = ParseColour(named["highlighttext"]);
        for (const char* edge : {"shadow", "lightedge", "darkshadow", "light"}) edges.insert(named[edge]);
        contrastScheme = !ExpectedScheme().empty();
        const double onGrey = ContrastRatio(scheme.windowText, LightGrey);
        if (contrastScheme) {
            ASSERT_LT(onGrey, ReadableTextContrast) << "the prefix has no contrast scheme " << ExpectedScheme()
                                                    << ": its window text " << HexOf(scheme.windowText);
        } else {
            ASSERT_GE(onGrey, ReadableTextContrast) << "the prefix's default scheme is a contrast one";
        }
    }

    Colour Expected(Ground ground) const {
        switch (ground) {
        case Ground::Surface: return contrastScheme ? scheme.buttonFace : LightGrey;
        case Ground::Window: return scheme.window;
        case Ground::Face: return scheme.buttonFace;
        case Ground::Chart: return contrastScheme ? scheme.window : Colour{255, 255, 255};
        case Ground::Theme: break;
        }
        return {};
    }

    // What `control` of the current window stands on, by its class and style.
    Ground GroundOf(const std::string& control, const std::string& place) {
        const std::string kind = Ask("class " + control);
        const unsigned long style = std::strtoul(Ask("style " + control).c_str(), nullptr, 16);
        if (kind == "Static") return Ground::Surface;
        if (kind == "Edit") return (style & 0x0800UL) != 0 ? Ground::Surface : Ground::Window;  // ES_READONLY
        if (kind == "Button") {
            const unsigned long type = style & 0x0FUL;  // BS_TYPEMASK
            const bool pushButton = type == 0x0UL || type == 0x1UL;  // BS_PUSHBUTTON, BS_DEFPUSHBUTTON
            if (!pushButton) return Ground::Surface;
            // Without a contrast scheme the theme draws the face.
            return contrastScheme ? Ground::Face : Ground::Theme;
        }
        if (kind == "msctls_statusbar32") return Ground::Face;
        if (kind == "SysListView32") {
            if (place.rfind("header", 0) == 0) return contrastScheme ? Ground::Face : Ground::Theme;
            return Ground::Window;
        }
        if (kind == "ComboBox") return contrastScheme ? Ground::Window : Ground::Theme;
        return Ground::Chart;
    }

    // A place's ground and text as the screen shows them; what is wrong with
    // them, or "" when the text reads.
    std::string Judge(const TextPlace& place, Ground ground, bool enabled, bool selectedRow) {
        if (place.colours.size() < 2) return "no text drawn";
        const Colour back = place.colours[0].colour;
        const Colour ink = place.colours[1].colour;
        std::ostringstream wrong;
        if (ground != Ground::Theme) {
            const Colour wanted = Expected(ground);
            // A selected row stands on the selection's colour (the button face's while its list has not
            // the focus), and so does a focused list's chosen item.
            const bool selection = back == scheme.highlight || (selectedRow && back == scheme.buttonFace);
            if (back != wanted && !selection) wrong << "on " << HexOf(back) << ", not " << HexOf(wanted) << "; ";
        }
        const double ratio = ContrastRatio(ink, back);
        // The system's own selection (a focused list's chosen item): the system draws it in the
        // scheme's pair (a contrast scheme makes it readable; the normal scheme's theme picks it),
        // and its focus rectangle's inverted dots on it may outnumber a short text's pixels.
        const bool systemsSelection = back == scheme.highlight;
        // WCAG leaves a disabled control's text out: it is drawn greyed.
        if (enabled && !systemsSelection && ratio < ReadableTextContrast) {
            wrong << "text " << HexOf(ink) << " on " << HexOf(back) << " at " << ratio << ":1";
        }
        return wrong.str();
    }

    // Every text of the current window, each control as `places` lists it:
    // at least 4.5:1 on the ground it is meant to have. A place that fails is
    // read again for a while: a paint may reach the screen a moment later.
    void ExpectEveryTextReads(const std::string& window) {
        ASSERT_TRUE(Ok("paint")) << window;
        const std::string listed = Ask("places");
        std::istringstream all(listed);
        int texts = 0;
        for (std::string entry; std::getline(all, entry, '|');) {
            const std::string control = entry.substr(0, entry.find(' '));
            if (control.rfind("SysHeader32", 0) == 0) continue;  // read as its list's
            const bool enabled = Ask("enabled " + control) == "1";
            const bool stale = control.rfind("id:", 0) == 0 && window == Title && Ask("textcolour " + control) == "grey";
            const int selected = Ask("class " + control) == "SysListView32" ? std::stoi(Ask("listselected " + control)) : -1;
            std::string wrong;
            std::vector<TextPlace> places;
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
            do {
                if (!wrong.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
                wrong.clear();
                places = ParsePlaces(Ask("textpixels " + control));
                for (const TextPlace& place : places) {
                    const bool selectedRow = place.name == "row" + std::to_string(selected);
                    const std::string judged =
                        stale ? StaleJudged(place) : Judge(place, GroundOf(control, place.name), enabled, selectedRow);
                    if (!judged.empty()) wrong += place.name + ": " + judged + "; ";
                }
            } while (!wrong.empty() && std::chrono::steady_clock::now() < end);
            EXPECT_EQ(wrong, "") << window << " " << control << " (" << Ask("text " + control) << ")";
            texts += static_cast<int>(places.size());
        }
        EXPECT_GT(texts, 0) << window << ": no text found";
        ExpectOnlyTheSchemesColours(window);
    }

    // A stale value: the scheme's grey text.
    std::string StaleJudged(const TextPlace& place) {
        if (place.colours.size() < 2) return "no text drawn";
        if (place.colours[1].colour != scheme.grayText) {
            return "stale, in " + HexOf(place.colours[1].colour) + ", not the grey text " + HexOf(scheme.grayText);
        }
        return "";
    }

    // The window's own ground (its client area's corner, where no control
    // stands) is the surface: the design's grey, or the scheme's button
    // face; with a contrast scheme every pixel of its client area is one of
    // the scheme's colours, so none is the fixed grey.
    void ExpectOnlyTheSchemesColours(const std::string& window) {
        std::istringstream corner(Ask("pixels window 0 0 4 4"));
        const std::vector<Counted> ground = ParseCounts(corner);
        ASSERT_EQ(ground.size(), 1u) << window << ": its corner";
        EXPECT_EQ(HexOf(ground[0].colour), HexOf(Expected(Ground::Surface))) << window << ": its ground";
        if (!contrastScheme) return;
        std::istringstream answer(Ask("pixels window 0 0 0 0"));
        const std::vector<Counted> colours = ParseCounts(answer);
        // The scheme's own colours, and those it gives the controls' edges.
        std::set<std::string> allowed{HexOf(scheme.window),    HexOf(scheme.windowText), HexOf(scheme.buttonFace),
                                      HexOf(scheme.buttonText), HexOf(scheme.grayText),  HexOf(scheme.highlight),
                                      HexOf(scheme.highlightText)};
        allowed.insert(edges.begin(), edges.end());
        // A focus rectangle is drawn inverted: its dots on the selection (the focused field's chosen item).
        allowed.insert(HexOf(Colour{static_cast<std::uint8_t>(255 - scheme.highlight.red),
                                    static_cast<std::uint8_t>(255 - scheme.highlight.green),
                                    static_cast<std::uint8_t>(255 - scheme.highlight.blue)}));
        ASSERT_EQ(allowed.count(HexOf(LightGrey)), 0u) << "the scheme itself has the design's grey";
        for (const Counted& counted : colours) {
            EXPECT_TRUE(allowed.count(HexOf(counted.colour)) == 1)
                << window << ": " << counted.count << " pixels of " << HexOf(counted.colour) << ", no colour of the scheme";
        }
    }

    SchemeColours scheme;
    std::set<std::string> edges;  // RRGGBB
    bool contrastScheme{};
};

TEST_F(ContrastTest, MainWindowAndItsStatusBar) {
    Connect();
    ASSERT_TRUE(WaitForStatus(0, "COM5: VQ8 100001"));
    ExpectEveryTextReads(Title);
}

TEST_F(ContrastTest, AStaleValueIsTheSchemesGreyAndTheStatusBarSaysSo) {
    Connect();
    ASSERT_TRUE(Ok(std::string("click ") + MainField::ReadCheck));
    ASSERT_TRUE(WaitForStatus(1, "Live, .*"));
    Fault("silence@voltage");
    ASSERT_TRUE(WaitForStatus(0, R"(COM5: no answer since \d\d:\d\d:\d\d)"));
    for (const char* field : {MainField::Voltage, MainField::Value, MainField::Ratio}) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (Ask(std::string("textcolour ") + field) != "grey" && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ASSERT_EQ(Ask(std::string("textcolour ") + field), "grey") << field;
    }
    // Every text, the stale ones in the grey text colour.
    ExpectEveryTextReads(Title);
}

TEST_F(ContrastTest, ProbeAndCalibrationDialogs) {
    ASSERT_TRUE(device.SetValue("voltage", "171.0"));
    Connect();
    ASSERT_TRUE(Ok(std::string("postclick ") + MainField::ProbeButton));
    ASSERT_TRUE(Ok("dialog Probe"));
    ExpectEveryTextReads("Probe");
    ASSERT_TRUE(Ok("key 27"));
    ASSERT_TRUE(Ok("gone Probe"));
    ASSERT_TRUE(UseMainWindow());

    ASSERT_TRUE(Ok(std::string("postclick ") + MainField::CalibrationButton));
    ASSERT_TRUE(Ok("dialog Calibration"));
    // A point being taken: its figures and the marked readings of the trend.
    ASSERT_TRUE(WaitForText(CalibrationItem::LiveVoltage, "171.000"));
    ASSERT_TRUE(Ok(std::string("settext ") + CalibrationItem::Normal1 + " 7"));
    ASSERT_TRUE(Ok(std::string("click ") + CalibrationItem::Point1));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Trend(CalibrationItem::Trend).marked < 3 && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_GE(Trend(CalibrationItem::Trend).marked, 3);
    ExpectEveryTextReads("Calibration");
    ASSERT_TRUE(Ok("key 27"));
    ASSERT_TRUE(Ok("gone Calibration"));
}

TEST_F(ContrastTest, HistoryAndTrendWindows) {
    Connect();
    ASSERT_TRUE(Ok("command 401"));
    ASSERT_TRUE(Ok("window Trend"));
    ExpectEveryTextReads("Trend");
    OpenHistory();
    SelectTransmitter("100001");
    ExpectEveryTextReads("History");
}

}  // namespace

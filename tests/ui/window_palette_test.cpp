// The palette follows the system's colours while the program runs: a
// change (SetSysColors, which Wine applies to the calling process and
// announces with WM_SYSCOLORCHANGE) turns the windows to the scheme's
// colours, their children hear of it, and the backgrounds repaint in the
// new surface; set back, the light grey returns. Under Wine another
// process's change never reaches the program, so the change is made here.
#include "framework/application.h"
#include "framework/window.h"
#include "ui/window_palette.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

namespace {

class TestApplication : public Application {
public:
    TestApplication() : Application("window palette tests", DeferStartUp{}) {}
};

TestApplication application;

// A top-level window of the tool's kind: its colour messages, background
// and the system's changes answered by the palette.
class PaletteHost : public Window {
public:
    using Window::Window;
    void HandleMessage(MessageRecord& rec) override {
        if (!AnswerPaletteMessage(rec)) Window::HandleMessage(rec);
    }
};

// Counts the system colour changes that reach it.
class CountingChild : public Window {
public:
    CountingChild(WindowObject* parentObject) : Window(parentObject, "") { SetPlace(200, 100, 20, 20); }
    void HandleMessage(MessageRecord& rec) override {
        if (rec.message == WM_SYSCOLORCHANGE) ++changes;
        Window::HandleMessage(rec);
    }
    int changes = 0;
};

// Windows 10's "High Contrast Black", in the colours the palette reads.
const INT Changed[] = {COLOR_WINDOW, COLOR_WINDOWTEXT, COLOR_BTNFACE, COLOR_BTNTEXT, COLOR_GRAYTEXT, COLOR_HIGHLIGHT,
                       COLOR_HIGHLIGHTTEXT};
const COLORREF HighContrastBlack[] = {RGB(0, 0, 0),      RGB(255, 255, 255), RGB(0, 0, 0),   RGB(255, 255, 255),
                                      RGB(63, 242, 63), RGB(26, 235, 255),  RGB(0, 0, 0)};
constexpr int ChangedCount = static_cast<int>(sizeof Changed / sizeof Changed[0]);

class WindowPaletteTest : public testing::Test {
protected:
    void SetUp() override {
        for (const INT index : Changed) before.push_back(GetSysColor(index));
        host = new PaletteHost(nullptr, "Window palette test");
        host->SetStyle(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        host->SetSize(300, 200);
        child = new CountingChild(host);
        ASSERT_TRUE(host->Create());
    }

    void TearDown() override {
        // The session's colours as they were, whatever the case did.
        if (changed) SetSysColors(ChangedCount, Changed, before.data());
        if (host != nullptr) host->Dispose();
    }

    void SetScheme(const COLORREF* colours) {
        changed = true;
        ASSERT_TRUE(SetSysColors(ChangedCount, Changed, colours));
    }

    // The colour the window erases its background with, into a bitmap (a
    // window's own device context reads back nothing under Wine).
    COLORREF Background() {
        const HDC screen = GetDC(nullptr);
        const HDC memory = CreateCompatibleDC(screen);
        const HBITMAP bitmap = CreateCompatibleBitmap(screen, 300, 200);
        const HGDIOBJ previous = SelectObject(memory, bitmap);
        SendMessageA(host->handle, WM_ERASEBKGND, reinterpret_cast<WPARAM>(memory), 0);
        const COLORREF colour = GetPixel(memory, 10, 10);
        SelectObject(memory, previous);
        DeleteObject(bitmap);
        DeleteDC(memory);
        ReleaseDC(nullptr, screen);
        return colour;
    }

    // The text and ground colours a static is given.
    std::pair<COLORREF, COLORREF> StaticColours() {
        const HDC scratch = CreateCompatibleDC(nullptr);
        SendMessageA(host->handle, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(scratch),
                     reinterpret_cast<LPARAM>(child->handle));
        const std::pair<COLORREF, COLORREF> colours{GetTextColor(scratch), GetBkColor(scratch)};
        DeleteDC(scratch);
        return colours;
    }

    std::vector<COLORREF> before;
    bool changed = false;
    PaletteHost* host = nullptr;
    CountingChild* child = nullptr;
};

TEST_F(WindowPaletteTest, FollowsTheSystemsColoursAndBack) {
    ASSERT_FALSE(CurrentPalette().schemeColours) << "the prefix's default scheme reads on the grey";
    EXPECT_EQ(SurfaceBrush(), GetStockObject(LTGRAY_BRUSH));
    EXPECT_EQ(Background(), RGB(192, 192, 192));

    SetScheme(HighContrastBlack);
    // White window text on the grey would read at 1.8:1: the scheme's colours now.
    EXPECT_TRUE(CurrentPalette().schemeColours);
    EXPECT_EQ(ColourRef(CurrentPalette().surface), RGB(0, 0, 0));
    EXPECT_EQ(SurfaceBrush(), GetSysColorBrush(COLOR_BTNFACE));
    EXPECT_GE(child->changes, 1) << "the children hear of the change (the common controls keep their colours till then)";
    EXPECT_EQ(Background(), RGB(0, 0, 0));
    EXPECT_EQ(StaticColours(), std::make_pair(RGB(255, 255, 255), RGB(0, 0, 0)));

    SetScheme(before.data());
    EXPECT_FALSE(CurrentPalette().schemeColours);
    EXPECT_EQ(SurfaceBrush(), GetStockObject(LTGRAY_BRUSH));
    EXPECT_EQ(Background(), RGB(192, 192, 192));
}

TEST_F(WindowPaletteTest, ASettingChangeReadsThePaletteAgainToo) {
    ASSERT_FALSE(CurrentPalette().schemeColours);
    SetScheme(HighContrastBlack);
    ASSERT_TRUE(CurrentPalette().schemeColours);
    // Colours set back without their message (as a setting change may come
    // first): the next WM_SETTINGCHANGE reads them.
    const HWND window = host->handle;
    host->Dispose();
    host = nullptr;
    ASSERT_FALSE(IsWindow(window));
    SetScheme(before.data());
    EXPECT_TRUE(CurrentPalette().schemeColours) << "no window of the palette heard of it";
    host = new PaletteHost(nullptr, "Window palette test");
    host->SetStyle(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    host->SetSize(300, 200);
    child = new CountingChild(host);
    ASSERT_TRUE(host->Create());
    SendMessageA(host->handle, WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0);
    EXPECT_FALSE(CurrentPalette().schemeColours);
    EXPECT_EQ(Background(), RGB(192, 192, 192));
}

}  // namespace

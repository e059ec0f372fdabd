#include "framework/check_box.h"
#include "framework/dialog.h"
#include "framework/dpi_scale.h"
#include "framework/edit_field.h"
#include "framework/group_box.h"
#include "framework/progress_bar.h"
#include "framework/push_button.h"
#include "framework/static_text.h"
#include "framework/status_bar.h"
#include "tests/framework/dialog_controls_resource.h"
#include "tests/framework/dialog_controls_support.h"
#include "tests/support/param_name.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int Id = 201;
// Not a command: moves the caret to the end of "hello world".
constexpr int CaretToEnd = -1;

// Controls created in code, as children of a top-level window whose native
// window Realize creates.
class ControlsTest : public testing::Test {
protected:
    void TearDown() override { host->Dispose(); }
    void Realize() { ASSERT_TRUE(host->Create()); }

    RecordingWindow* host = new RecordingWindow(nullptr, "Controls test");
};

struct ControlKind {
    const char* name;
    std::function<Control*(WindowObject*)> make;
    const char* className;
    std::uint32_t style;
    std::uint32_t exStyle;
    bool tabStop;
};

const ControlKind controlKinds[] = {
    {"GroupBox", [](WindowObject* p) { return new GroupBox(p, "Group", 0, 0, 100, 60, Id); },
     "Button", 0x50020007, 0, false},
    {"PushButton", [](WindowObject* p) { return new PushButton(p, "Push", 0, 0, 60, 24, Id); },
     "Button", 0x50030000, 0, true},
    {"CheckBox", [](WindowObject* p) { return new CheckBox(p, "Check", 0, 0, 80, 20, Id); },
     "Button", 0x50030003, 0, true},
    {"StaticText", [](WindowObject* p) { return new StaticText(p, "Label", 0, 0, 80, 18, Id, 0); },
     "Static", 0x50020000, 0, false},
    {"SingleLineEdit",
     [](WindowObject* p) { return new EditField(p, "", 0, 0, 80, 20, Id, 0, false); }, "Edit",
     0x50030080, 0x200, true},
    {"MultiLineEdit",
     [](WindowObject* p) { return new EditField(p, "", 0, 0, 80, 60, Id, 0, true); }, "Edit",
     0x50331004, 0x200, true},
    {"StatusBar", [](WindowObject* p) { return new StatusBar(p, Id); }, "msctls_statusbar32", 0x50000000, 0, false},
};

class ControlKindTest : public ControlsTest, public testing::WithParamInterface<ControlKind> {};

TEST_P(ControlKindTest, CreatesItsNativeClassWithItsStyles) {
    const ControlKind& kind = GetParam();
    Control* control = kind.make(host);
    EXPECT_EQ(control->Style(), kind.style);
    EXPECT_EQ(control->ExStyle(), kind.exStyle);
    EXPECT_STREQ(control->ClassName(), kind.className);
    Realize();

    ASSERT_NE(control->handle, nullptr);
    EXPECT_EQ(WindowObject::ObjectFromHandle(control->handle), control);
    EXPECT_EQ(GetParent(control->handle), host->handle);
    EXPECT_EQ(GetDlgCtrlID(control->handle), Id);
    EXPECT_STRCASEEQ(NativeClassName(control->handle).c_str(), kind.className);
    const auto native = static_cast<std::uint32_t>(GetWindowLongA(control->handle, GWL_STYLE));
    const auto nativeEx = static_cast<std::uint32_t>(GetWindowLongA(control->handle, GWL_EXSTYLE));
    EXPECT_EQ(native & kind.style, kind.style);
    EXPECT_EQ(nativeEx & kind.exStyle, kind.exStyle);
    EXPECT_EQ((native & WS_TABSTOP) != 0, kind.tabStop);
}

INSTANTIATE_TEST_SUITE_P(Controls, ControlKindTest, testing::ValuesIn(controlKinds), ByName());

TEST_F(ControlsTest, PositionAndSizeAreReadBackInTheParentsClientCoordinates) {
    auto* button = new PushButton(host, "Push", 15, 25, 60, 24, Id);
    Realize();

    EXPECT_EQ(button->Left(), 15);
    EXPECT_EQ(button->Top(), 25);
    EXPECT_EQ(button->Width(), 60);
    EXPECT_EQ(button->Height(), 24);
}

TEST_F(ControlsTest, EditLimitAllowsOneCharacterLessThanTheTextLimit) {
    struct Case {
        std::int32_t textLimit;
        std::size_t accepted;
    };
    auto* limited = new EditField(host, "", 0, 0, 200, 20, Id, 8, false);
    auto* unlimited = new EditField(host, "", 0, 30, 200, 20, Id + 1, 0, false);
    Realize();
    const HWND plain = CreateWindowExA(0, "Edit", "", WS_CHILD, 0, 60, 200, 20, host->handle,
                                       nullptr, GetModuleHandleA(nullptr), nullptr);
    const LRESULT nativeDefault = SendMessageA(plain, EM_GETLIMITTEXT, 0, 0);

    for (const auto& [edit, accepted] : {std::pair{limited, 7U}, std::pair{unlimited, 10U}}) {
        SCOPED_TRACE(edit->TextLimit());
        TypeText(edit->handle, "0123456789");
        EXPECT_EQ(WindowText(edit->handle).size(), accepted);
    }
    EXPECT_EQ(SendMessageA(limited->handle, EM_GETLIMITTEXT, 0, 0), 7);
    EXPECT_EQ(SendMessageA(unlimited->handle, EM_GETLIMITTEXT, 0, 0), nativeDefault);
}

TEST_F(ControlsTest, MultiLineEditKeepsEnterAndSingleLineEditScrollsSideways) {
    auto* multi = new EditField(host, "", 0, 0, 200, 80, Id, 0, true);
    auto* single = new EditField(host, "", 0, 100, 40, 20, Id + 1, 0, false);
    Realize();

    TypeText(multi->handle, "a\rb");
    EXPECT_EQ(WindowText(multi->handle), "a\r\nb");
    // Far wider than the field: kept only because the field scrolls.
    const std::string wide(60, 'w');
    TypeText(single->handle, wide);
    EXPECT_EQ(WindowText(single->handle), wide);
}

// The editing commands reach the field as WM_COMMAND without a control.
// Each case starts with "hello" selected in "hello world".
TEST_F(ControlsTest, EditingCommandsActOnTheFieldAndOthersClimbToTheParent) {
    struct Case {
        const char* name;
        std::vector<int> commands;
        const char* text;
        std::vector<int> climbed;
    };
    const Case cases[] = {
        {"DeleteSelection", {EditField::DeleteCommand}, " world", {}},
        {"ClearAll", {EditField::ClearCommand}, "", {}},
        {"CutThenPaste", {EditField::CutCommand, EditField::PasteCommand, EditField::PasteCommand},
         "hellohello world", {}},
        {"CopyThenPaste", {EditField::CopyCommand, CaretToEnd, EditField::PasteCommand},
         "hello worldhello", {}},
        {"Undo", {EditField::DeleteCommand, EditField::UndoCommand}, "hello world", {}},
        {"Other", {0xFF06}, "hello world", {0xFF06}},
    };
    auto* edit = new EditField(host, "", 0, 0, 200, 20, Id, 0, false);
    Realize();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ASSERT_TRUE(OpenClipboard(host->handle));
        EmptyClipboard();
        CloseClipboard();
        host->commands.clear();
        edit->SetText("hello world");
        SendMessageA(edit->handle, EM_EMPTYUNDOBUFFER, 0, 0);
        SendMessageA(edit->handle, EM_SETSEL, 0, 5);
        for (const int command : test.commands) {
            if (command == CaretToEnd) {
                SendMessageA(edit->handle, EM_SETSEL, 11, 11);
            } else {
                SendMessageA(edit->handle, WM_COMMAND, static_cast<WPARAM>(command), 0);
            }
        }
        EXPECT_EQ(WindowText(edit->handle), test.text);
        EXPECT_EQ(host->commands, test.climbed);
    }
}

TEST_F(ControlsTest, StaticTextGetsSetsAndClearsItsText) {
    auto* label = new StaticText(host, "Hello", 0, 0, 80, 18, Id, 0);
    Realize();
    char text[8];
    std::memset(text, '#', sizeof text);

    EXPECT_EQ(label->GetText(text, 4), 3);
    EXPECT_STREQ(text, "Hel");
    label->SetText("Other");
    EXPECT_EQ(WindowText(label->handle), "Other");
    label->ClearText();
    EXPECT_EQ(WindowText(label->handle), "");
}

// The bar lies along the bottom of its parent's client area, each part
// shows its text, and a part's tooltip is a tooltip control's tool over it.
TEST_F(ControlsTest, StatusBarShowsItsPartsTextsAndTooltips) {
    auto* bar = new StatusBar(host, Id);
    Realize();
    bar->SetParts({60, 120, -1}, DesignDpi);
    bar->FitToParent();
    RECT client{};
    GetClientRect(host->handle, &client);
    EXPECT_GT(bar->BarHeight(), 0);
    EXPECT_EQ(bar->Top() + bar->Height(), client.bottom);
    EXPECT_EQ(bar->Width(), client.right);
    EXPECT_EQ(SendMessageW(bar->handle, SB_GETPARTS, 0, 0), 3);

    // A text goes to the bar once the thread's messages are handled, or at ShowTexts.
    bar->SetPartText(1, L"Live, 0.4 s ago \u2026");
    bar->SetPartText(1, L"Live, 0.4 s ago \u2026");
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    wchar_t text[64]{};
    EXPECT_EQ(LOWORD(SendMessageW(bar->handle, SB_GETTEXTW, 1, reinterpret_cast<LPARAM>(text))), 17);
    EXPECT_STREQ(text, L"Live, 0.4 s ago \u2026");
    bar->SetPartText(0, L"COM5: converter removed");
    bar->ShowTexts();
    SendMessageW(bar->handle, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, L"COM5: converter removed");

    bar->SetPartTip(2, L"Last error: no answer (voltage)");
    bar->SetPartTip(2, L"Last error: NAK (set offset)");
    HWND tips = nullptr;
    for (HWND window = GetWindow(GetDesktopWindow(), GW_CHILD); window != nullptr; window = GetWindow(window, GW_HWNDNEXT)) {
        if (GetWindow(window, GW_OWNER) == host->handle && NativeClassName(window) == "tooltips_class32") tips = window;
    }
    ASSERT_NE(tips, nullptr) << "a tooltip control owned by the bar's window";
    wchar_t tip[80]{};
    TOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = bar->handle;
    tool.uId = 2;
    tool.lpszText = tip;
    SendMessageW(tips, TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&tool));
    EXPECT_STREQ(tip, L"Last error: NAK (set offset)");
    RECT part{};
    SendMessageW(bar->handle, SB_GETRECT, 2, reinterpret_cast<LPARAM>(&part));
    tool.lpszText = nullptr;
    ASSERT_TRUE(SendMessageW(tips, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool)));
    EXPECT_EQ(tool.rect.left, part.left) << "the tool covers the part";
    EXPECT_EQ(tool.rect.right, part.right);
}

// What a part shows of a text in forms, as `ShowTexts` hands it to the bar.
std::wstring PartText(StatusBar& bar, int part) {
    bar.ShowTexts();
    wchar_t text[128]{};
    SendMessageW(bar.handle, SB_GETTEXTW, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(text));
    return text;
}

// The width of `text` in `font`, one line, as a part draws it.
int TextWidth(HWND window, HFONT font, const std::wstring& text) {
    const HDC context = GetDC(window);
    const HGDIOBJ before = SelectObject(context, font);
    RECT extent{};
    DrawTextW(context, text.c_str(), static_cast<int>(text.size()), &extent, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(context, before);
    ReleaseDC(window, context);
    return extent.right - extent.left;
}

// A part shows the whole text where it fits inside the part's edges in the
// bar's font at its DPI, to the pixel, else the next form that fits, else
// the last; chosen again when the parts or the font change.
TEST_F(ControlsTest, StatusBarPartShowsTheFirstFormThatFits) {
    auto* bar = new StatusBar(host, Id);
    Realize();
    SetWindowPos(host->handle, nullptr, 0, 0, 1200, 200, SWP_NOMOVE | SWP_NOZORDER);
    const std::wstring whole = L"History: 9999 events waiting for the server (offline since 23:59)";
    const std::wstring middle = L"History: 9999 waiting for the server";
    const std::wstring shortest = L"History: 9999 waiting";
    for (const int dpi : {96, 120, 144, 192}) {
        SCOPED_TRACE(dpi);
        const LOGFONTW logical = MessageFontForDpi(dpi);
        const HFONT font = CreateFontIndirectW(&logical);
        SendMessageW(bar->handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        // The room inside the edges of a part that ends at `edge`.
        const auto roomAt = [bar, dpi](int edge) {
            bar->SetParts({edge, -1}, dpi);
            bar->FitToParent();
            RECT area{};
            SendMessageW(bar->handle, SB_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
            return area.right - area.left - 2 * SystemMetricForDpi(SM_CXEDGE, dpi) - Scaled(3, dpi);
        };
        const int wholeWidth = TextWidth(bar->handle, font, whole);
        const int edge = Scaled(100, dpi) + wholeWidth - roomAt(Scaled(100, dpi));
        ASSERT_EQ(roomAt(edge), wholeWidth);
        bar->SetPartForms(0, {whole, middle, shortest});
        bar->SetPartForms(1, {L"Live, 0.4 s ago"});
        EXPECT_EQ(PartText(*bar, 0), whole) << "room for it to the pixel";
        EXPECT_EQ(PartText(*bar, 1), L"Live, 0.4 s ago");
        roomAt(edge - 1);
        EXPECT_EQ(PartText(*bar, 0), middle) << "a pixel short";
        roomAt(Scaled(100, dpi));
        EXPECT_EQ(PartText(*bar, 0), shortest);
        roomAt(Scaled(30, dpi));
        EXPECT_EQ(PartText(*bar, 0), shortest) << "the last form where none fits";
        // A larger font in the same part: chosen again.
        roomAt(edge);
        EXPECT_EQ(PartText(*bar, 0), whole);
        const LOGFONTW larger = MessageFontForDpi(dpi * 2);
        const HFONT largerFont = CreateFontIndirectW(&larger);
        SendMessageW(bar->handle, WM_SETFONT, reinterpret_cast<WPARAM>(largerFont), FALSE);
        EXPECT_NE(PartText(*bar, 0), whole) << "the font grew";
        SendMessageW(bar->handle, WM_SETFONT, 0, FALSE);
        DeleteObject(largerFont);
        DeleteObject(font);
    }
}

TEST_F(ControlsTest, TextTransferRecordHoldsTextLimitCharacters) {
    struct Case {
        const char* name;
        std::int32_t textLimit;
        int direction;
        const char* record;
        const char* recordAfter;
        const char* textAfter;
    };
    const Case cases[] = {
        {"ControlToRecord", 8, 1, "", "Hello w", "Hello world"},
        {"RecordToControl", 8, 2, "Bye", "Bye", "Bye"},
        {"OtherDirection", 8, 3, "Bye", "Bye", "Hello world"},
        {"NoLimitOut", 0, 1, "Keep", "Keep", "Hello world"},
        {"NoLimitIn", 0, 2, "Keep", "Keep", "Hello world"},
        // Without its terminator the text ends where the record does.
        {"UnterminatedRecord", 4, 2, "ABCDEFG", "ABCDEFG", "ABC"},
    };
    Realize();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        auto* label = new StaticText(host, "Hello world", 0, 0, 80, 18, Id, test.textLimit);
        ASSERT_TRUE(label->Create());
        char record[16] = {};
        std::strcpy(record, test.record);

        EXPECT_EQ(label->TransferValue(record, test.direction), test.textLimit);
        EXPECT_STREQ(record, test.recordAfter);
        EXPECT_EQ(WindowText(label->handle), test.textAfter);
        label->Dispose();
    }
}

TEST_F(ControlsTest, CheckBoxStates) {
    auto* check = new CheckBox(host, "Check", 0, 0, 80, 20, Id);
    auto* threeState = new CheckBox(host, "Three", 0, 30, 80, 20, Id + 1);
    threeState->SetStyle((threeState->Style() & ~0xFU) | BS_AUTO3STATE);
    Realize();

    EXPECT_EQ(check->GetCheckState(), BST_UNCHECKED);
    check->SetChecked();
    EXPECT_EQ(check->GetCheckState(), BST_CHECKED);
    check->SetCheckState(BST_UNCHECKED);
    EXPECT_EQ(check->GetCheckState(), BST_UNCHECKED);
    // BS_AUTOCHECKBOX: each click toggles.
    SendMessageA(check->handle, BM_CLICK, 0, 0);
    EXPECT_EQ(check->GetCheckState(), BST_CHECKED);
    SendMessageA(check->handle, BM_CLICK, 0, 0);
    EXPECT_EQ(check->GetCheckState(), BST_UNCHECKED);
    // The state goes through unchanged; a three-state box keeps 2.
    threeState->SetCheckState(BST_INDETERMINATE);
    EXPECT_EQ(threeState->GetCheckState(), BST_INDETERMINATE);
}

TEST_F(ControlsTest, CheckBoxTransferRecordIsOneState) {
    auto* check = new CheckBox(host, "Check", 0, 0, 80, 20, Id);
    Realize();
    std::uint32_t record[2] = {BST_CHECKED, 0xABCD};

    EXPECT_EQ(check->TransferValue(record, WindowObject::BufferToControls), 4);
    EXPECT_EQ(check->GetCheckState(), BST_CHECKED);
    check->SetCheckState(BST_UNCHECKED);
    EXPECT_EQ(check->TransferValue(record, 3), 4);
    EXPECT_EQ(record[0], std::uint32_t{BST_CHECKED});
    EXPECT_EQ(check->TransferValue(record, WindowObject::ControlsToBuffer), 4);
    EXPECT_EQ(record[0], std::uint32_t{BST_UNCHECKED});
    EXPECT_EQ(record[1], 0xABCDU);
}

TEST_F(ControlsTest, OnlyDialogItemConstructorsOfValueControlsTakePartInTransfers) {
    auto* inCode = new CheckBox(host, "Check", 0, 0, 80, 20, Id);
    auto* label = new StaticText(host, "Label", 0, 0, 80, 20, Id, 8);
    Dialog dialog(nullptr, std::uint16_t{IDD_ITEMS});
    const std::vector<std::pair<Window*, bool>> items{
        {inCode, false},
        {label, false},
        {new CheckBox(&dialog, IDC_CHECK), true},
        {new StaticText(&dialog, IDC_LABEL, 8), true},
        {new EditField(&dialog, IDC_EDIT, 8), true},
        {new PushButton(&dialog, IDC_PUSH), false},
        {new ProgressBar(&dialog, IDC_PROGRESS), false},
    };
    for (const auto& [item, transfers] : items) {
        EXPECT_EQ(item->HasFlag(WindowObject::DataTransfer), transfers);
        EXPECT_EQ(item->HasFlag(WindowObject::DialogItem), item->parent == &dialog);
    }
}

// Controls bound to the items of a modeless dialog.
class BoundControlsTest : public testing::Test {
protected:
    void SetUp() override {
        dialog = new Dialog(nullptr, std::uint16_t{IDD_ITEMS});
        check = new CheckBox(dialog, IDC_CHECK);
        label = new StaticText(dialog, IDC_LABEL, 0);
        progress = new ProgressBar(dialog, IDC_PROGRESS);
        ASSERT_TRUE(dialog->Create());
    }
    void TearDown() override { dialog->Dispose(); }

    LRESULT Progress(UINT message, WPARAM wParam = 0) {
        return SendMessageA(progress->handle, message, wParam, 0);
    }

    Dialog* dialog{};
    CheckBox* check{};
    StaticText* label{};
    ProgressBar* progress{};
};

TEST_F(BoundControlsTest, BoundControlsKeepTheTemplatesTextAndBehaviour) {
    for (Window* item : std::vector<Window*>{check, label, progress}) {
        EXPECT_EQ(WindowObject::ObjectFromHandle(item->handle), item);
        EXPECT_EQ(item->Title(), nullptr);
    }
    EXPECT_EQ(WindowText(check->handle), "Template check");
    EXPECT_EQ(WindowText(label->handle), "Template label");
    SendMessageA(check->handle, BM_CLICK, 0, 0);
    EXPECT_EQ(check->GetCheckState(), BST_CHECKED);
    check->SetCheckState(BST_UNCHECKED);
    check->SetChecked();
    EXPECT_EQ(check->GetCheckState(), BST_CHECKED);
}

TEST_F(BoundControlsTest, ProgressBarStartsWithRangeStepAndGreyBackground) {
    EXPECT_EQ(Progress(PBM_GETRANGE, TRUE), 0);
    EXPECT_EQ(Progress(PBM_GETRANGE, FALSE), 100);
    // PBM_GETSTEP and PBM_GETBKCOLOR exist only in version 6 of the common
    // controls; setting answers with the previous value in every version.
    EXPECT_EQ(Progress(PBM_SETSTEP, 1), 1);
    EXPECT_EQ(SendMessageA(progress->handle, PBM_SETBKCOLOR, 0, static_cast<LPARAM>(0xC0C0C0)), 0xC0C0C0);
    EXPECT_EQ(Progress(PBM_GETPOS), 0);
    progress->Step();
    EXPECT_EQ(Progress(PBM_GETPOS), 1);
}

TEST_F(BoundControlsTest, ProgressBarRangeBoundsAreSixteenBits) {
    struct Case {
        int minimum;
        int maximum;
        LRESULT low;
        LRESULT high;
    };
    for (const Case& test : {Case{0, 66, 0, 66}, Case{5, 0x10000 + 66, 5, 66}, Case{0x20003, 200, 3, 200}}) {
        SCOPED_TRACE(test.maximum);
        progress->SetRange(test.minimum, test.maximum);
        EXPECT_EQ(Progress(PBM_GETRANGE, TRUE), test.low);
        EXPECT_EQ(Progress(PBM_GETRANGE, FALSE), test.high);
    }
}

TEST_F(BoundControlsTest, ProgressBarPositionAndStep) {
    progress->SetRange(0, 66);
    progress->SetStep(3);
    progress->SetPosition(10);
    EXPECT_EQ(Progress(PBM_GETPOS), 10);
    progress->Step();
    EXPECT_EQ(Progress(PBM_GETPOS), 13);
}

}  // namespace

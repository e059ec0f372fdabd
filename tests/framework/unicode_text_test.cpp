// The framework's texts are UTF-8 and reach the system through the wide
// API: a text in German and Chinese, which no ANSI code page holds whole
// (the prefix's is 1252), reads back whole through the wide calls and
// through the framework's own, from every kind of control, a dialog and a
// menu.
#include "framework/check_box.h"
#include "framework/combo_box.h"
#include "framework/dialog.h"
#include "framework/edit_field.h"
#include "framework/group_box.h"
#include "framework/list_box.h"
#include "framework/menu_text.h"
#include "framework/push_button.h"
#include "framework/static_text.h"
#include "framework/wide_text.h"
#include "tests/framework/dialog_controls_resource.h"
#include "tests/framework/dialog_controls_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int Id = 401;
// "Größe prüfen 测试": two bytes a German letter, three a Chinese one.
constexpr const char* Sample = "Gr\xC3\xB6\xC3\x9F" "e pr\xC3\xBC" "fen \xE6\xB5\x8B\xE8\xAF\x95";
constexpr const wchar_t* WideSample = L"Gr\u00F6\u00DFe pr\u00FCfen \u6D4B\u8BD5";

std::wstring WideWindowText(HWND window) {
    wchar_t text[256]{};
    GetWindowTextW(window, text, 256);
    return text;
}

class UnicodeTextTest : public testing::Test {
protected:
    void TearDown() override { host->Dispose(); }
    void Realize() { ASSERT_TRUE(host->Create()); }

    RecordingWindow* host = new RecordingWindow(nullptr, Sample);
};

// Every kind of control made in code with the sample as its text, and the
// window's own title; one case, since each case costs a program's start.
TEST_F(UnicodeTextTest, EveryControlMadeInCodeShowsItsTextWhole) {
    std::vector<StaticText*> fields{new StaticText(host, Sample, 0, 0, 200, 18, Id, 0),
                                    new EditField(host, Sample, 0, 20, 200, 20, Id + 1, 0, false),
                                    new EditField(host, Sample, 0, 40, 200, 60, Id + 2, 0, true)};
    std::vector<Control*> buttons{new PushButton(host, Sample, 0, 100, 200, 24, Id + 3),
                                  new CheckBox(host, Sample, 0, 130, 200, 20, Id + 4),
                                  new GroupBox(host, Sample, 0, 160, 200, 60, Id + 5)};
    auto* combo = new ComboBox(host, 0, 230, 200, 200, Id + 6, 0, true);
    Realize();
    EXPECT_TRUE(IsWindowUnicode(host->handle));
    EXPECT_EQ(WideWindowText(host->handle), WideSample) << "the title";
    for (StaticText* field : fields) {
        SCOPED_TRACE(NativeClassName(field->handle));
        EXPECT_TRUE(IsWindowUnicode(field->handle));
        EXPECT_EQ(WideWindowText(field->handle), WideSample);
        char text[64]{};
        EXPECT_EQ(field->GetText(text, sizeof text), static_cast<int>(std::strlen(Sample)));
        EXPECT_STREQ(text, Sample);
        field->SetText("\xE6\xB8\xA9\xE5\xBA\xA6");  // 温度
        EXPECT_EQ(WideWindowText(field->handle), L"\u6E29\u5EA6");
    }
    for (Control* button : buttons) {
        EXPECT_TRUE(IsWindowUnicode(button->handle));
        EXPECT_EQ(WideWindowText(button->handle), WideSample);
        EXPECT_EQ(WindowTextUtf8(button->handle), Sample);
    }
    // An editable combo box's text that no item begins with.
    combo->AddString("COM5");
    combo->SetText(Sample);
    EXPECT_EQ(WideWindowText(combo->handle), WideSample);
    char text[64]{};
    EXPECT_EQ(combo->GetText(text, sizeof text), static_cast<int>(std::strlen(Sample)));
    EXPECT_STREQ(text, Sample);
}

// A cut never splits a character: a buffer that ends inside 测 takes the text before it.
TEST_F(UnicodeTextTest, GetTextCutsAtTheEndOfAWholeCharacter) {
    auto* label = new StaticText(host, Sample, 0, 0, 200, 18, Id, 0);
    Realize();
    const std::string whole = Sample;
    const std::size_t chinese = whole.find('\xE6');
    for (std::size_t extra = 0; extra < 3; ++extra) {
        char text[64];
        const int size = static_cast<int>(chinese + extra + 1);
        EXPECT_EQ(label->GetText(text, size), static_cast<int>(chinese)) << size;
        EXPECT_EQ(std::string(text), whole.substr(0, chinese));
    }
    char text[64];
    EXPECT_EQ(label->GetText(text, static_cast<int>(chinese + 4)), static_cast<int>(chinese + 3));
    EXPECT_EQ(std::string(text), whole.substr(0, chinese + 3));
    EXPECT_EQ(label->GetText(text, 0), 0);
}

template <typename List>
List* MakeList(WindowObject* parent);

template <>
ListBox* MakeList<ListBox>(WindowObject* parent) {
    return new ListBox(parent, 0, 0, 200, 200, Id);
}

template <>
ComboBox* MakeList<ComboBox>(WindowObject* parent) {
    return new ComboBox(parent, 0, 0, 200, 200, Id, 0, false);
}

template <typename List>
class UnicodeListTest : public UnicodeTextTest {};

using ListKinds = testing::Types<ListBox, ComboBox>;
TYPED_TEST_SUITE(UnicodeListTest, ListKinds);

// The items are UTF-8 both ways; their lengths count the bytes the
// framework's buffers take, and a selected item cut to a buffer ends at a
// whole character.
TYPED_TEST(UnicodeListTest, ItemsPassWholeAndCountTheirBytes) {
    TypeParam* list = MakeList<TypeParam>(this->host);
    this->Realize();
    ASSERT_GE(list->AddString(Sample), 0);
    const auto bytes = static_cast<LRESULT>(std::strlen(Sample));
    EXPECT_EQ(list->GetStringLength(0), bytes);
    std::string text(static_cast<std::size_t>(bytes) + 1, '#');
    EXPECT_EQ(list->GetString(text.data(), 0), bytes);
    EXPECT_STREQ(text.c_str(), Sample);
    wchar_t wide[64]{};
    SendMessageW(list->handle, list->ListMessage(ListOperation::GetText), 0, reinterpret_cast<LPARAM>(wide));
    EXPECT_STREQ(wide, WideSample);

    EXPECT_EQ(list->SelectString("Gr\xC3\xB6\xC3\x9F", -1), 0) << "a UTF-8 prefix finds it";
    char cut[64];
    const std::string whole = Sample;
    const std::size_t chinese = whole.find('\xE6');
    EXPECT_EQ(list->GetSelectedString(cut, static_cast<int>(chinese + 2)), static_cast<LRESULT>(chinese));
    EXPECT_EQ(std::string(cut), whole.substr(0, chinese));
    EXPECT_EQ(list->GetString(cut, 3), LB_ERR) << "no such item";
}

// A dialog of the program's resources is a Unicode dialog, its items too.
TEST_F(UnicodeTextTest, ADialogAndItsItemsAreUnicodeWindows) {
    Realize();
    Dialog dialog(host, TemplateNumber(IDD_ITEMS));
    auto* edit = new EditField(&dialog, IDC_EDIT, 0);
    auto* label = new StaticText(&dialog, IDC_LABEL, 0);
    ASSERT_TRUE(dialog.Create());
    EXPECT_TRUE(IsWindowUnicode(dialog.handle));
    for (StaticText* item : {static_cast<StaticText*>(edit), label}) {
        EXPECT_TRUE(IsWindowUnicode(item->handle));
        item->SetText(Sample);
        EXPECT_EQ(WideWindowText(item->handle), WideSample);
        EXPECT_EQ(WindowTextUtf8(item->handle), Sample);
    }
    SetWindowTextUtf8(dialog.handle, Sample);
    EXPECT_EQ(WideWindowText(dialog.handle), WideSample);
}

// A menu item's text both ways, and the query a test in another process
// reads the menu by, answered into a block of this process.
TEST_F(UnicodeTextTest, MenuTextsPassWholeAndTheQueryListsThem) {
    Realize();
    HMENU bar = CreateMenu();
    HMENU popup = CreatePopupMenu();
    AppendMenuW(popup, MF_STRING, 501, L"&Open");
    AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(popup, MF_STRING, 502, L"E&xit");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), L"&File");
    ASSERT_TRUE(SetMenu(host->handle, bar));

    EXPECT_TRUE(SetMenuItemTextUtf8(bar, 0, true, "&Datei \xE6\x96\x87\xE4\xBB\xB6"));  // 文件
    EXPECT_TRUE(SetMenuItemTextUtf8(popup, 501, false, Sample));
    EXPECT_EQ(MenuItemTextUtf8(popup, 501, false), Sample);
    EXPECT_EQ(MenuItemTextUtf8(bar, 0, true), "&Datei \xE6\x96\x87\xE4\xBB\xB6");

    std::vector<wchar_t> block(256, L'#');
    const UINT query = MenuTextQueryMessage();
    EXPECT_EQ(SendMessageW(host->handle, query, block.size() * sizeof(wchar_t), reinterpret_cast<LPARAM>(block.data())), 1);
    EXPECT_EQ(Utf8Text(block.data()), std::string("&Datei \xE6\x96\x87\xE4\xBB\xB6>") + Sample +
                                           "=501|&Datei \xE6\x96\x87\xE4\xBB\xB6>-|&Datei \xE6\x96\x87\xE4\xBB\xB6>E&xit=502");
    EXPECT_EQ(SendMessageW(host->handle, query, 8, reinterpret_cast<LPARAM>(block.data())), 0) << "a block too small";
    SetMenu(host->handle, nullptr);
    DestroyMenu(bar);
    EXPECT_EQ(SendMessageW(host->handle, query, block.size() * sizeof(wchar_t), reinterpret_cast<LPARAM>(block.data())), 0)
        << "no menu";
}

}  // namespace

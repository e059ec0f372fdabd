// The numbers behind the names: code and resource script write styles,
// commands and directions with the system's names, and these cases pin the
// values those names stand for, so that a renaming cannot change them.
#include "framework/check_box.h"
#include "framework/combo_box.h"
#include "framework/control.h"
#include "framework/dialog_template.h"
#include "framework/edit_field.h"
#include "framework/group_box.h"
#include "framework/list_box.h"
#include "framework/push_button.h"
#include "framework/static_text.h"
#include "framework/window_object.h"
#include "resources/resource_ids.h"
#include "tests/support/param_name.h"
#include "ui/float_edit.h"
#include "ui/float_static.h"
#include "ui/main_window.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct ValueCase {
    const char* name;
    std::uint32_t named;
    std::uint32_t number;
};

void PrintTo(const ValueCase& row, std::ostream* os) { *os << row.name; }

class NamedValue : public testing::TestWithParam<ValueCase> {};

TEST_P(NamedValue, StandsForItsNumber) {
    EXPECT_EQ(GetParam().named, GetParam().number);
}

INSTANTIATE_TEST_SUITE_P(
    Code, NamedValue,
    testing::Values(ValueCase{"MainWindowStyle", MainWindow::MainStyle, 0x00CA0000},
                    ValueCase{"FloatEditStyle", FloatEdit::FieldStyle, 0x50030002},
                    ValueCase{"FloatStaticStyle", FloatStatic::FieldStyle, 0x50020002},
                    ValueCase{"FloatStaticExStyle", FloatStatic::FieldExStyle, 0x200},
                    ValueCase{"ControlStyle", Control::DefaultStyle, 0x50030000},
                    ValueCase{"StaticTextStyle", StaticText::DefaultStyle, 0x50020000},
                    ValueCase{"PushButtonStyle", PushButton::DefaultStyle, 0x50030000},
                    ValueCase{"CheckBoxStyle", CheckBox::DefaultStyle, 0x50030003},
                    ValueCase{"GroupBoxStyle", GroupBox::DefaultStyle, 0x50020007},
                    ValueCase{"SingleLineEditStyle", EditField::SingleLineStyle, 0x50030080},
                    ValueCase{"MultiLineEditStyle", EditField::MultiLineStyle, 0x50331004},
                    ValueCase{"EditExStyle", EditField::DefaultExStyle, 0x200},
                    ValueCase{"ListBoxStyle", ListBox::DefaultStyle, 0x50230003},
                    ValueCase{"ListBoxExStyle", ListBox::DefaultExStyle, 0x200},
                    ValueCase{"DropDownListStyle", ComboBox::DropDownListStyle, 0x50230103},
                    ValueCase{"EditableComboStyle", ComboBox::EditableStyle, 0x50230142},
                    ValueCase{"ExitCommand", WindowObject::ExitCommand, 65300},
                    ValueCase{"ExitMenuCommand", ExitMenuCommand, 65300},
                    ValueCase{"ControlsToBuffer", WindowObject::ControlsToBuffer, 1},
                    ValueCase{"BufferToControls", WindowObject::BufferToControls, 2}),
    ByName());

// The styles of a dialog template (DLGTEMPLATEEX) and of its items, in
// order, and its font.
struct TemplateStyles {
    std::uint32_t dialog = 0;
    std::vector<std::uint32_t> items;
    std::uint16_t pointSize = 0;
    std::wstring face;
};

const std::uint16_t* SkipNameOrOrdinal(const std::uint16_t* at) {
    if (*at == 0xFFFF) return at + 2;
    while (*at != 0) ++at;
    return at + 1;
}

const std::uint8_t* AlignToDword(const void* at, const void* base) {
    auto offset = static_cast<std::size_t>(static_cast<const std::uint8_t*>(at) - static_cast<const std::uint8_t*>(base));
    return static_cast<const std::uint8_t*>(base) + ((offset + 3) & ~std::size_t{3});
}

template <typename Value>
Value At(const std::uint8_t* base, std::size_t offset) {
    Value value{};
    std::memcpy(&value, base + offset, sizeof value);
    return value;
}

// The bytes of dialog template `id`, empty when there is none.
std::vector<std::uint8_t> TemplateBytes(HMODULE program, int id) {
    HRSRC found = FindResourceA(program, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(5));  // RT_DIALOG
    if (found == nullptr) return {};
    const auto* base = static_cast<const std::uint8_t*>(LockResource(LoadResource(program, found)));
    if (base == nullptr) return {};
    return std::vector<std::uint8_t>(base, base + SizeofResource(program, found));
}

TemplateStyles ReadTemplate(const std::vector<std::uint8_t>& bytes) {
    TemplateStyles styles;
    if (bytes.size() < 26) return styles;
    const std::uint8_t* base = bytes.data();
    // dlgVer 1 and signature 0xFFFF, helpID, exStyle, style, cDlgItems, x, y, cx, cy.
    if (At<std::uint16_t>(base, 0) != 1 || At<std::uint16_t>(base, 2) != 0xFFFF) return styles;
    styles.dialog = At<std::uint32_t>(base, 12);
    const std::uint16_t count = At<std::uint16_t>(base, 16);
    const auto* at = reinterpret_cast<const std::uint16_t*>(base + 26);  // past the fixed part
    at = SkipNameOrOrdinal(at);                                         // menu
    at = SkipNameOrOrdinal(at);                                         // class
    at = SkipNameOrOrdinal(at);                                         // title
    if ((styles.dialog & DS_SETFONT) != 0) {
        styles.pointSize = *at;
        at += 3;  // point size, weight, italic and character set
        for (; *at != 0; ++at) styles.face += static_cast<wchar_t>(*at);
        ++at;
    }
    const std::uint8_t* item = AlignToDword(at, base);
    for (int i = 0; i < count; ++i) {
        // helpID, exStyle, style, x, y, cx, cy, id.
        styles.items.push_back(At<std::uint32_t>(item, 8));
        at = reinterpret_cast<const std::uint16_t*>(item + 24);
        at = SkipNameOrOrdinal(at);  // class
        at = SkipNameOrOrdinal(at);  // title
        const std::uint16_t extra = *at++;
        item = AlignToDword(reinterpret_cast<const std::uint8_t*>(at) + extra, base);
    }
    return styles;
}

TemplateStyles ReadTemplate(HMODULE program, int id) {
    return ReadTemplate(TemplateBytes(program, id));
}

// vq8config.exe, beside the tests' folder, loaded for its resources only
// (tests/resources/ reads its manifest and version record).
class DialogTemplates : public testing::Test {
protected:
    void SetUp() override {
        char path[MAX_PATH]{};
        GetModuleFileNameA(nullptr, path, MAX_PATH);
        std::string folder(path);
        folder.erase(folder.find_last_of('\\') + 1);
        program = LoadLibraryExA((folder + "..\\vq8config.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(program, nullptr) << "vq8config.exe is built before the tests";
    }
    void TearDown() override {
        if (program != nullptr) FreeLibrary(program);
    }

    HMODULE program = nullptr;
};

// The text size reaches every template through its font: the framework
// reads each one's points, face and size as this reader does, and its copy
// with other points keeps every item as it was.
TEST_F(DialogTemplates, EveryTemplateTakesTheTextSizeThroughItsFont) {
    for (const int id : {ProbeDialogTemplate, CalibrationDialogTemplate, DifferencesDialogTemplate,
                         CertificateDialogTemplate, HistoryDialogTemplate}) {
        const std::vector<std::uint8_t> bytes = TemplateBytes(program, id);
        const TemplateStyles styles = ReadTemplate(bytes);
        const auto font = ReadDialogTemplateFont(bytes.data(), bytes.size());
        ASSERT_TRUE(font.has_value()) << "template " << id;
        EXPECT_EQ(font->style, styles.dialog) << "template " << id;
        EXPECT_EQ(font->points, styles.pointSize) << "template " << id;
        EXPECT_EQ(std::wstring(font->face.begin(), font->face.end()), styles.face) << "template " << id;
        EXPECT_GT(font->widthUnits, 0);
        EXPECT_GT(font->heightUnits, 0);
        const TemplateStyles larger = ReadTemplate(WithDialogPoints(bytes.data(), bytes.size(), *font, 16));
        EXPECT_EQ(larger.pointSize, 16u) << "template " << id;
        EXPECT_EQ(larger.face, styles.face) << "template " << id;
        EXPECT_EQ(larger.items, styles.items) << "template " << id;
    }
}

TEST_F(DialogTemplates, ProbeDialogStyles) {
    TemplateStyles styles = ReadTemplate(program, ProbeDialogTemplate);
    EXPECT_EQ(styles.dialog, 0x00C800C8u);
    EXPECT_EQ(styles.pointSize, 8u);
    EXPECT_EQ(styles.face, L"MS Shell Dlg 2");
    // In the order Tab visits them: the type list, then OK, the default button.
    EXPECT_EQ(styles.items, (std::vector<std::uint32_t>{0x50020000, 0x50030003, 0x50030001}));
}

TEST_F(DialogTemplates, CalibrationDialogStyles) {
    TemplateStyles styles = ReadTemplate(program, CalibrationDialogTemplate);
    EXPECT_EQ(styles.dialog, 0x00C800C8u);
    EXPECT_EQ(styles.pointSize, 8u);
    EXPECT_EQ(styles.face, L"MS Shell Dlg 2");
    // In the order Tab visits them: the check box (a tab stop), the rows, then OK, the default button.
    EXPECT_EQ(styles.items, (std::vector<std::uint32_t>{0x50020000, 0x50800002, 0x50020000, 0x50800002, 0x50030003,
                                                        0x50020001, 0x50020001, 0x50020001, 0x50830002, 0x50800002,
                                                        0x50800002, 0x50030000, 0x50830002, 0x50800002, 0x50800002,
                                                        0x50030000, 0x50020000, 0x50030001, 0x50020000, 0x50000080,
                                                        0x50000080, 0x50020000, 0x50000080, 0x50000080, 0x50000080,
                                                        0x50000080, 0x50000080, 0x50000080}));
}

TEST_F(DialogTemplates, DifferencesDialogStyles) {
    TemplateStyles styles = ReadTemplate(program, DifferencesDialogTemplate);
    EXPECT_EQ(styles.dialog, 0x00C800C8u);
    EXPECT_EQ(styles.pointSize, 8u);
    EXPECT_EQ(styles.face, L"MS Shell Dlg 2");
    std::vector<std::uint32_t> items{0x50020080, 0x50020000, 0x50020002, 0x50020002};
    for (int row = 0; row < DifferenceRowCount; ++row) items.insert(items.end(), {0x50010003, 0x50800082, 0x50800082});
    items.insert(items.end(), {0x50030001, 0x50010000});
    EXPECT_EQ(styles.items, items);
}

TEST_F(DialogTemplates, CertificateDialogStyles) {
    TemplateStyles styles = ReadTemplate(program, CertificateDialogTemplate);
    EXPECT_EQ(styles.dialog, 0x00C800C8u);
    EXPECT_EQ(styles.pointSize, 8u);
    EXPECT_EQ(styles.face, L"MS Shell Dlg 2");
    EXPECT_EQ(styles.items, (std::vector<std::uint32_t>{0x50020000, 0x50830080, 0x50020000, 0x50020000, 0x50830080,
                                                        0x50830080, 0x50020000, 0x50830080, 0x50830080, 0x50020000,
                                                        0x50030003, 0x50030001, 0x50030000}));
}

TEST_F(DialogTemplates, HistoryDialogStyles) {
    TemplateStyles styles = ReadTemplate(program, HistoryDialogTemplate);
    EXPECT_EQ(styles.dialog, 0x00C800C8u);
    EXPECT_EQ(styles.pointSize, 8u);
    EXPECT_EQ(styles.face, L"MS Shell Dlg 2");
    EXPECT_EQ(styles.items, (std::vector<std::uint32_t>{0x50030004, 0x50830080, 0x50030000, 0x50030004, 0x50830044,
                                                        0x50020000, 0x508300A0, 0x50030000, 0x50020080, 0x50030001,
                                                        0x50030000}));
}

// The headers, a row per probe type (pH's offset one magnitude, after a
// label), the note, pH's standards, the organisation's group, the reason,
// the last change and the buttons.
TEST_F(DialogTemplates, PolicyDialogStyles) {
    TemplateStyles styles = ReadTemplate(program, PolicyDialogTemplate);
    EXPECT_EQ(styles.dialog, 0x00C800C8u);
    EXPECT_EQ(styles.pointSize, 8u);
    EXPECT_EQ(styles.face, L"MS Shell Dlg 2");
    constexpr std::uint32_t Label = 0x50020000;
    constexpr std::uint32_t Figure = 0x50830082;
    constexpr std::uint32_t Text = 0x50830080;
    constexpr std::uint32_t Button = 0x50030000;
    std::vector<std::uint32_t> items(6, 0x50020001);
    items.insert(items.end(), {Label, Figure, Figure, Figure, 0x50020002, Figure, Figure});
    for (int row = 1; row < 4; ++row) items.insert(items.end(), {Label, Figure, Figure, Figure, Figure, Figure, Figure});
    items.insert(items.end(), {0x50020080, Label, Text, Label, 0x50020002, Figure, 0x50020007, Label, Text, Label,
                               0x50A31044, Label, 0x50020080, Button, Button, Label, Text, 0x50020080, Button,
                               0x50030001, Button});
    EXPECT_EQ(styles.items, items);
}

}  // namespace

// A value field changes its text only when the text differs: a value read
// again unchanged sends the control nothing, so it neither repaints nor
// moves an edit's caret.
#include "framework/application.h"
#include "framework/window.h"
#include "ui/float_edit.h"
#include "tests/support/param_name.h"
#include "ui/float_static.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>

namespace {

// The application every window object expects; it has no main window.
class TestApplication : public Application {
public:
    TestApplication() : Application("shown text tests", DeferStartUp{}) {}
};

TestApplication application;

// Counts the text changes that reach the control.
template <typename Field>
class CountingField : public Field {
public:
    using Field::Field;
    void HandleMessage(MessageRecord& rec) override {
        if (rec.message == WM_SETTEXT) ++textChanges;
        Field::HandleMessage(rec);
    }
    int textChanges = 0;
};

std::string TextOf(HWND control) {
    char text[64]{};
    GetWindowTextA(control, text, sizeof text);
    return text;
}

class ShownTextTest : public testing::Test {
protected:
    void SetUp() override {
        host = new Window(nullptr, "Shown text test");
        value = new CountingField<FloatStatic>(host, "", 0, 0, 80, 20, 0, 3);
        edit = new CountingField<FloatEdit>(host, "", 0, 30, 80, 20, 301, 3);
        ASSERT_TRUE(host->Create());
    }
    void TearDown() override {
        if (host != nullptr) host->Dispose();
    }

    Window* host = nullptr;
    CountingField<FloatStatic>* value = nullptr;
    CountingField<FloatEdit>* edit = nullptr;
};

struct ShownCase {
    const char* name;
    const char* before;  // the text the field has first
    float shown;
    const char* after;
    int textChanges;
};

class StaticShownTest : public ShownTextTest, public testing::WithParamInterface<ShownCase> {};

TEST_P(StaticShownTest, ChangesTheTextOnlyWhenItDiffers) {
    const ShownCase& c = GetParam();
    SetWindowTextA(value->handle, c.before);
    value->textChanges = 0;
    value->SetReal(c.shown);
    EXPECT_EQ(TextOf(value->handle), c.after);
    EXPECT_EQ(value->textChanges, c.textChanges);
}

const ShownCase staticCases[] = {
    {"SameText", "1.500", 1.5f, "1.500", 0},
    {"OtherValue", "1.500", 2.25f, "2.250", 1},
    {"Empty", "", 1.5f, "1.500", 1},
    {"ShorterPrefix", "1.50", 1.5f, "1.500", 1},
    {"LongerText", "1.5000", 1.5f, "1.500", 1},
    {"SameLengthOtherText", "1.501", 1.5f, "1.500", 1},
};

INSTANTIATE_TEST_SUITE_P(Cases, StaticShownTest, testing::ValuesIn(staticCases), ByName());

TEST_F(ShownTextTest, EveryKindOfValueIsShownOnceForTheSameText) {
    const std::function<void()> shows[] = {
        [&] { value->SetInteger(1234567); },      [&] { value->SetVersion(0x0123); },
        [&] { value->SetOutputName(1); },         [&] { value->SetProbeName(0); },
        [&] { value->SetDate(0x20211512u); },
    };
    for (const auto& show : shows) {
        value->textChanges = 0;
        show();
        const std::string first = TextOf(value->handle);
        show();
        EXPECT_EQ(TextOf(value->handle), first);
        EXPECT_EQ(value->textChanges, 1) << first;
    }
}

TEST_F(ShownTextTest, AnEditShowingTheValueKeepsItsSelection) {
    SetWindowTextA(edit->handle, "1.500");
    SendMessageA(edit->handle, EM_SETSEL, 1, 3);
    edit->textChanges = 0;
    edit->SetReal(1.5f);
    DWORD start = 0;
    DWORD end = 0;
    SendMessageA(edit->handle, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(edit->textChanges, 0);
    EXPECT_EQ(TextOf(edit->handle), "1.500");
    EXPECT_EQ(start, 1u);
    EXPECT_EQ(end, 3u);
}

TEST_F(ShownTextTest, AnEditShowingAnotherTextTakesTheValue) {
    SetWindowTextA(edit->handle, "1.5");
    edit->textChanges = 0;
    edit->SetReal(1.5f);
    EXPECT_EQ(edit->textChanges, 1);
    EXPECT_EQ(TextOf(edit->handle), "1.500");
}

}  // namespace

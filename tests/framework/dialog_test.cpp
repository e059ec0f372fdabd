#include "framework/dialog.h"

#include "framework/application.h"
#include "framework/check_box.h"
#include "framework/push_button.h"
#include "framework/static_text.h"
#include "tests/framework/dialog_controls_resource.h"
#include "tests/framework/dialog_controls_support.h"
#include "tests/support/param_name.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Something the user does to a running dialog; posted, so that it happens
// inside the dialog's own modal loop.
using Action = void (*)(HWND dialog);

void ClickOk(HWND dialog) { PostMessageA(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0); }
void ClickCancel(HWND dialog) { PostMessageA(GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0); }
void ClickCheck(HWND dialog) { PostMessageA(GetDlgItem(dialog, IDC_CHECK), BM_CLICK, 0, 0); }
void PressCloseBox(HWND dialog) { PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); }
void PressEscape(HWND dialog) { PostMessageA(dialog, WM_KEYDOWN, VK_ESCAPE, 0); }
void PressEnter(HWND dialog) { PostMessageA(dialog, WM_KEYDOWN, VK_RETURN, 0); }

enum class OkPolicy { Allow, RefuseCloseQuery, SkipInherited };

// Ends a modal run that hangs, so that the case fails instead.
constexpr UINT_PTR WatchdogTimer = 77;
constexpr UINT WatchdogMilliseconds = 30000;
constexpr INT_PTR HungResult = -2;

// A dialog that, once its items are bound, runs an inspection and posts a
// script of user actions, and records what reaches its slots.
class ScriptedDialog : public Dialog {
public:
    ScriptedDialog(WindowObject* parentObject, const char* name, std::vector<Action> actions,
                   OkPolicy policy = OkPolicy::Allow)
        : Dialog(parentObject, name), script(std::move(actions)), okPolicy(policy) {}
    ~ScriptedDialog() override {
        if (deleted != nullptr) *deleted = true;
    }

    void HandleMessage(MessageRecord& rec) override {
        if (rec.message == WM_TIMER && rec.wParam == WatchdogTimer) {
            EndModal(HungResult);
            return;
        }
        const bool initialising = rec.message == WM_INITDIALOG;
        Dialog::HandleMessage(rec);
        if (initialising) initResult = rec.result;
    }
    // Called once the template's items are bound.
    void OnCreated() override {
        Dialog::OnCreated();
        ++createdCalls;
        if (IsModal()) SetTimer(handle, WatchdogTimer, WatchdogMilliseconds, nullptr);
        if (inspect) inspect(*this);
        for (const Action action : script) action(handle);
    }
    bool QueryClose() override {
        ++closeQueries;
        return okPolicy != OkPolicy::RefuseCloseQuery && Dialog::QueryClose();
    }
    // Called when OK is chosen.
    void OnOk() override {
        ++okCalls;
        if (okPolicy != OkPolicy::SkipInherited) Dialog::OnOk();
    }

    std::vector<Action> script;
    OkPolicy okPolicy;
    std::function<void(ScriptedDialog&)> inspect;
    bool* deleted{};
    LRESULT initResult{};
    int createdCalls{};
    int closeQueries{};
    int okCalls{};
};

// The dialog's own procedure called directly, as the dialog manager calls it.
LRESULT CallDialogProcedure(Dialog& dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return CallWindowProcA(dialog.instanceProc, dialog.handle, message, wParam, lParam);
}

struct ModalCase {
    const char* name;
    int templateId;
    OkPolicy policy;
    std::vector<Action> script;
    INT_PTR result;
    int okCalls;
    // The check state in the transfer buffer at the end; it starts at 1.
    std::uint32_t transferred;
    // The commands that climbed from the dialog to its parent.
    std::vector<int> parentCommands;
};

void PrintTo(const ModalCase& test, std::ostream* out) {
    *out << test.name;
}

const ModalCase modalCases[] = {
    {"OkButton", IDD_ITEMS, OkPolicy::Allow, {ClickCheck, ClickOk}, IDOK, 1, 0, {}},
    {"EnterKey", IDD_ITEMS, OkPolicy::Allow, {PressEnter}, IDOK, 1, 1, {}},
    {"CloseBox", IDD_ITEMS, OkPolicy::Allow, {ClickCheck, PressCloseBox}, IDCANCEL, 0, 1, {}},
    {"CancelButton", IDD_OK_CANCEL, OkPolicy::Allow, {ClickCancel}, IDCANCEL, 0, 1, {}},
    {"EscapeWithCancelControl", IDD_OK_CANCEL, OkPolicy::Allow, {PressEscape}, IDCANCEL, 0, 1, {}},
    // Escape sends command 2 without a control: it climbs to the parent and
    // the dialog stays open until OK.
    {"EscapeWithoutCancelControl", IDD_ITEMS, OkPolicy::Allow, {PressEscape, ClickOk}, IDOK, 1, 1,
     {IDCANCEL}},
    {"RefusedCloseQuery", IDD_ITEMS, OkPolicy::RefuseCloseQuery,
     {ClickCheck, ClickOk, PressCloseBox}, IDCANCEL, 1, 1, {}},
    {"OnOkWithoutInherited", IDD_ITEMS, OkPolicy::SkipInherited,
     {ClickCheck, ClickOk, PressCloseBox}, IDCANCEL, 1, 1, {}},
};

class DialogModalTest : public testing::TestWithParam<ModalCase> {};

TEST_P(DialogModalTest, EndsWithTheResultOfTheUsersChoice) {
    const ModalCase& test = GetParam();
    RecordingWindow owner(nullptr, "owner");
    auto* dialog = new ScriptedDialog(&owner, TemplateNumber(test.templateId), test.script, test.policy);
    std::uint32_t checkState = 1;
    if (test.templateId == IDD_ITEMS) {
        new CheckBox(dialog, IDC_CHECK);
        dialog->transferBuffer = &checkState;
    }

    EXPECT_EQ(dialog->Execute(), test.result);
    EXPECT_TRUE(dialog->IsModal());
    EXPECT_EQ(dialog->createdCalls, 1);
    EXPECT_EQ(dialog->okCalls, test.okCalls);
    EXPECT_EQ(checkState, test.transferred);
    EXPECT_EQ(owner.commands, test.parentCommands);
    if (test.policy == OkPolicy::RefuseCloseQuery) {
        EXPECT_GE(dialog->closeQueries, 1);
    }
    dialog->Dispose();
}

INSTANTIATE_TEST_SUITE_P(Dialog, DialogModalTest, testing::ValuesIn(modalCases), ByName());

TEST(DialogTest, BindsItsItemsWhenTheDialogInitialises) {
    auto* dialog = new ScriptedDialog(nullptr, TemplateNumber(IDD_ITEMS), {ClickOk});
    auto* check = new CheckBox(dialog, IDC_CHECK);
    auto* edit = new StaticText(dialog, IDC_EDIT, 8);
    auto* push = new PushButton(dialog, IDC_PUSH);
    const std::vector<std::pair<Window*, int>> items{{check, IDC_CHECK}, {edit, IDC_EDIT}, {push, IDC_PUSH}};
    EXPECT_EQ(dialog->handle, nullptr);

    HWND found = nullptr;
    HWND bound = nullptr;
    int itemsBound = 0;
    dialog->inspect = [&](ScriptedDialog& self) {
        found = FindOwnWindow("Items dialog");
        bound = self.handle;
        for (const auto& [item, id] : items) {
            SCOPED_TRACE(id);
            EXPECT_EQ(item->handle, GetDlgItem(self.handle, id));
            EXPECT_EQ(WindowObject::ObjectFromHandle(item->handle), item);
            if (item->handle != nullptr) ++itemsBound;
        }
    };

    EXPECT_EQ(dialog->Execute(), IDOK);
    EXPECT_EQ(itemsBound, 3);
    EXPECT_NE(found, nullptr);
    EXPECT_EQ(bound, found);
    EXPECT_EQ(dialog->initResult, 1);
    EXPECT_FALSE(IsWindow(found));
    dialog->Dispose();
}

// The button's own object passes its click on to the dialog by its id.
TEST(DialogTest, OkButtonWithAnObjectOfItsOwnEndsTheDialogToo) {
    auto* dialog = new ScriptedDialog(nullptr, TemplateNumber(IDD_OK_CANCEL), {ClickOk});
    auto* ok = new PushButton(dialog, IDOK);
    bool bound = false;
    dialog->inspect = [&](ScriptedDialog&) { bound = WindowObject::ObjectFromHandle(ok->handle) == ok; };

    EXPECT_EQ(dialog->Execute(), IDOK);
    EXPECT_TRUE(bound);
    EXPECT_EQ(dialog->okCalls, 1);
    dialog->Dispose();
}

TEST(DialogTest, ItemMissingFromTheTemplateStopsTheBindingButNotTheDialog) {
    auto* dialog = new ScriptedDialog(nullptr, TemplateNumber(IDD_ITEMS), {ClickOk});
    auto* check = new CheckBox(dialog, IDC_CHECK);
    auto* absent = new PushButton(dialog, IDC_ABSENT);
    auto* label = new StaticText(dialog, IDC_LABEL, 0);
    std::vector<HWND> handles;
    dialog->inspect = [&](ScriptedDialog&) { handles = {check->handle, absent->handle, label->handle}; };

    EXPECT_EQ(dialog->Execute(), IDOK);
    EXPECT_EQ(dialog->createdCalls, 1);
    ASSERT_EQ(handles.size(), 3U);
    EXPECT_NE(handles[0], nullptr);
    EXPECT_EQ(handles[1], nullptr);
    EXPECT_EQ(handles[2], nullptr);
    dialog->Dispose();
}

TEST(DialogTest, ProcedureAnswersHandledMessagesWithOneAndOthersWithZero) {
    auto* dialog = new ScriptedDialog(nullptr, TemplateNumber(IDD_ITEMS), {});
    LRESULT unknown = -1;
    LRESULT okCommand = -1;
    dialog->inspect = [&](ScriptedDialog& self) {
        unknown = CallDialogProcedure(self, WM_USER + 7, 0, 0);
        okCommand = CallDialogProcedure(self, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                                        reinterpret_cast<LPARAM>(GetDlgItem(self.handle, IDOK)));
    };

    EXPECT_EQ(dialog->Execute(), IDOK);
    EXPECT_EQ(dialog->initResult, 1);
    EXPECT_EQ(unknown, 0);
    EXPECT_EQ(okCommand, 1);
    dialog->Dispose();
}

TEST(DialogTest, MissingTemplateGivesMinusOneAndNoInitialisation) {
    for (const char* name : {TemplateNumber(IDD_MISSING), "NO_SUCH_DIALOG"}) {
        auto* dialog = new ScriptedDialog(nullptr, name, {});
        EXPECT_EQ(dialog->Execute(), -1);
        EXPECT_EQ(dialog->createdCalls, 0);
        EXPECT_EQ(dialog->handle, nullptr);
        dialog->Dispose();
    }
}

TEST(DialogTest, TemplateNameIsCopiedAndANumberStoredUnchanged) {
    std::string name = "NAMED_DIALOG";
    auto* named = new ScriptedDialog(nullptr, name.c_str(), {ClickOk});
    const char* callersText = name.c_str();
    name.assign(40, 'x');
    EXPECT_NE(named->TemplateName(), callersText);
    EXPECT_STREQ(named->TemplateName(), "NAMED_DIALOG");
    HWND found = nullptr;
    HWND bound = nullptr;
    named->inspect = [&](ScriptedDialog& self) {
        found = FindOwnWindow("Named dialog");
        bound = self.handle;
    };
    EXPECT_EQ(named->Execute(), IDOK);
    EXPECT_NE(found, nullptr);
    EXPECT_EQ(found, bound);
    named->Dispose();

    Dialog byNumber(nullptr, std::uint16_t{3});
    Dialog byResourceName(nullptr, TemplateNumber(4));
    EXPECT_EQ(byNumber.TemplateName(), TemplateNumber(3));
    EXPECT_EQ(byResourceName.TemplateName(), TemplateNumber(4));
}

TEST(DialogTest, RunModalDialogReturnsTheResultAndDeletesTheDialog) {
    bool deleted = false;
    auto* dialog = new ScriptedDialog(nullptr, TemplateNumber(IDD_OK_CANCEL), {ClickOk});
    dialog->deleted = &deleted;

    EXPECT_EQ(theApplication->RunModalDialog(dialog), IDOK);
    EXPECT_TRUE(deleted);
}

// Modeless: created with Create, closed by RequestClose, which deletes it.
class ModelessDialogTest : public testing::Test {
protected:
    void TearDown() override { Discard(); }

    // A new dialog in place of the current one.
    ScriptedDialog& Make(OkPolicy policy = OkPolicy::Allow, int templateId = IDD_ITEMS) {
        Discard();
        dialog = new ScriptedDialog(nullptr, TemplateNumber(templateId), {}, policy);
        deleted = false;
        dialog->deleted = &deleted;
        return *dialog;
    }

    void Discard() {
        if (dialog != nullptr && !deleted) dialog->Dispose();
        dialog = nullptr;
    }

    ScriptedDialog* dialog = nullptr;
    bool deleted = false;
};

TEST_F(ModelessDialogTest, CreateBindsTheItemsAndSetsKeyboardHandling) {
    ScriptedDialog& created = Make();
    auto* check = new CheckBox(&created, IDC_CHECK);

    ASSERT_TRUE(created.Create());
    EXPECT_FALSE(created.IsModal());
    EXPECT_TRUE(created.HasFlag(WindowObject::KeyboardHandling));
    EXPECT_EQ(created.handle, FindOwnWindow("Items dialog"));
    EXPECT_EQ(check->handle, GetDlgItem(created.handle, IDC_CHECK));
    EXPECT_EQ(created.createdCalls, 1);
}

TEST_F(ModelessDialogTest, OkAndTheCloseBoxDeleteTheDialogWhenTheCloseQueryAllows) {
    const std::vector<std::pair<const char*, std::function<void(HWND)>>> closings{
        {"ok", [](HWND window) { SendMessageA(GetDlgItem(window, IDOK), BM_CLICK, 0, 0); }},
        {"close box", [](HWND window) { SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0); }},
    };
    for (const auto& [name, close] : closings) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Make().Create());
        const HWND window = dialog->handle;

        close(window);
        EXPECT_TRUE(deleted);
        EXPECT_FALSE(IsWindow(window));
    }
}

TEST_F(ModelessDialogTest, RefusedCloseQueryKeepsTheDialog) {
    ScriptedDialog& created = Make(OkPolicy::RefuseCloseQuery);
    ASSERT_TRUE(created.Create());

    SendMessageA(GetDlgItem(created.handle, IDOK), BM_CLICK, 0, 0);
    SendMessageA(created.handle, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(created.okCalls, 1);
    EXPECT_FALSE(deleted);
    EXPECT_TRUE(IsWindow(created.handle));
}

TEST_F(ModelessDialogTest, DeletingTheObjectDestroysTheNativeDialog) {
    ASSERT_TRUE(Make().Create());
    const HWND window = dialog->handle;

    Discard();
    EXPECT_TRUE(deleted);
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(ModelessDialogTest, MissingTemplateFailsToCreate) {
    ScriptedDialog& missing = Make(OkPolicy::Allow, IDD_MISSING);
    EXPECT_FALSE(missing.Create());
    EXPECT_EQ(missing.handle, nullptr);
}

// The end-session answer of a dialog procedure: 0 leaves it to the default
// handling, which allows; 1 with the message result 0 refuses.
TEST_F(ModelessDialogTest, EndSessionAnswerIsInverted) {
    struct Case {
        OkPolicy policy;
        LRESULT procedureAnswer;
        LRESULT nativeAnswer;
    };
    for (const Case& test : {Case{OkPolicy::Allow, 0, TRUE}, Case{OkPolicy::RefuseCloseQuery, 1, FALSE}}) {
        SCOPED_TRACE(test.procedureAnswer);
        ScriptedDialog& created = Make(test.policy);
        ASSERT_TRUE(created.Create());

        EXPECT_EQ(CallDialogProcedure(created, WM_QUERYENDSESSION, 0, 0), test.procedureAnswer);
        EXPECT_EQ(SendMessageA(created.handle, WM_QUERYENDSESSION, 0, 0), test.nativeAnswer);
    }
}

}  // namespace

// What the framework's windows tell assistive technology, read in process
// through oleacc as a screen reader's own objects would read them: each
// control's name, role, value and state by its description or its class,
// a late-bound (IDispatch) reader, the status bar's parts as children, a
// dialog's items that no object binds; and the focus rectangle that no UI
// state request hides.
#include "framework/accessible_answer.h"
#include "framework/check_box.h"
#include "framework/dialog.h"
#include "framework/edit_field.h"
#include "framework/focus_cues.h"
#include "framework/group_box.h"
#include "framework/list_view.h"
#include "framework/push_button.h"
#include "framework/static_text.h"
#include "framework/status_bar.h"
#include "tests/framework/dialog_controls_resource.h"
#include "tests/framework/dialog_controls_support.h"

#include <gtest/gtest.h>
#include <oleacc.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int Id = 301;

// The client object of a window, released when it goes.
class ClientObject {
public:
    explicit ClientObject(HWND window) {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                              reinterpret_cast<void**>(&object)))) {
            object = nullptr;
        }
    }
    ~ClientObject() {
        if (object != nullptr) object->Release();
    }
    ClientObject(const ClientObject&) = delete;
    ClientObject& operator=(const ClientObject&) = delete;

    IAccessible* operator->() const { return object; }
    IAccessible* Get() const { return object; }

private:
    IAccessible* object{};
};

VARIANT Child(long child) {
    VARIANT variant;
    VariantInit(&variant);
    variant.vt = VT_I4;
    variant.lVal = child;
    return variant;
}

std::string Narrow(BSTR text) {
    std::string narrow;
    if (text == nullptr) return narrow;
    for (UINT at = 0; at < SysStringLen(text); ++at) narrow += static_cast<char>(text[at]);
    SysFreeString(text);
    return narrow;
}

std::string Name(IAccessible* object, long child = CHILDID_SELF) {
    BSTR name = nullptr;
    object->get_accName(Child(child), &name);
    return Narrow(name);
}

std::string Value(IAccessible* object, long child = CHILDID_SELF) {
    BSTR value = nullptr;
    object->get_accValue(Child(child), &value);
    return Narrow(value);
}

std::string Description(IAccessible* object, long child) {
    BSTR text = nullptr;
    object->get_accDescription(Child(child), &text);
    return Narrow(text);
}

long Role(IAccessible* object, long child = CHILDID_SELF) {
    VARIANT role;
    VariantInit(&role);
    return SUCCEEDED(object->get_accRole(Child(child), &role)) && role.vt == VT_I4 ? role.lVal : -1;
}

long State(IAccessible* object) {
    VARIANT state;
    VariantInit(&state);
    return SUCCEEDED(object->get_accState(Child(CHILDID_SELF), &state)) && state.vt == VT_I4 ? state.lVal : 0;
}

struct Described {
    const char* name;
    std::function<Window*(WindowObject*)> make;
    long role;
    const char* accessibleName;
    const char* value;  // null: not checked
    bool readOnly;
};

// A control named by its description, or by its text as the system names it.
const Described describedControls[] = {
    {"DotsButtonNamedByWhatItOpens",
     [](WindowObject* p) {
         auto* button = new PushButton(p, "...", 0, 0, 30, 20, Id);
         button->Accessibility().name = "Probe type...";
         return button;
     },
     ROLE_SYSTEM_PUSHBUTTON, "Probe type...", nullptr, false},
    {"ButtonByItsText", [](WindowObject* p) { return new PushButton(p, "Write", 0, 0, 60, 20, Id); },
     ROLE_SYSTEM_PUSHBUTTON, "Write", nullptr, false},
    {"LabelWithoutItsMnemonic", [](WindowObject* p) { return new StaticText(p, "&Offset", 0, 0, 60, 18, Id, 0); },
     ROLE_SYSTEM_STATICTEXT, "Offset", nullptr, false},
    {"ValueFieldNamedByItsLabel",
     [](WindowObject* p) {
         auto* field = new StaticText(p, "12.50", 0, 0, 60, 18, Id, 0);
         field->Accessibility().name = "Voltage [mV]";
         field->Accessibility().textIsValue = true;
         return field;
     },
     ROLE_SYSTEM_STATICTEXT, "Voltage [mV]", "12.50", true},
    {"EditNamedSo",
     [](WindowObject* p) {
         auto* edit = new EditField(p, "1.25", 0, 0, 60, 20, Id, 0, false);
         edit->Accessibility().name = "Offset";
         return edit;
     },
     ROLE_SYSTEM_TEXT, "Offset", nullptr, false},
    {"CheckBox", [](WindowObject* p) { return new CheckBox(p, "&Read", 0, 0, 60, 20, Id); }, ROLE_SYSTEM_CHECKBUTTON,
     "Read", nullptr, false},
    {"GroupBox", [](WindowObject* p) { return new GroupBox(p, "Input", 0, 0, 100, 60, Id); }, ROLE_SYSTEM_GROUPING,
     "Input", nullptr, false},
    {"ListView",
     [](WindowObject* p) {
         auto* list = new ListView(p, 0, 0, 100, 60, Id);
         list->Accessibility().name = "Events";
         return list;
     },
     ROLE_SYSTEM_LIST, "Events", nullptr, false},
    {"WindowOfItsOwnClassWithARole",
     [](WindowObject* p) {
         auto* chart = new Window(p, "");
         chart->SetPlace(0, 0, 100, 60);
         chart->Accessibility().name = "Voltage trend";
         chart->Accessibility().role = ROLE_SYSTEM_CHART;
         return chart;
     },
     ROLE_SYSTEM_CHART, "Voltage trend", nullptr, false},
};

// One window for the whole table: each row's control on it, read in turn.
TEST(AccessibleControls, EachAnswersItsNameRoleValueAndState) {
    auto* host = new RecordingWindow(nullptr, "Accessibility test");
    std::vector<Window*> controls;
    for (const Described& row : describedControls) controls.push_back(row.make(host));
    ASSERT_TRUE(host->Create());
    for (std::size_t index = 0; index < controls.size(); ++index) {
        const Described& row = describedControls[index];
        SCOPED_TRACE(row.name);
        ClientObject object(controls[index]->handle);
        ASSERT_NE(object.Get(), nullptr);
        EXPECT_EQ(Role(object.Get()), row.role);
        EXPECT_EQ(Name(object.Get()), row.accessibleName);
        if (row.value != nullptr) {
            EXPECT_EQ(Value(object.Get()), row.value);
        }
        EXPECT_EQ((State(object.Get()) & STATE_SYSTEM_READONLY) != 0, row.readOnly);

        // The same answers to a reader that calls through IDispatch, and the window behind the object.
        DISPPARAMS parameters{};
        VARIANT self = Child(CHILDID_SELF);
        parameters.rgvarg = &self;
        parameters.cArgs = 1;
        VARIANT result;
        VariantInit(&result);
        ASSERT_EQ(object->Invoke(DISPID_ACC_NAME, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &parameters,
                                 &result, nullptr, nullptr),
                  S_OK);
        ASSERT_EQ(result.vt, VT_BSTR);
        EXPECT_EQ(Narrow(result.bstrVal), row.accessibleName);
        HWND window = nullptr;
        EXPECT_EQ(WindowFromAccessibleObject(object.Get(), &window), S_OK);
        EXPECT_EQ(window, controls[index]->handle);
    }
    host->Dispose();
}

TEST(AccessibleStatusBar, ItsPartsAreChildrenNamedByTheirTextsAndDescribedByWhatTheyAre) {
    auto* host = new RecordingWindow(nullptr, "Status bar accessibility test");
    host->SetPlace(0, 0, 400, 200);
    auto* bar = new StatusBar(host, Id);
    bar->Accessibility().name = "Status";
    bar->Accessibility().partDescriptions = {"Connection", "Live values", "Errors"};
    ASSERT_TRUE(host->Create());
    bar->SetParts({100, 200, -1}, 96);
    bar->SetPartText(0, L"COM5: VQ8 100001");
    bar->SetPartText(2, L"0 errors");
    bar->ShowTexts();

    ClientObject object(bar->handle);
    ASSERT_NE(object.Get(), nullptr);
    EXPECT_EQ(Role(object.Get()), ROLE_SYSTEM_STATUSBAR);
    EXPECT_EQ(Name(object.Get()), "Status");
    long count = 0;
    ASSERT_EQ(object->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 3);
    const char* const texts[] = {"COM5: VQ8 100001", "", "0 errors"};
    const char* const descriptions[] = {"Connection", "Live values", "Errors"};
    for (long part = 1; part <= 3; ++part) {
        SCOPED_TRACE(part);
        EXPECT_EQ(Role(object.Get(), part), ROLE_SYSTEM_STATICTEXT);
        EXPECT_EQ(Name(object.Get(), part), texts[part - 1]);
        EXPECT_EQ(Description(object.Get(), part), descriptions[part - 1]);
        IDispatch* element = nullptr;
        EXPECT_EQ(object->get_accChild(Child(part), &element), S_FALSE) << "a simple element";
        // Where it is, and what is found there.
        RECT rectangle{};
        SendMessageW(bar->handle, SB_GETRECT, static_cast<WPARAM>(part - 1), reinterpret_cast<LPARAM>(&rectangle));
        MapWindowPoints(bar->handle, nullptr, reinterpret_cast<POINT*>(&rectangle), 2);
        long left = 0, top = 0, width = 0, height = 0;
        ASSERT_EQ(object->accLocation(&left, &top, &width, &height, Child(part)), S_OK);
        EXPECT_EQ(left, rectangle.left);
        EXPECT_EQ(width, rectangle.right - rectangle.left);
        VARIANT hit;
        VariantInit(&hit);
        ASSERT_EQ(object->accHitTest(left + width / 2, top + height / 2, &hit), S_OK);
        EXPECT_EQ(hit.vt, VT_I4);
        EXPECT_EQ(hit.lVal, part);
    }
    // From part to part, and from the bar to its first and last.
    struct Step {
        long direction;
        long from;
        long to;  // 0: none
    };
    for (const Step& step : {Step{NAVDIR_FIRSTCHILD, CHILDID_SELF, 1}, Step{NAVDIR_LASTCHILD, CHILDID_SELF, 3},
                             Step{NAVDIR_NEXT, 1, 2}, Step{NAVDIR_NEXT, 3, 0}, Step{NAVDIR_PREVIOUS, 2, 1},
                             Step{NAVDIR_PREVIOUS, 1, 0}}) {
        VARIANT reached;
        VariantInit(&reached);
        const HRESULT answer = object->accNavigate(step.direction, Child(step.from), &reached);
        if (step.to == 0) {
            EXPECT_EQ(answer, S_FALSE) << step.direction << " from " << step.from;
        } else {
            EXPECT_EQ(reached.vt, VT_I4) << step.direction << " from " << step.from;
            EXPECT_EQ(reached.lVal, step.to) << step.direction << " from " << step.from;
        }
    }
    host->Dispose();
}

// A dialog's template items that no object binds: their role by their
// class, their name by their text, or by the dialog's description of them.
TEST(AccessibleDialogItems, AnswerByTheirClassOrTheDialogsDescription) {
    auto* dialog = new Dialog(nullptr, TemplateNumber(IDD_ITEMS));
    new CheckBox(dialog, IDC_CHECK);
    AccessibleDescription edit;
    edit.name = "Offset";
    dialog->DescribeItem(IDC_EDIT, edit);
    ASSERT_TRUE(dialog->Create());
    struct Item {
        int id;
        long role;
        const char* name;
    };
    for (const Item& item : {Item{IDC_CHECK, ROLE_SYSTEM_CHECKBUTTON, "Template check"},
                             Item{IDC_EDIT, ROLE_SYSTEM_TEXT, "Offset"},
                             Item{IDC_PROGRESS, ROLE_SYSTEM_PROGRESSBAR, nullptr},
                             Item{IDC_COMBO, ROLE_SYSTEM_COMBOBOX, nullptr},
                             Item{IDC_LABEL, ROLE_SYSTEM_STATICTEXT, "Template label"},
                             Item{IDC_PUSH, ROLE_SYSTEM_PUSHBUTTON, "Push"}, Item{IDOK, ROLE_SYSTEM_PUSHBUTTON, "OK"}}) {
        ClientObject object(GetDlgItem(dialog->handle, item.id));
        ASSERT_NE(object.Get(), nullptr) << item.id;
        EXPECT_EQ(Role(object.Get()), item.role) << item.id;
        if (item.name != nullptr) {
            EXPECT_EQ(Name(object.Get()), item.name) << item.id;
        }
    }
    dialog->Dispose();
}

// Asked as a window that was opened by the mouse is asked, the windows and
// their controls hide the mnemonics' underlines but never the focus.
TEST(FocusCues, NoRequestHidesTheFocus) {
    struct Request {
        WPARAM asked;
        bool passes;
        WPARAM kept;
    };
    BOOL cues = FALSE;
    SystemParametersInfoW(SPI_GETKEYBOARDCUES, 0, &cues, 0);
    const Request requests[] = {
        {MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS), false, 0},
        {MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS | UISF_HIDEACCEL), true, MAKEWPARAM(UIS_SET, UISF_HIDEACCEL)},
        {MAKEWPARAM(UIS_SET, UISF_HIDEACCEL), true, MAKEWPARAM(UIS_SET, UISF_HIDEACCEL)},
        {MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), true, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS)},
        {MAKEWPARAM(UIS_INITIALIZE, 0), true,
         cues ? MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS | UISF_HIDEACCEL) : MAKEWPARAM(UIS_SET, UISF_HIDEACCEL)},
    };
    for (const Request& request : requests) {
        WPARAM wParam = request.asked;
        EXPECT_EQ(KeepFocusShown(wParam), request.passes) << std::hex << request.asked;
        if (request.passes) {
            EXPECT_EQ(wParam, request.kept) << std::hex << request.asked;
        }
    }
}

// What of a UI state request reaches the default processing of a window and
// of a dialog. (Wine 8 keeps no UI state: WM_QUERYUISTATE answers 0 whatever
// was asked, so only what the requests become can be seen there.)
template <typename Base>
class UiStateRecorder : public Base {
public:
    using Base::Base;
    void DefaultProcessing(MessageRecord& rec) override {
        if (IsUiStateMessage(rec.message)) passed.push_back(rec.wParam);
        Base::DefaultProcessing(rec);
    }
    std::vector<WPARAM> passed;
};

TEST(FocusCues, WindowsAndDialogsPassOnWhatIsLeftOfARequest) {
    auto* window = new UiStateRecorder<RecordingWindow>(nullptr, "Focus cues test");
    ASSERT_TRUE(window->Create());
    auto* dialog = new UiStateRecorder<Dialog>(nullptr, TemplateNumber(IDD_ITEMS));
    ASSERT_TRUE(dialog->Create());
    auto check = [](HWND target, std::vector<WPARAM>& passed) {
        for (const UINT message : {UINT{WM_CHANGEUISTATE}, UINT{WM_UPDATEUISTATE}}) {
            passed.clear();
            SendMessageW(target, message, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS), 0);
            EXPECT_TRUE(passed.empty()) << message << ": the request to hide the focus goes no further";
            SendMessageW(target, message, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
            EXPECT_EQ(passed, std::vector<WPARAM>{MAKEWPARAM(UIS_SET, UISF_HIDEACCEL)}) << message;
            passed.clear();
            SendMessageW(target, message, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
            EXPECT_EQ(passed, std::vector<WPARAM>{MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS)}) << message;
        }
    };
    check(window->handle, window->passed);
    check(dialog->handle, dialog->passed);
    dialog->Dispose();
    window->Dispose();
}

// Announcing a status bar part's change: one name change of that part's
// child, which a reader hooked to the events receives.
std::vector<LONG> announcedChildren;
void CALLBACK RecordNameChange(HWINEVENTHOOK, DWORD, HWND, LONG object, LONG child, DWORD, DWORD) {
    if (object == OBJID_CLIENT) announcedChildren.push_back(child);
}

TEST(Announcements, ANameChangeOfOneChildIsTold) {
    auto* host = new RecordingWindow(nullptr, "Announcement test");
    auto* bar = new StatusBar(host, Id);
    ASSERT_TRUE(host->Create());
    announcedChildren.clear();
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE, nullptr, RecordNameChange,
                                         GetCurrentProcessId(), GetCurrentThreadId(), WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook, nullptr);
    AnnounceNameChange(bar->handle, 1);
    // An out-of-context hook hears of it through this thread's messages.
    const DWORD end = GetTickCount() + 10000;
    MSG message;
    while (announcedChildren.empty() && GetTickCount() < end) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    }
    UnhookWinEvent(hook);
    EXPECT_EQ(announcedChildren, std::vector<LONG>{1});
    host->Dispose();
}

}  // namespace

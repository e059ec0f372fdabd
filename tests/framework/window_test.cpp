#include "framework/window.h"

#include "tests/framework/window_test_support.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

using window_test::Contains;
using window_test::CountOf;
using window_test::EventLog;
using window_test::FrameworkTest;
using window_test::LoggingButton;
using window_test::LoggingWindow;
using window_test::PumpUntil;
using window_test::TakeQuitMessage;
using window_test::TestApplication;

WNDPROC ProcedureOf(HWND window) {
    return reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC));
}

// Makes a native button with no window object behind it. For a WS_CHILD window the menu parameter
// carries the control id, hence the cast. The parent must already have its native window, and
// destroying that window destroys the button too.
HWND RawButton(HWND parentHandle, int id) {
    return CreateWindowExA(0, "Button", "raw", WS_CHILD | WS_VISIBLE, 5, 5, 40, 20, parentHandle,
                           reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), GetModuleHandleA(nullptr),
                           nullptr);
}

LPARAM AsLParam(HWND window) {
    return reinterpret_cast<LPARAM>(window);
}

using WindowTest = FrameworkTest;

TEST_F(WindowTest, ConstructorsSetTheCreationAttributes) {
    Window topLevel(nullptr, "Main");
    EXPECT_STREQ(topLevel.Title(), "Main");
    EXPECT_EQ(topLevel.Style(), 0x00CF0000u);
    EXPECT_EQ(topLevel.ExStyle(), 0u);
    EXPECT_EQ(topLevel.Left(), CW_USEDEFAULT);
    EXPECT_EQ(topLevel.Top(), 0);
    EXPECT_EQ(topLevel.Width(), CW_USEDEFAULT);
    EXPECT_EQ(topLevel.Height(), 0);
    EXPECT_EQ(topLevel.SavedProcedure(), &DefWindowProcW);
    EXPECT_EQ(topLevel.FocusChild(), nullptr);
    EXPECT_EQ(topLevel.flags, 0u);
    EXPECT_EQ(topLevel.GetId(), 0);

    char text[] = "Child";
    auto* child = new Window(&topLevel, text);
    std::strcpy(text, "Other");
    EXPECT_STREQ(child->Title(), "Child") << "an owned copy";
    EXPECT_EQ(child->Style(), 0x50000000u);

    EXPECT_EQ(Window(nullptr, "").Title(), nullptr);
    EXPECT_EQ(Window(nullptr, nullptr).Title(), nullptr);

    auto* item = new Window(&topLevel, 104);
    EXPECT_EQ(item->GetId(), 104);
    EXPECT_TRUE(item->HasFlag(WindowObject::DialogItem));
    EXPECT_EQ(item->Title(), nullptr);
    EXPECT_EQ(item->Style(), 0u);
    EXPECT_EQ(item->Left(), 0);
    EXPECT_EQ(item->Width(), 0);
    EXPECT_EQ(item->SavedProcedure(), nullptr);
}

TEST_F(WindowTest, ABoundWindowAnswersTheObjectQueryFromItsFirstMessageOn) {
    EventLog log;
    LoggingWindow window(nullptr, "Bound", &log, "w");
    std::vector<WindowObject*> answers;
    window.onMessage = [&answers](MessageRecord& rec) {
        answers.push_back(WindowObject::ObjectFromHandle(rec.window));
        return false;
    };

    ASSERT_TRUE(window.Create());
    ASSERT_NE(window.handle, nullptr);
    EXPECT_EQ(creatingWindow, nullptr);
    EXPECT_EQ(ProcedureOf(window.handle), window.instanceProc);
    EXPECT_EQ(WindowObject::ObjectFromHandle(window.handle), &window);
    EXPECT_EQ(window.SavedProcedure(), &DefWindowProcW) << "the class procedure is not recorded";
    EXPECT_TRUE(IsWindowUnicode(window.handle)) << "a class registered with RegisterClassW";
    EXPECT_EQ(Contains(log, "created w"), true);
    EXPECT_EQ(window.createdHandle, window.handle) << "OnCreated ran with the handle set";
    EXPECT_EQ(CountOf(window, WM_CREATE), 1);

    ASSERT_GE(answers.size(), 2u) << "messages arrive during creation";
    for (WindowObject* answer : answers) EXPECT_EQ(answer, &window);

    char className[32]{};
    GetClassNameA(window.handle, className, sizeof className);
    EXPECT_STREQ(className, "BoundWindow");
    char text[32]{};
    GetWindowTextA(window.handle, text, sizeof text);
    EXPECT_STREQ(text, "Bound");
}

TEST_F(WindowTest, AStandardControlThatWasNeverBoundAnswersNull) {
    Window parent(nullptr, "Parent");
    ASSERT_TRUE(parent.Create());
    const HWND button = RawButton(parent.handle, 7);
    ASSERT_NE(button, nullptr);
    // Null is how a caller tells a plain native control from one with an object. The command
    // routing tested further down takes a different path for each.
    EXPECT_EQ(WindowObject::ObjectFromHandle(button), nullptr);
    EXPECT_EQ(WindowObject::ObjectFromHandle(nullptr), nullptr);
}

TEST_F(WindowTest, InitialWindowProcWithNoWindowBeingCreatedGivesTheDefaultAnswer) {
    // The last creation made a standard control, which never takes creatingWindow.
    Window parent(nullptr, "Parent");
    auto* button = new LoggingButton(&parent, "b", nullptr, "b");
    ASSERT_TRUE(parent.Create());
    ASSERT_NE(button->handle, nullptr);
    EXPECT_EQ(creatingWindow, nullptr);

    const HWND stray = CreateWindowExA(0, "BoundWindow", "Stray", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                                       nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(stray, nullptr) << "the default procedure lets the window be made";
    EXPECT_EQ(ProcedureOf(stray), &InitialWindowProc) << "not bound";
    EXPECT_EQ(WindowObject::ObjectFromHandle(stray), nullptr);
    EXPECT_EQ(InitialWindowProc(stray, WM_GETTEXTLENGTH, 0, 0), DefWindowProcW(stray, WM_GETTEXTLENGTH, 0, 0));
    EXPECT_EQ(InitialWindowProc(stray, WM_GETTEXTLENGTH, 0, 0), 5);
    EXPECT_EQ(InitialWindowProc(stray, objectQueryMessage, 0, 0), 0);
    DestroyWindow(stray);
}

TEST_F(WindowTest, AControlMadeInCodeIsSubclassedAndMeasuredInItsParentsCoordinates) {
    EventLog log;
    Window parent(nullptr, "Parent");
    parent.SetPlace(50, 60, 300, 200);
    auto* button = new LoggingButton(&parent, "Press", &log, "b");
    button->SetPlace(10, 20, 70, 25);
    button->SetId(31);

    ASSERT_TRUE(parent.Create());
    ASSERT_NE(button->handle, nullptr) << "created with its parent";
    EXPECT_EQ(GetParent(button->handle), parent.handle);
    EXPECT_EQ(ProcedureOf(button->handle), button->instanceProc);
    EXPECT_EQ(WindowObject::ObjectFromHandle(button->handle), button);
    EXPECT_NE(button->SavedProcedure(), &DefWindowProcW) << "the button's own procedure is kept";
    EXPECT_TRUE(IsWindowUnicode(button->handle)) << "made by CreateWindowExW, subclassed by SetWindowLongPtrW";
    EXPECT_NE(button->SavedProcedure(), nullptr);
    EXPECT_EQ(GetWindowLongPtrA(button->handle, GWLP_ID), 31);
    EXPECT_TRUE(Contains(log, "created b"));

    EXPECT_EQ(button->Left(), 10);
    EXPECT_EQ(button->Top(), 20);
    EXPECT_EQ(button->Width(), 70);
    EXPECT_EQ(button->Height(), 25);

    // Still a working button behind the object.
    SendMessageA(button->handle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Pressed"));
    char text[16]{};
    SendMessageA(button->handle, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "Pressed");
}

TEST_F(WindowTest, ADialogItemBindsTheParentsControlWithItsId) {
    EventLog log;
    Window parent(nullptr, "Parent");
    ASSERT_TRUE(parent.Create());
    const HWND control = RawButton(parent.handle, 55);
    // This must be read before Create, which replaces the control's procedure with the object's
    // own.
    const WNDPROC buttonProcedure = ProcedureOf(control);

    // The parent's window exists already, so this late child is not created along with it and
    // needs its own call to Create.
    auto* item = new LoggingWindow(&parent, 55, &log, "item");
    ASSERT_TRUE(item->Create());
    EXPECT_EQ(item->handle, control);
    EXPECT_EQ(item->SavedProcedure(), buttonProcedure);
    EXPECT_EQ(WindowObject::ObjectFromHandle(control), item);
    EXPECT_TRUE(Contains(log, "created item"));
    // The object started with a size of zero. The 40 by 20 comes from the native control that
    // RawButton made, so binding also measures it.
    EXPECT_EQ(item->Width(), 40);
    EXPECT_EQ(item->Height(), 20);

    // The parent has no control with id 56. Create reports failure, the handle stays null and
    // OnCreated does not run.
    auto* missing = new LoggingWindow(&parent, 56, &log, "missing");
    EXPECT_FALSE(missing->Create());
    EXPECT_EQ(missing->handle, nullptr);
    EXPECT_FALSE(Contains(log, "created missing"));
}

// One way to make Create fail: either Windows does not know className, or noEntry removes the
// object's procedure so that there is nothing to install on an otherwise valid control.
struct FailureCase {
    const char* title;
    const char* className;
    bool noEntry;
};

class CreationFailure : public FrameworkTest, public testing::WithParamInterface<FailureCase> {};

// Reports its class as registered whatever the name, so Create goes on to the native call and an
// unknown name fails there. The name is held as a plain pointer and must outlive the window; the
// cases pass string literals.
class NamedClassWindow : public Window {
public:
    NamedClassWindow(WindowObject* parentObject, const char* name) : Window(parentObject, "x"), className(name) {}
    const char* ClassName() override { return className; }
    bool EnsureClassRegistered() override { return true; }
    const char* className;
};

TEST_P(CreationFailure, LeavesTheHandleZero) {
    NamedClassWindow window(nullptr, GetParam().className);
    // The entry is kept and put back at the end, so that the destructor finds the value the
    // constructor left rather than the null used to provoke the failure.
    InstanceProc entry = window.instanceProc;
    if (GetParam().noEntry) window.instanceProc = nullptr;
    EXPECT_FALSE(window.Create());
    EXPECT_EQ(window.handle, nullptr);
    window.instanceProc = entry;
}

INSTANTIATE_TEST_SUITE_P(Cases, CreationFailure,
                         testing::Values(FailureCase{"UnknownClass", "NoSuchClass", false},
                                         FailureCase{"NoEntryForTheProcedure", "Button", true}),
                         window_test::CaseTitle());

TEST_F(WindowTest, AFailedChildLeavesTheLaterOnesUncreatedAndSkipsTheTransfer) {
    EventLog log;
    LoggingWindow parent(nullptr, "Parent", &log, "p");
    auto* first = new LoggingButton(&parent, "1", &log, "first");
    auto* failing = new LoggingButton(&parent, "2", &log, "failing");
    auto* later = new LoggingButton(&parent, "3", &log, "later");
    failing->failCreate = true;
    // Gives the transfer both a willing child and a buffer, so that its absence from the log
    // points to the failed sibling and not to missing set-up.
    first->EnableDataTransfer();
    unsigned char buffer[8]{};
    parent.transferBuffer = buffer;

    // Create on a parent answers for its own window, not for its children. A caller that needs a
    // particular child has to check that child's handle.
    EXPECT_TRUE(parent.Create()) << "the parent's window still exists";
    EXPECT_NE(parent.handle, nullptr);
    EXPECT_NE(first->handle, nullptr);
    EXPECT_EQ(failing->handle, nullptr);
    EXPECT_EQ(later->handle, nullptr);
    EXPECT_FALSE(Contains(log, "transfer first 2"));
}

TEST_F(WindowTest, ChildrenAreDeletedInConstructionOrderAfterTheNativeWindowIsGone) {
    EventLog log;
    auto* parent = new LoggingWindow(nullptr, "Parent", &log, "p");
    auto* a = new LoggingButton(parent, "a", &log, "a");
    new LoggingButton(a, "a1", &log, "a1");
    new LoggingButton(parent, "b", &log, "b");
    new LoggingButton(parent, "c", &log, "c");
    ASSERT_TRUE(parent->Create());
    const HWND parentHandle = parent->handle;
    // Drops the creation entries, so the positions and the total below count teardown alone.
    log.clear();

    parent->Dispose();

    EXPECT_FALSE(IsWindow(parentHandle));
    auto position = [&log](const std::string& event) {
        for (std::size_t index = 0; index < log.size(); ++index) {
            if (log[index] == event) return static_cast<long>(index);
        }
        ADD_FAILURE() << "no " << event;
        return -1L;
    };
    // Native destruction comes first: Windows sends WM_DESTROY down the tree while all the child
    // objects can still log it. Deletion then goes depth first. "delete a" precedes "delete a1"
    // because the derived destructor logs before the base destructor deletes the children.
    const long firstDeletion = position("delete a native gone");
    for (const char* child : {"a", "a1", "b", "c"}) {
        EXPECT_LT(position(std::string("destroy ") + child), firstDeletion) << "while every object exists";
    }
    EXPECT_EQ(position("delete a1 native gone"), firstDeletion + 1);
    EXPECT_EQ(position("delete b native gone"), firstDeletion + 2);
    EXPECT_EQ(position("delete c native gone"), firstDeletion + 3);
    // One "delete p native alive", four "destroy" entries and four child deletions make nine.
    // There is no "destroy p": by the time the parent's native window goes, its LoggingWindow part
    // has been destroyed, and the virtual call no longer reaches the logging override.
    EXPECT_EQ(log.size(), 9u);
}

TEST_F(WindowTest, DeletingAfterTheNativeWindowIsGoneDestroysNothingElse) {
    auto* window = new Window(nullptr, "Gone");
    ASSERT_TRUE(window->Create());
    // Destroying the native window directly leaves the object alive, with its handle cleared. The
    // object still has to be disposed of.
    DestroyWindow(window->handle);
    EXPECT_EQ(window->handle, nullptr) << "let go at the window's last message";
    // Made after the first window is gone, because Windows may reuse handle values. An object that
    // held on to its old handle could then destroy this window by mistake.
    Window bystander(nullptr, "Bystander");
    ASSERT_TRUE(bystander.Create());
    window->Dispose();
    EXPECT_TRUE(IsWindow(bystander.handle));
}

// One route for a control's message. The expected list is compared with the whole log, so both the
// order and the absence of further entries count.
struct CommandCase {
    const char* title;
    bool controlHasObject;
    UINT message;
    WPARAM wParam;
    EventLog expected;
};

class ControlCommand : public FrameworkTest, public testing::WithParamInterface<CommandCase> {};

// The control has id 8; the message's own low word says 9, so that the
// log shows which of the two the route used.
TEST_P(ControlCommand, ReachesTheRightHandlers) {
    const CommandCase& test = GetParam();
    EventLog log;
    LoggingWindow parent(nullptr, "Parent", &log, "p");
    ASSERT_TRUE(parent.Create());
    HWND control = nullptr;
    if (test.controlHasObject) {
        auto* button = new LoggingButton(&parent, "b", &log, "b");
        button->SetId(8);
        ASSERT_TRUE(button->Create());
        control = button->handle;
    } else {
        control = RawButton(parent.handle, 8);
    }
    log.clear();

    // The control's handle in lParam marks the message as coming from a control. With zero there,
    // the same WM_COMMAND would count as a menu command.
    SendMessageA(parent.handle, test.message, test.wParam, AsLParam(control));

    EXPECT_EQ(log, test.expected);
}

// MAKEWPARAM(9, 3) puts id 9 in the low word and notification code 3 in the high word. Without an
// object the parent is told the message's id, 9; with one, the control hears code 3 first and the
// parent then gets the object's id, 8. Scroll messages carry the scroll code in the low word and a
// position in the high word, so their id comes from the control, 8, and the control hears
// SB_LINEDOWN, which is 1.
INSTANTIATE_TEST_SUITE_P(
    Routes, ControlCommand,
    testing::Values(
        CommandCase{"CommandWithoutObject", false, WM_COMMAND, MAKEWPARAM(9, 3), {"child notify p 9"}},
        CommandCase{"CommandWithObject", true, WM_COMMAND, MAKEWPARAM(9, 3), {"notify b 3", "child notify p 8"}},
        CommandCase{"ScrollWithoutObject", false, WM_HSCROLL, MAKEWPARAM(SB_LINEDOWN, 9), {"child notify p 8"}},
        CommandCase{"ScrollWithObject", true, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 9),
                    {"notify b 1", "child notify p 8"}}),
    window_test::CaseTitle());

TEST_F(WindowTest, AClickOnAControlWithoutObjectReachesTheParentByItsId) {
    EventLog log;
    LoggingWindow parent(nullptr, "Parent", &log, "p");
    ASSERT_TRUE(parent.Create());
    const HWND button = RawButton(parent.handle, 12);
    log.clear();
    // The button answers BM_CLICK by sending WM_COMMAND to its parent within this call, so the log
    // is complete on return and no message pump is needed.
    SendMessageA(button, BM_CLICK, 0, 0);
    EXPECT_EQ(log, EventLog{"child notify p 12"});
}

TEST_F(WindowTest, ScrollBarsOfTheWindowItselfGoToTheDefaultProcessing) {
    EventLog log;
    LoggingWindow window(nullptr, "Scrolling", &log, "w");
    ASSERT_TRUE(window.Create());
    log.clear();
    // A zero lParam means the window's own scroll bar and not a control, so there is nobody to
    // notify and no handler may log.
    SendMessageA(window.handle, WM_HSCROLL, SB_LINEDOWN, 0);
    SendMessageA(window.handle, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_TRUE(log.empty());
}

TEST_F(WindowTest, AMenuCommandClimbsToTheTop) {
    EventLog log;
    LoggingWindow top(nullptr, "Top", &log, "top");
    auto* middle = new LoggingWindow(&top, "Middle", &log, "middle");
    auto* bottom = new LoggingWindow(middle, "Bottom", &log, "bottom");
    ASSERT_TRUE(top.Create());
    log.clear();
    // A zero lParam marks a menu command. Each level logs it and then calls the base handler,
    // which passes it to the parent; the top has none and leaves it to the default processing.
    EXPECT_EQ(SendMessageA(bottom->handle, WM_COMMAND, 500, 0), 0) << "the top's default processing answers";
    EXPECT_EQ(log, (EventLog{"command bottom 500", "command middle 500", "command top 500"}));
}

// target is an index into the windows array that the test fills. refuse applies to the grandchild
// wherever the message is sent, so a refusal shows that the query went down the whole tree.
struct CloseCase {
    const char* title;
    bool refuse;
    int target;  // 0 main window, 1 its child, 2 its grandchild
    UINT message;
    WPARAM wParam;
};

class CloseRequest : public FrameworkTest, public testing::WithParamInterface<CloseCase> {};

TEST_P(CloseRequest, ClosesTheMainWindowOnlyWhenTheCloseQueryAllows) {
    const CloseCase& test = GetParam();
    EventLog log;
    LoggingWindow* windows[3]{};
    // The lambda runs inside this constructor, as part of start-up, so the array is filled by the
    // time the next statement reads it.
    TestApplication application([&] {
        windows[0] = new LoggingWindow(nullptr, "Main", &log, "main");
        windows[1] = new LoggingWindow(windows[0], "Child", &log, "child");
        windows[2] = new LoggingButton(windows[1], "Grandchild", &log, "grandchild");
        windows[2]->allowClose = !test.refuse;
        return windows[0];
    });
    ASSERT_EQ(application.mainWindow, windows[0]);
    // Saved now because an allowed close deletes the object, after which its fields must not be
    // read.
    const HWND mainHandle = windows[0]->handle;
    log.clear();

    SendMessageA(windows[test.target]->handle, test.message, test.wParam, 0);

    EXPECT_EQ(application.closeQueries, 1) << "the application's close query decides";
    EXPECT_TRUE(Contains(log, "query grandchild"));
    if (test.refuse) {
        EXPECT_EQ(application.mainWindow, windows[0]);
        EXPECT_TRUE(IsWindow(mainHandle));
        // Also takes a quit message off the queue if there is one, which keeps it from reaching a
        // later test.
        EXPECT_FALSE(TakeQuitMessage());
    } else {
        EXPECT_EQ(application.mainWindow, nullptr);
        EXPECT_FALSE(IsWindow(mainHandle));
        EXPECT_TRUE(Contains(log, "delete main native alive")) << "deleted, then its window destroyed";
        EXPECT_TRUE(TakeQuitMessage()) << "destroying the main window ends the loop";
    }
}

// Being constexpr lets the value initialise the unsigned wParam inside braces; from an ordinary
// int variable that would be a narrowing error.
constexpr int Exit = WindowObject::ExitCommand;

INSTANTIATE_TEST_SUITE_P(Cases, CloseRequest,
                         testing::Values(CloseCase{"ExitFromGrandchildAllowed", false, 2, WM_COMMAND, Exit},
                                         CloseCase{"ExitFromGrandchildRefused", true, 2, WM_COMMAND, Exit},
                                         CloseCase{"ExitAtMainAllowed", false, 0, WM_COMMAND, Exit},
                                         CloseCase{"CloseBoxAllowed", false, 0, WM_CLOSE, 0},
                                         CloseCase{"CloseBoxRefused", true, 0, WM_CLOSE, 0}),
                         window_test::CaseTitle());

TEST_F(WindowTest, ClosingAWindowOtherThanTheMainOneAsksOnlyItsOwnTree) {
    EventLog log;
    TestApplication application([&] { return new LoggingWindow(nullptr, "Main", &log, "main"); });
    // Must be on the heap, since an allowed close deletes the object. A local variable would be
    // destroyed a second time at the end of the scope.
    auto* other = new LoggingWindow(nullptr, "Other", &log, "other");
    ASSERT_TRUE(other->Create());
    const HWND otherHandle = other->handle;
    log.clear();

    SendMessageA(otherHandle, WM_CLOSE, 0, 0);

    EXPECT_EQ(application.closeQueries, 0);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "query other");
    EXPECT_TRUE(Contains(log, "delete other native alive"));
    EXPECT_FALSE(IsWindow(otherHandle));
    EXPECT_NE(application.mainWindow, nullptr);
    EXPECT_FALSE(TakeQuitMessage());
}

TEST_F(WindowTest, TheEndOfSessionIsAllowedOnlyWhenTheCloseQueryAllows) {
    EventLog log;
    LoggingWindow* main = nullptr;
    TestApplication application([&] {
        main = new LoggingWindow(nullptr, "Main", &log, "main");
        return main;
    });
    // A local variable will do here: the session query asks for permission and does not close or
    // delete anything.
    LoggingWindow other(nullptr, "Other", &log, "other");
    ASSERT_TRUE(other.Create());

    EXPECT_EQ(SendMessageA(main->handle, WM_QUERYENDSESSION, 0, 0), 1);
    EXPECT_EQ(application.closeQueries, 1);
    main->allowClose = false;
    EXPECT_EQ(SendMessageA(main->handle, WM_QUERYENDSESSION, 0, 0), 0);
    EXPECT_EQ(application.closeQueries, 2);

    // The reply follows this window's own allowClose, although the main window is refusing at this
    // point.
    EXPECT_EQ(SendMessageA(other.handle, WM_QUERYENDSESSION, 0, 0), 1);
    other.allowClose = false;
    EXPECT_EQ(SendMessageA(other.handle, WM_QUERYENDSESSION, 0, 0), 0);
    EXPECT_EQ(application.closeQueries, 2) << "another window asks only itself";
    EXPECT_NE(application.mainWindow, nullptr) << "nothing is closed";
}

TEST_F(WindowTest, ResizingUpdatesTheSizeOnlyWhenRestored) {
    Window window(nullptr, "Sizes");
    window.SetPlace(10, 10, 200, 150);
    ASSERT_TRUE(window.Create());
    // Changes the recorded size and leaves the native window at 200 by 150. No real window
    // measures -1, so any update shows at once.
    window.SetSize(-1, -1);

    SendMessageA(window.handle, WM_SIZE, SIZE_MINIMIZED, 0);
    SendMessageA(window.handle, WM_SIZE, SIZE_MAXIMIZED, 0);
    EXPECT_EQ(window.Width(), -1);
    EXPECT_EQ(window.Height(), -1);

    // The lParam is zero, so a handler that trusted it would record 0 by 0. Getting 200 by 150
    // back shows that the size is read from the native window.
    SendMessageA(window.handle, WM_SIZE, SIZE_RESTORED, 0);
    EXPECT_EQ(window.Width(), 200);
    EXPECT_EQ(window.Height(), 150);

    // A real move makes Windows send the move and size messages before the call returns, so all
    // four values can be checked straight away.
    MoveWindow(window.handle, 30, 40, 240, 160, FALSE);
    EXPECT_EQ(window.Left(), 30) << "screen coordinates for a top-level window";
    EXPECT_EQ(window.Top(), 40);
    EXPECT_EQ(window.Width(), 240);
    EXPECT_EQ(window.Height(), 160);
}

TEST_F(WindowTest, GeometryIsLeftAloneWhileMinimized) {
    Window window(nullptr, "Minimized");
    window.SetPlace(10, 10, 200, 150);
    ASSERT_TRUE(window.Create());
    ShowWindow(window.handle, SW_SHOWMINNOACTIVE);
    ASSERT_TRUE(IsIconic(window.handle));
    // Recognisable values that UpdateGeometry must leave untouched. Windows reports a parked
    // position and a reduced size for a minimized window, and recording those would lose its
    // normal place.
    window.SetPlace(-1, -1, -1, -1);
    window.UpdateGeometry();
    EXPECT_EQ(window.Left(), -1);
    EXPECT_EQ(window.Width(), -1);
    ShowWindow(window.handle, SW_HIDE);
}

TEST_F(WindowTest, ShowEnableAndDisableActOnTheNativeWindow) {
    Window window(nullptr, "Shown");
    window.Show(SW_SHOWNA);  // no handle yet: nothing
    window.Disable();
    ASSERT_TRUE(window.Create());
    // Create alone does not show the window; the later Show call does. SW_SHOWNA displays it
    // without activating it.
    EXPECT_FALSE(IsWindowVisible(window.handle));
    window.Show(SW_SHOWNA);
    EXPECT_TRUE(IsWindowVisible(window.handle));
    window.Disable();
    EXPECT_FALSE(IsWindowEnabled(window.handle));
    window.Enable();
    EXPECT_TRUE(IsWindowEnabled(window.handle));
}

TEST_F(WindowTest, PaintingOpensTheContentBetweenBeginAndEndPaint) {
    EventLog log;
    LoggingWindow window(nullptr, "Painted", &log, "w");
    window.SetSize(100, 100);
    ASSERT_TRUE(window.Create());
    window.Show(SW_SHOWNA);
    InvalidateRect(window.handle, nullptr, TRUE);
    // Sends WM_PAINT directly if there is an update region, so no pumping is needed. That is why
    // the window is shown and invalidated first: a hidden window would not be painted.
    UpdateWindow(window.handle);
    EXPECT_TRUE(Contains(log, "paint w"));
    // If painting did not validate the region, Windows would go on producing WM_PAINT without end.
    EXPECT_FALSE(GetUpdateRect(window.handle, nullptr, FALSE)) << "the update region is validated";
}

TEST_F(WindowTest, ActivationSetsTheKeyboardWindowAndSavesAndRestoresTheFocus) {
    // The keyboard window is recorded in the application, so one must exist even though this test
    // has no use for a main window.
    TestApplication application([] { return nullptr; });
    Window window(nullptr, "Keys");
    window.EnableKeyboardHandling();
    auto* first = new LoggingButton(&window, "1", nullptr, "1");
    auto* second = new LoggingButton(&window, "2", nullptr, "2");
    second->SetPlace(second->Left(), 30, second->Width(), second->Height());
    Window plain(nullptr, "Plain");
    ASSERT_TRUE(window.Create());
    ASSERT_TRUE(plain.Create());
    // Shown first so that the window under test is activated last and starts out as the active
    // one.
    ShowWindow(plain.handle, SW_SHOW);
    ShowWindow(window.handle, SW_SHOW);
    ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == window.handle; }));
    EXPECT_EQ(application.keyboardWindow, &window);

    SetFocus(second->handle);
    ASSERT_EQ(GetFocus(), second->handle);
    // Activating another window makes this one save its focused child. The second button holds the
    // focus rather than the first, so the restore below cannot be mistaken for a default choice of
    // the first control.
    SetActiveWindow(plain.handle);
    ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == plain.handle; }));
    EXPECT_EQ(application.keyboardWindow, nullptr) << "plain has no keyboard handling";
    EXPECT_EQ(window.FocusChild(), second->handle);

    SetActiveWindow(window.handle);
    ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == window.handle; }));
    EXPECT_EQ(application.keyboardWindow, &window);
    EXPECT_EQ(GetFocus(), second->handle) << "focus given back to the saved child";
    EXPECT_NE(GetFocus(), first->handle);
}

TEST_F(WindowTest, MinimizingSavesTheFocusedChild) {
    TestApplication application([] { return nullptr; });
    Window window(nullptr, "Minimize");
    window.EnableKeyboardHandling();
    auto* button = new LoggingButton(&window, "1", nullptr, "1");
    ASSERT_TRUE(window.Create());
    ShowWindow(window.handle, SW_SHOW);
    ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == window.handle; }));
    SetFocus(button->handle);
    // Rules out an earlier save, so the handle found after SC_MINIMIZE must come from the
    // minimizing itself.
    ASSERT_EQ(window.FocusChild(), nullptr) << "nothing saved while the window stayed active";

    SendMessageA(window.handle, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_EQ(window.FocusChild(), button->handle);
    EXPECT_TRUE(IsIconic(window.handle)) << "the default processing follows";
    SendMessageA(window.handle, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsIconic(window.handle));
}

TEST_F(WindowTest, ADeletedWindowIsNoLongerTheKeyboardWindow) {
    TestApplication application([] { return nullptr; });
    auto* window = new Window(nullptr, "Keys");
    // Set by hand and without a native window, so the clearing has to come from the object's
    // deletion and not from an activation message. Otherwise the application would be left with a
    // pointer to a deleted object.
    application.keyboardWindow = window;
    window->Dispose();
    EXPECT_EQ(application.keyboardWindow, nullptr);
}

TEST_F(WindowTest, AnExceptionInAHandlerDoesNotReachTheNativeSystem) {
    LoggingWindow window(nullptr, "Throwing", nullptr, "w");
    ASSERT_TRUE(window.Create());
    window.onMessage = [](MessageRecord& rec) -> bool {
        // Windows calls the window procedure, so an exception that left it would unwind through
        // system code. It has to be caught before control returns there.
        if (rec.message == WM_APP) throw std::runtime_error("handler failure");
        return false;
    };
    // The caller gets 1 as the answer to a message whose handler threw. The message is recorded
    // before the hook runs, so a count of one shows that it arrived and was not delivered again.
    EXPECT_EQ(SendMessageA(window.handle, WM_APP, 0, 0), 1);
    EXPECT_EQ(CountOf(window, WM_APP), 1);
    EXPECT_TRUE(IsWindow(window.handle));
}

}  // namespace

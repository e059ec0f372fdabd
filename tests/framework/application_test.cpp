#include "framework/application.h"

#include "framework/dialog.h"
#include "framework/edit_field.h"
#include "tests/framework/window_framework_test_resource.h"
#include "tests/framework/window_test_support.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

using window_test::Contains;
using window_test::CountOf;
using window_test::DrainMessages;
using window_test::EventLog;
using window_test::FrameworkTest;
using window_test::LoggingButton;
using window_test::LoggingWindow;
using window_test::TestApplication;

using ApplicationTest = FrameworkTest;

bool MessageQueued(UINT message) {
    MSG queued{};
    return PeekMessageA(&queued, nullptr, message, message, PM_REMOVE) != 0;
}

TEST_F(ApplicationTest, ConstructionBuildsCreatesAndShowsTheMainWindow) {
    static const char title[] = "Framework test";
    Application application(title);

    EXPECT_EQ(theApplication, &application);
    EXPECT_EQ(application.name, title);
    ASSERT_NE(application.mainWindow, nullptr);
    const HWND mainHandle = application.mainWindow->handle;
    ASSERT_NE(mainHandle, nullptr);
    EXPECT_TRUE(IsWindowVisible(mainHandle));
    char text[32]{};
    GetWindowTextA(mainHandle, text, sizeof text);
    EXPECT_STREQ(text, title);
    EXPECT_EQ(application.keyboardWindow, nullptr) << "the plain main window has no keyboard handling";
    EXPECT_EQ(application.mdiClient, nullptr);
    EXPECT_EQ(application.acceleratorTable, nullptr);
    EXPECT_FALSE(application.quitRequested);

    PostMessageA(mainHandle, WM_CLOSE, 0, 0);
    application.Run();

    EXPECT_TRUE(application.quitRequested);
    EXPECT_EQ(application.mainWindow, nullptr);
    EXPECT_FALSE(IsWindow(mainHandle));
}

TEST_F(ApplicationTest, WithoutAMainWindowRunReturnsAtOnce) {
    EventLog log;
    TestApplication application([&log] {
        auto* main = new LoggingWindow(nullptr, "Main", &log, "main");
        main->failCreate = true;
        return main;
    });
    EXPECT_EQ(application.mainWindow, nullptr);
    EXPECT_TRUE(Contains(log, "delete main native gone")) << "the failed main window object is deleted";

    PostThreadMessageA(GetCurrentThreadId(), WM_APP, 0, 0);
    application.Run();
    EXPECT_TRUE(MessageQueued(WM_APP)) << "Run took no message";
    EXPECT_FALSE(application.quitRequested);
}

TEST_F(ApplicationTest, AQuitMessageEndsRunAndReachesNoWindow) {
    LoggingWindow* main = nullptr;
    TestApplication application([&main] { return main = new LoggingWindow(nullptr, "Main", nullptr, "main"); });
    DrainMessages();
    MSG message{};
    EXPECT_FALSE(application.PumpOneMessage(message)) << "empty queue";

    PostMessageA(main->handle, WM_QUIT, 5, 0);
    application.Run();

    EXPECT_TRUE(application.quitRequested);
    EXPECT_EQ(CountOf(*main, WM_QUIT), 0);
    EXPECT_EQ(application.mainWindow, main) << "the application does not destroy the main window";
    EXPECT_TRUE(IsWindow(main->handle));
}

struct KeyCase {
    const char* title;
    bool keyboardWindow;
    bool dispatched;
};

class KeyRouting : public FrameworkTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(KeyRouting, DialogNavigationTakesTheKeysOfTheKeyboardWindow) {
    LoggingWindow* main = nullptr;
    LoggingButton* button = nullptr;
    LoggingButton* second = nullptr;
    TestApplication application([&] {
        main = new LoggingWindow(nullptr, "Main", nullptr, "main");
        main->EnableKeyboardHandling();
        button = new LoggingButton(main, "1", nullptr, "1");
        second = new LoggingButton(main, "2", nullptr, "2");
        button->SetStyle(button->Style() | WS_TABSTOP);
        second->SetStyle(second->Style() | WS_TABSTOP);
        return main;
    });
    DrainMessages();
    application.keyboardWindow = GetParam().keyboardWindow ? main : nullptr;
    Window noWindowYet(nullptr, "MDI client without window");
    application.mdiClient = &noWindowYet;  // skipped: it has no native window
    SetFocus(button->handle);
    button->messages.clear();

    constexpr LPARAM TabScanCode = 0x000F0001;
    PostMessageA(button->handle, WM_KEYDOWN, VK_TAB, TabScanCode);
    MSG message{};
    ASSERT_TRUE(application.PumpOneMessage(message));
    EXPECT_EQ(message.message, UINT{WM_KEYDOWN});

    if (GetParam().dispatched) {
        EXPECT_EQ(CountOf(*button, WM_KEYDOWN), 1);
        EXPECT_TRUE(MessageQueued(WM_CHAR)) << "translated into a character";
    } else {
        EXPECT_EQ(CountOf(*button, WM_KEYDOWN), 0) << "neither translated nor dispatched";
        EXPECT_GE(CountOf(*button, WM_GETDLGCODE), 1) << "the navigation asked the control";
        EXPECT_FALSE(MessageQueued(WM_CHAR));
        EXPECT_EQ(GetFocus(), second->handle) << "Tab moved on to the next control";
    }
    application.mdiClient = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Cases, KeyRouting,
                         testing::Values(KeyCase{"KeyboardWindowActive", true, false},
                                         KeyCase{"NoKeyboardWindow", false, true}),
                         window_test::CaseTitle());

TEST_F(ApplicationTest, AnAcceleratorBecomesACommandOfTheMainWindow) {
    EventLog log;
    LoggingWindow* main = nullptr;
    TestApplication application([&] { return main = new LoggingWindow(nullptr, "Main", &log, "main"); });
    ACCEL entry{FVIRTKEY, 'K', 321};
    application.acceleratorTable = CreateAcceleratorTableA(&entry, 1);
    ASSERT_NE(application.acceleratorTable, nullptr);
    DrainMessages();
    main->messages.clear();
    log.clear();

    PostMessageA(main->handle, WM_KEYDOWN, 'K', 0x00250001);
    MSG message{};
    ASSERT_TRUE(application.PumpOneMessage(message));
    EXPECT_EQ(message.message, UINT{WM_KEYDOWN});

    EXPECT_TRUE(Contains(log, "command main 321"));
    EXPECT_EQ(CountOf(*main, WM_KEYDOWN), 0);
    DestroyAcceleratorTable(application.acceleratorTable);
    application.acceleratorTable = nullptr;
}

// The loop takes and dispatches messages in their wide form: a typed
// character that the ANSI code page lacks (测, with 1252 here) reaches the
// edit whole, not as '?'.
TEST_F(ApplicationTest, ATypedCharacterOutsideTheAnsiCodePagePassesTheLoopWhole) {
    EditField* edit = nullptr;
    TestApplication application([&edit] {
        auto* main = new Window(nullptr, "Main");
        edit = new EditField(main, "", 0, 0, 100, 20, 7, 0, false);
        return main;
    });
    ASSERT_NE(edit, nullptr);
    DrainMessages();
    PostMessageW(edit->handle, WM_CHAR, 0x6D4B, 1);
    MSG message{};
    while (application.PumpOneMessage(message) && message.message != WM_CHAR) {
    }
    EXPECT_EQ(message.message, UINT{WM_CHAR});
    wchar_t text[8]{};
    GetWindowTextW(edit->handle, text, 8);
    EXPECT_STREQ(text, L"\u6D4B");
}

TEST_F(ApplicationTest, WithAnEmptyQueueTheLoopWaitsInsteadOfPolling) {
    LoggingWindow* main = nullptr;
    long ticks = 0;
    TestApplication application([&] { return main = new LoggingWindow(nullptr, "Main", nullptr, "main"); });
    main->onMessage = [&ticks, &main](MessageRecord& rec) {
        if (rec.message == WM_TIMER && ++ticks == 3) {
            KillTimer(main->handle, 1);
            PostQuitMessage(0);
        }
        return false;
    };
    SetTimer(main->handle, 1, 30, nullptr);

    application.Run();

    EXPECT_EQ(ticks, 3);
    // About one idle call per wake-up; polling would make thousands in 90 ms.
    EXPECT_LT(application.idleCalls, 50);
}

TEST_F(ApplicationTest, AnIdleHandlerThatWantsMoreIsCalledAgainAtOnce) {
    TestApplication application([] { return new LoggingWindow(nullptr, "Main", nullptr, "main"); });
    application.onIdle = [&application] {
        if (application.idleCalls == 5) PostQuitMessage(0);
        return true;
    };
    DrainMessages();
    application.Run();
    EXPECT_EQ(application.idleCalls, 5);
}

TEST_F(ApplicationTest, RealizeWindowDeletesAWindowThatCannotBeCreated) {
    EventLog log;
    TestApplication application([] { return nullptr; });
    EXPECT_EQ(application.RealizeWindow(nullptr), nullptr);

    auto* failing = new LoggingWindow(nullptr, "Failing", &log, "failing");
    failing->failCreate = true;
    EXPECT_EQ(application.RealizeWindow(failing), nullptr);
    EXPECT_TRUE(Contains(log, "delete failing native gone"));

    auto* working = new LoggingWindow(nullptr, "Working", &log, "working");
    EXPECT_EQ(application.RealizeWindow(working), working);
    EXPECT_NE(working->handle, nullptr);
    working->Dispose();
}

// Ends itself as soon as it is initialised.
class SelfEndingDialog : public Dialog {
public:
    SelfEndingDialog(WindowObject* parentObject, std::uint16_t templateId, INT_PTR endResult, bool* deletedFlag)
        : Dialog(parentObject, templateId), result(endResult), deleted(deletedFlag) {}
    ~SelfEndingDialog() override { *deleted = true; }

    // Called when the native dialog initialises.
    void OnWmInitDialog(MessageRecord& rec) override {
        Dialog::OnWmInitDialog(rec);
        EndModal(result);
    }

    INT_PTR result;
    bool* deleted;
};

struct ModalCase {
    const char* title;
    std::uint16_t templateId;
    INT_PTR endResult;
    int expected;
};

class ModalRun : public FrameworkTest, public testing::WithParamInterface<ModalCase> {};

TEST_P(ModalRun, ReturnsTheEndResultAndDeletesTheDialog) {
    const ModalCase& test = GetParam();
    TestApplication application([] { return new Window(nullptr, "Main"); });
    WindowObject* const main = application.mainWindow;
    bool deleted = false;
    auto* dialog = new SelfEndingDialog(main, test.templateId, test.endResult, &deleted);

    EXPECT_EQ(application.RunModalDialog(dialog), test.expected);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(main->lastChild, nullptr) << "the dialog left its parent's children";
}

INSTANTIATE_TEST_SUITE_P(Cases, ModalRun,
                         testing::Values(ModalCase{"EndedWithOk", IDD_MODAL_TEST, IDOK, 1},
                                         ModalCase{"EndedWithCancel", IDD_MODAL_TEST, IDCANCEL, 2},
                                         ModalCase{"NoSuchTemplate", 4711, IDOK, -1}),
                         window_test::CaseTitle());

TEST_F(ApplicationTest, RunModalDialogWithoutADialogReturnsCancel) {
    TestApplication application([] { return nullptr; });
    EXPECT_EQ(application.RunModalDialog(nullptr), 2);
}

}  // namespace

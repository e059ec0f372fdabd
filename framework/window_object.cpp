#include "framework/window_object.h"

#include "framework/application.h"
#include "framework/font_query.h"
#include "framework/menu_text.h"
#include "framework/run_error.h"
#include "framework/wide_text.h"

#include <string>

UINT objectQueryMessage = 0;

namespace {

bool IsMainWindow(const WindowObject* window) {
    return theApplication != nullptr && theApplication->mainWindow == window;
}

HWND ControlHandle(const MessageRecord& rec) {
    return reinterpret_cast<HWND>(rec.lParam);
}

int ControlId(HWND control) {
    return static_cast<int>(GetWindowLongPtrW(control, GWLP_ID));
}

}  // namespace

WindowObject::WindowObject(WindowObject* parentObject) : parent(parentObject) {
    if (parent != nullptr) parent->AddChild(this);
    instanceProc = instanceProcPool.Reserve(this);
}

WindowObject::~WindowObject() {
    DestroyNativeWindow();
    ForEachChild([](WindowObject* child) { child->Dispose(); });
    if (parent != nullptr) parent->RemoveChild(this);
    if (theApplication != nullptr) {
        if (theApplication->mainWindow == this) theApplication->mainWindow = nullptr;
        // A deleted window must not stay the target of key navigation.
        if (theApplication->keyboardWindow == this) theApplication->keyboardWindow = nullptr;
    }
    instanceProcPool.Release(instanceProc);
}

void WindowObject::DefaultProcessing(MessageRecord&) {
    RunError(RunErrorCode::AbstractCall);
}

void WindowObject::DefaultCommand(MessageRecord& rec) {
    if (parent != nullptr) {
        parent->OnCommand(rec, LowWord(rec.wParam));
    } else {
        DefaultProcessing(rec);
    }
}

void WindowObject::DefaultChildNotify(MessageRecord& rec) {
    DefaultProcessing(rec);
}

void WindowObject::DefaultNotify(MessageRecord& rec) {
    if (parent == nullptr) return;
    parent->OnChildNotify(rec, ControlId(handle));
}

void WindowObject::HandleMessage(MessageRecord& rec) {
    // A registered number, not a constant: no case of the switch.
    if (rec.message == FontQueryMessage()) {
        AnswerFontQuery(rec);
        return;
    }
    if (rec.message == MenuTextQueryMessage()) {
        AnswerMenuTextQuery(rec);
        return;
    }
    switch (rec.message) {
    case WM_DESTROY: OnWmDestroy(rec); break;
    case WM_ACTIVATE: OnWmActivate(rec); break;
    case WM_CLOSE: OnWmClose(rec); break;
    case WM_QUERYENDSESSION: OnWmQueryEndSession(rec); break;
    case WM_COMMAND: OnWmCommand(rec); break;
    case WM_HSCROLL: OnWmHScroll(rec); break;
    case WM_VSCROLL: OnWmVScroll(rec); break;
    default: DefaultProcessing(rec); break;
    }
}

void WindowObject::OnCommand(MessageRecord& rec, int id) {
    if (id == ExitCommand) {
        OnExitCommand(rec);
    } else {
        DefaultCommand(rec);
    }
}

void WindowObject::OnChildNotify(MessageRecord& rec, int) {
    DefaultChildNotify(rec);
}

void WindowObject::OnNotify(MessageRecord& rec, int) {
    DefaultNotify(rec);
}

int WindowObject::GetId() {
    return -1;
}

const char* WindowObject::ClassName() {
    return "BoundWindow";
}

void WindowObject::FillClassInfo(WNDCLASSW&) {
    RunError(RunErrorCode::AbstractCall);
}

bool WindowObject::EnsureClassRegistered() {
    // A class of this program's registered by RegisterClassW: its windows are Unicode windows.
    const std::wstring name = WideText(ClassName());
    WNDCLASSW classInfo{};
    if (GetClassInfoW(GetModuleHandleW(nullptr), name.c_str(), &classInfo)) return true;
    classInfo = WNDCLASSW{};
    FillClassInfo(classInfo);
    classInfo.lpszClassName = name.c_str();
    return RegisterClassW(&classInfo) != 0;
}

bool WindowObject::Create() {
    RunError(RunErrorCode::AbstractCall);
}

int WindowObject::TransferValue(void*, int) {
    return 0;
}

void WindowObject::OnCreated() {
    if (CreateChildren()) TransferChildren(BufferToControls);
}

void WindowObject::DestroyNativeWindow() {
    if (handle != nullptr) DestroyWindow(handle);
}

bool WindowObject::QueryClose() {
    return FirstChildThat([](WindowObject* child) { return !child->QueryClose(); }) == nullptr;
}

void WindowObject::OnWmActivate(MessageRecord& rec) {
    DefaultProcessing(rec);
    if (!HasFlag(KeyboardHandling) || theApplication == nullptr) return;
    theApplication->keyboardWindow = LowWord(rec.wParam) != WA_INACTIVE ? this : nullptr;
}

void WindowObject::OnWmCommand(MessageRecord& rec) {
    if (rec.lParam == 0) {
        OnCommand(rec, LowWord(rec.wParam));
        return;
    }
    if (WindowObject* control = ObjectFromHandle(ControlHandle(rec))) {
        control->OnNotify(rec, HighWord(rec.wParam));
    } else {
        OnChildNotify(rec, LowWord(rec.wParam));
    }
}

void WindowObject::OnWmHScroll(MessageRecord& rec) {
    if (rec.lParam == 0) {
        DefaultProcessing(rec);
        return;
    }
    if (WindowObject* control = ObjectFromHandle(ControlHandle(rec))) {
        control->OnNotify(rec, LowWord(rec.wParam));
    } else {
        OnChildNotify(rec, ControlId(ControlHandle(rec)));
    }
}

void WindowObject::OnWmVScroll(MessageRecord& rec) {
    OnWmHScroll(rec);
}

void WindowObject::OnWmClose(MessageRecord&) {
    RequestClose();
}

void WindowObject::OnWmDestroy(MessageRecord& rec) {
    if (IsMainWindow(this)) PostQuitMessage(0);
    DefaultProcessing(rec);
}

void WindowObject::OnWmQueryEndSession(MessageRecord& rec) {
    const bool allowed = IsMainWindow(this) ? theApplication->QueryClose() : QueryClose();
    rec.result = allowed ? 1 : 0;
}

void WindowObject::OnExitCommand(MessageRecord& rec) {
    if (IsMainWindow(this)) {
        RequestClose();
    } else {
        DefaultCommand(rec);
    }
}

void WindowObject::AddChild(WindowObject* child) {
    if (child == nullptr) return;
    if (lastChild == nullptr) {
        child->nextSibling = child;
    } else {
        child->nextSibling = lastChild->nextSibling;
        lastChild->nextSibling = child;
    }
    lastChild = child;
}

void WindowObject::RemoveChild(WindowObject* child) {
    if (lastChild == nullptr || child == nullptr) return;
    WindowObject* predecessor = lastChild;
    while (predecessor->nextSibling != child) {
        predecessor = predecessor->nextSibling;
        if (predecessor == lastChild) return;  // once around: not a child
    }
    if (predecessor == child) {
        lastChild = nullptr;
        return;
    }
    if (child == lastChild) lastChild = predecessor;
    predecessor->nextSibling = child->nextSibling;
}

bool WindowObject::CreateChildren() {
    return FirstChildThat([](WindowObject* child) { return !child->Create(); }) == nullptr;
}

void WindowObject::TransferChildren(int direction) {
    if (transferBuffer == nullptr) return;
    auto* cursor = static_cast<unsigned char*>(transferBuffer);
    ForEachChild([&cursor, direction](WindowObject* child) {
        if (child->HasFlag(DataTransfer)) cursor += child->TransferValue(cursor, direction);
    });
}

void WindowObject::Show(int showCommand) {
    if (handle != nullptr) ShowWindow(handle, showCommand);
}

void WindowObject::Enable() {
    if (handle != nullptr) EnableWindow(handle, TRUE);
}

void WindowObject::Disable() {
    if (handle != nullptr) EnableWindow(handle, FALSE);
}

void WindowObject::RequestClose() {
    const bool allowed = IsMainWindow(this) ? theApplication->QueryClose() : QueryClose();
    if (allowed) Dispose();
}

WindowObject* WindowObject::ObjectFromHandle(HWND window) {
    if (window == nullptr) return nullptr;
    const auto procedure = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC));
    if (procedure == nullptr) return nullptr;
    return reinterpret_cast<WindowObject*>(CallWindowProcW(procedure, window, objectQueryMessage, 0, 0));
}

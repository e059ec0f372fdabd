#include "framework/window.h"

#include "framework/accessible_answer.h"
#include "framework/focus_cues.h"
#include "framework/wide_text.h"

#include <cstring>

Window* creatingWindow = nullptr;

namespace {

constexpr std::uint32_t ChildStyle = WS_CHILD | WS_VISIBLE;
constexpr std::uint32_t TopLevelStyle = WS_OVERLAPPEDWINDOW;

std::unique_ptr<char[]> CopyOf(const char* text) {
    if (text == nullptr || text[0] == '\0') return nullptr;
    const std::size_t size = std::strlen(text) + 1;
    auto copy = std::make_unique<char[]>(size);
    std::memcpy(copy.get(), text, size);
    return copy;
}

LONG_PTR AsWindowLong(WNDPROC procedure) {
    return reinterpret_cast<LONG_PTR>(procedure);
}

}  // namespace

LRESULT CALLBACK InitialWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* const created = creatingWindow;
    if (created == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    created->handle = window;
    SetWindowLongPtrW(window, GWLP_WNDPROC, AsWindowLong(created->instanceProc));
    const LRESULT result = created->instanceProc(window, message, wParam, lParam);
    creatingWindow = nullptr;
    return result;
}

Window::Window(WindowObject* parentObject, const char* text)
    : WindowObject(parentObject),
      title(CopyOf(text)),
      style(parentObject != nullptr ? ChildStyle : TopLevelStyle),
      x(CW_USEDEFAULT),
      width(CW_USEDEFAULT),
      savedProc(DefWindowProcW) {}

Window::Window(WindowObject* parentObject, int dialogItemId) : WindowObject(parentObject), id(dialogItemId) {
    SetFlag(DialogItem);
}

Window::~Window() {
    title.reset();
    DestroyNativeWindow();
}

void Window::DefaultProcessing(MessageRecord& rec) {
    rec.result = CallWindowProcW(savedProc, rec.window, rec.message, rec.wParam, rec.lParam);
}

void Window::HandleMessage(MessageRecord& rec) {
    if (IsUiStateMessage(rec.message)) {
        if (KeepFocusShown(rec.wParam)) DefaultProcessing(rec);
        return;
    }
    switch (rec.message) {
    case WM_CREATE: OnWmCreate(rec); break;
    case WM_MOVE: OnWmMove(rec); break;
    case WM_SIZE: OnWmSize(rec); break;
    case WM_PAINT: OnWmPaint(rec); break;
    case WM_SYSCOMMAND: OnWmSysCommand(rec); break;
    case WM_GETOBJECT: OnWmGetObject(rec); break;
    case WM_NEXTDLGCTL: OnWmNextDlgCtl(rec); break;
    default: WindowObject::HandleMessage(rec); break;
    }
}

int Window::GetId() {
    return id;
}

void Window::FillClassInfo(WNDCLASSW& classInfo) {
    classInfo.style = CS_HREDRAW | CS_VREDRAW;
    classInfo.lpfnWndProc = InitialWindowProc;
    classInfo.cbClsExtra = 0;
    classInfo.cbWndExtra = 0;
    classInfo.hInstance = GetModuleHandleW(nullptr);
    classInfo.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    classInfo.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    classInfo.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::intptr_t>(COLOR_WINDOW + 1));
    classInfo.lpszMenuName = nullptr;
    // The class's name is ClassName()'s, set where its wide copy lives (EnsureClassRegistered).
    classInfo.lpszClassName = nullptr;
}

bool Window::Create() {
    // No entry for the window procedure: nothing could be bound.
    if (instanceProc == nullptr) return false;
    const HWND parentHandle = parent != nullptr ? parent->handle : nullptr;
    if (HasFlag(DialogItem)) {
        handle = GetDlgItem(parentHandle, id);
    } else if (EnsureClassRegistered()) {
        creatingWindow = this;
        CreateNativeWindow(parentHandle);
        // Every creation message has been sent by now. A control's class
        // procedure never takes creatingWindow, so it is cleared here, or a
        // later "BoundWindow" made outside Create would be bound to this
        // object, which might by then be deleted.
        creatingWindow = nullptr;
    }
    // A "BoundWindow" is bound by now; a standard control or a dialog item is subclassed here.
    if (handle != nullptr && ObjectFromHandle(handle) == nullptr) {
        savedProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(handle, GWLP_WNDPROC, AsWindowLong(instanceProc)));
        OnCreated();
        UpdateGeometry();
    }
    return handle != nullptr;
}

void Window::OnWmActivate(MessageRecord& rec) {
    WindowObject::OnWmActivate(rec);
    if (!HasFlag(KeyboardHandling)) return;
    if (LowWord(rec.wParam) != WA_INACTIVE) {
        RestoreFocus();
    } else {
        SaveFocus();
    }
}

void Window::CreateNativeWindow(HWND parentHandle) {
    const std::wstring className = WideText(ClassName());
    const std::wstring text = WideText(title.get());
    handle = CreateWindowExW(exStyle, className.c_str(), title != nullptr ? text.c_str() : nullptr, style, x, y, width,
                             height, parentHandle, reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)),
                             GetModuleHandleW(nullptr), nullptr);
}

void Window::SetPlace(int left, int top, int cx, int cy) {
    x = left;
    y = top;
    SetSize(cx, cy);
}

void Window::SetDesignPlace(int left, int top, int cx, int cy) {
    designPlace = RECT{left, top, left + cx, top + cy};
    hasDesignPlace = true;
}

void Window::SetSize(int cx, int cy) {
    width = cx;
    height = cy;
}

void Window::PaintContent(PAINTSTRUCT&) {}

void Window::OnWmCreate(MessageRecord& rec) {
    OnCreated();
    DefaultProcessing(rec);
}

void Window::OnWmPaint(MessageRecord&) {
    PAINTSTRUCT paint{};
    BeginPaint(handle, &paint);
    PaintContent(paint);
    EndPaint(handle, &paint);
}

void Window::OnWmMove(MessageRecord& rec) {
    UpdateGeometry();
    DefaultProcessing(rec);
}

void Window::OnWmSize(MessageRecord& rec) {
    if (rec.wParam == SIZE_RESTORED) {
        RECT bounds{};
        GetWindowRect(handle, &bounds);
        width = bounds.right - bounds.left;
        height = bounds.bottom - bounds.top;
    }
    DefaultProcessing(rec);
}

void Window::OnWmSysCommand(MessageRecord& rec) {
    if (HasFlag(KeyboardHandling)) {
        const WPARAM command = rec.wParam & 0xFFF0;
        if (command == SC_MINIMIZE) SaveFocus();
        if (command == SC_RESTORE) RestoreFocus();
    }
    DefaultProcessing(rec);
}

void Window::OnWmGetObject(MessageRecord& rec) {
    rec.result = accessibility != nullptr ? AnswerAccessibleObject(handle, rec.wParam, rec.lParam, *accessibility) : 0;
    if (rec.result == 0) DefaultProcessing(rec);
}

void Window::OnWmNextDlgCtl(MessageRecord& rec) {
    if (!HasFlag(KeyboardHandling)) {
        DefaultProcessing(rec);
        return;
    }
    // lParam's low word set: wParam is the control; else the next tab stop
    // after the focus, or the one before it when wParam is not 0.
    HWND target = LowWord(static_cast<WPARAM>(rec.lParam)) != 0
                      ? reinterpret_cast<HWND>(rec.wParam)
                      : GetNextDlgTabItem(handle, GetFocus(), rec.wParam != 0 ? TRUE : FALSE);
    if (target != nullptr && IsChild(handle, target)) {
        // A field reached by the keyboard has its text selected, to be typed over.
        if ((SendMessageW(target, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) != 0) SendMessageW(target, EM_SETSEL, 0, -1);
        SetFocus(target);
    }
    rec.result = 0;
}

AccessibleDescription& Window::Accessibility() {
    if (accessibility == nullptr) accessibility = std::make_unique<AccessibleDescription>();
    return *accessibility;
}

void Window::SaveFocus() {
    const HWND focused = GetFocus();
    if (focused != nullptr && IsChild(handle, focused)) focusChild = focused;
}

void Window::RestoreFocus() {
    if (IsIconic(handle)) return;
    if (focusChild != nullptr && IsWindow(focusChild)) {
        SetFocus(focusChild);
        return;
    }
    // Never focused before: the first tab stop, where Tab would go, so that
    // the focus shows from the start.
    if (HWND first = GetNextDlgTabItem(handle, nullptr, FALSE)) SetFocus(first);
}

void Window::UpdateGeometry() {
    if (IsIconic(handle) || IsZoomed(handle)) return;
    RECT bounds{};
    GetWindowRect(handle, &bounds);
    width = bounds.right - bounds.left;
    height = bounds.bottom - bounds.top;
    POINT topLeft{bounds.left, bounds.top};
    if (parent != nullptr && (style & WS_CHILD) != 0) ScreenToClient(parent->handle, &topLeft);
    x = topLeft.x;
    y = topLeft.y;
}

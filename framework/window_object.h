#pragma once

#include "framework/base_object.h"
#include "framework/instance_proc.h"
#include "framework/message_record.h"

#include <windows.h>

#include <cstdint>

// Message number that the system assigned to "BoundObjectPtr": a window
// bound to an object answers it with the object's address. Registered at
// start-up (StartUpFramework), before any window exists.
extern UINT objectQueryMessage;

// Base of every object bound to a native window: the main window, the
// controls and the dialogs. Each object owns its children, which form a
// ring in construction order, and its own window procedure entry. The
// native window is made after the object tree (Create), parent first.
//
// DefaultProcessing, FillClassInfo and Create stop the program (run-time
// error 211) unless a derived type supplies them. A type that supplies
// DefaultProcessing destroys its native window in its own destructor
// (DestroyNativeWindow()), since the messages sent while the window goes
// need that type's default processing.
class WindowObject : public BaseObject {
public:
    enum Flags : std::uint32_t {
        KeyboardHandling = 1, // dialog-style key navigation and focus saving while active
        DialogItem = 2,       // Create binds the parent dialog's control with this id
        DataTransfer = 4,     // takes part in TransferChildren
    };

    // The command id that closes the program (a menu's or accelerator's "Exit").
    static constexpr int ExitCommand = 65300;

    // The directions of TransferValue and TransferChildren.
    enum TransferDirection : int {
        ControlsToBuffer = 1,
        BufferToControls = 2,
    };

    // Joins parent's children (when given) and reserves the window procedure entry.
    explicit WindowObject(WindowObject* parentObject);
    WindowObject(const WindowObject&) = delete;
    WindowObject& operator=(const WindowObject&) = delete;

    // Destroys the native window, deletes the children first to last, leaves
    // the parent's ring and gives the entry back.
    ~WindowObject() override;

    // Called for every message that no handler consumes.
    virtual void DefaultProcessing(MessageRecord& rec);
    // Called for a command that this window does not handle: passed to the parent.
    virtual void DefaultCommand(MessageRecord& rec);
    // Called for a child notification that no derived type handles.
    virtual void DefaultChildNotify(MessageRecord& rec);
    // Called for a notification that the control's own object does not handle: passed to the parent by id.
    virtual void DefaultNotify(MessageRecord& rec);
    // Called for every message but the object query; routes it to a handler.
    virtual void HandleMessage(MessageRecord& rec);
    // Called when a command without a sending control (menu, accelerator) arrives.
    virtual void OnCommand(MessageRecord& rec, int id);
    // Called when a child control notifies this window; childId identifies the child.
    virtual void OnChildNotify(MessageRecord& rec, int childId);
    // Called when this control's own notification (code) reaches its object.
    virtual void OnNotify(MessageRecord& rec, int code);
    virtual int GetId();
    virtual const char* ClassName();
    virtual void FillClassInfo(WNDCLASSW& classInfo);
    virtual bool EnsureClassRegistered();
    virtual bool Create();
    // Copies this control's value between cursor and the control in
    // `direction` (a TransferDirection; any other copies nothing); returns the bytes used.
    virtual int TransferValue(void* cursor, int direction);
    // Called once the native window exists and is bound: creates the children.
    virtual void OnCreated();
    virtual void DestroyNativeWindow();
    // Called when the window is to close; true when every child agrees.
    virtual bool QueryClose();
    // Called when the window is activated or deactivated.
    virtual void OnWmActivate(MessageRecord& rec);
    // Called when a command or a control notification arrives.
    virtual void OnWmCommand(MessageRecord& rec);
    // Called when a horizontal scroll bar or control reports.
    virtual void OnWmHScroll(MessageRecord& rec);
    // Called when a vertical scroll bar or control reports.
    virtual void OnWmVScroll(MessageRecord& rec);
    // Called when the user or the system asks the window to close.
    virtual void OnWmClose(MessageRecord& rec);
    // Called when the native window is being destroyed.
    virtual void OnWmDestroy(MessageRecord& rec);
    // Called when the session is about to end; answers whether it may.
    virtual void OnWmQueryEndSession(MessageRecord& rec);
    // Called for ExitCommand; the main window closes.
    virtual void OnExitCommand(MessageRecord& rec);

    void AddChild(WindowObject* child);
    void RemoveChild(WindowObject* child);

    // Calls action(child) for each child, first to last; the action may
    // unlink (or delete) the child it is given.
    template <typename Action>
    void ForEachChild(Action action);

    // The first child, in order, for which test(child) is true, or null.
    template <typename Test>
    WindowObject* FirstChildThat(Test test);

    // Create on each child in order; false at the first that fails.
    bool CreateChildren();
    // Runs TransferValue on the DataTransfer children over transferBuffer in
    // `direction` (a TransferDirection); nothing without a buffer.
    void TransferChildren(int direction);

    void Show(int showCommand);
    void Enable();
    void Disable();

    // Asks the close query (the application's for the main window) and,
    // when it allows, deletes this object. The object may be gone on return.
    void RequestClose();

    void SetFlag(std::uint32_t bits) { flags |= bits; }
    bool HasFlag(std::uint32_t bits) const { return (flags & bits) == bits; }
    void EnableKeyboardHandling() { SetFlag(KeyboardHandling); }
    void EnableDataTransfer() { SetFlag(DataTransfer); }

    // The object bound to a native window, null for a window bound to none.
    static WindowObject* ObjectFromHandle(HWND window);

    WindowObject* parent{};
    WindowObject* lastChild{};
    WindowObject* nextSibling{};
    InstanceProc instanceProc{};
    HWND handle{};  // 0 until the native window exists, and again after its last message (WM_NCDESTROY)
    std::uint32_t flags{};
    void* transferBuffer{};
};

template <typename Action>
void WindowObject::ForEachChild(Action action) {
    if (lastChild == nullptr) return;
    WindowObject* const last = lastChild;
    WindowObject* child = last->nextSibling;
    while (child != last) {
        WindowObject* const next = child->nextSibling;
        action(child);
        child = next;
    }
    action(last);
}

template <typename Test>
WindowObject* WindowObject::FirstChildThat(Test test) {
    if (lastChild == nullptr) return nullptr;
    WindowObject* child = lastChild->nextSibling;
    for (;;) {
        if (test(child)) return child;
        if (child == lastChild) return nullptr;
        child = child->nextSibling;
    }
}

#pragma once

#include "framework/accessible_description.h"
#include "framework/message_record.h"
#include "framework/window_object.h"

#include <windows.h>

#include <cstdint>
#include <memory>

// A window object with creation attributes: either a window made by
// CreateWindowExW (class "BoundWindow" or a standard control class), or a
// control of a dialog template, found by its id and bound on Create. Each is
// a Unicode window: its texts, UTF-8 in the calls, reach it through the wide
// API.
class Window : public WindowObject {
public:
    // A window made in code: style WS_CHILD | WS_VISIBLE with a parent,
    // WS_OVERLAPPEDWINDOW without; default position and width.
    Window(WindowObject* parentObject, const char* text);
    // The control with this id in the parent dialog's template.
    Window(WindowObject* parentObject, int dialogItemId);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Releases the title, then destroys the native window while this type's
    // default processing still serves its last messages.
    ~Window() override;

    // Called for every message that no handler consumes: the saved procedure.
    void DefaultProcessing(MessageRecord& rec) override;
    // Called for every message but the object query; routes it to a handler.
    void HandleMessage(MessageRecord& rec) override;
    int GetId() override;
    void FillClassInfo(WNDCLASSW& classInfo) override;
    bool Create() override;
    // Called when the window is activated or deactivated: also restores or saves the focus.
    void OnWmActivate(MessageRecord& rec) override;

    // Reads position and size from the native window; x and y in the
    // parent's client coordinates for child windows. Nothing while the
    // window is minimized or maximized.
    void UpdateGeometry();

    // The creation attributes, which Create hands to the native window: set
    // them before it. Position and size follow the native window after it;
    // a later setter changes the attributes only.
    void SetStyle(std::uint32_t bits) { style = bits; }
    void SetExStyle(std::uint32_t bits) { exStyle = bits; }
    // Position, in the parent's client coordinates for a child, and size.
    void SetPlace(int left, int top, int cx, int cy);
    void SetSize(int cx, int cy);
    void SetId(int controlId) { id = controlId; }
    // The place in the parent's client area in the 96-DPI design, which
    // ScaledLayout puts at the window's DPI (a control made in code with a size).
    void SetDesignPlace(int left, int top, int cx, int cy);
    bool HasDesignPlace() const { return hasDesignPlace; }
    // Left, top, right and bottom of the design place.
    RECT DesignPlace() const { return designPlace; }

    // The text the native window is made with (UTF-8); null for none.
    const char* Title() const { return title.get(); }
    std::uint32_t Style() const { return style; }
    std::uint32_t ExStyle() const { return exStyle; }
    int Left() const { return x; }
    int Top() const { return y; }
    int Width() const { return width; }
    int Height() const { return height; }
    // The procedure that default processing calls: DefWindowProcW for a
    // window of the class "BoundWindow", the replaced one for a control.
    WNDPROC SavedProcedure() const { return savedProc; }
    // The descendant that had the focus when it was last saved, or null.
    HWND FocusChild() const { return focusChild; }

    // What a screen reader announces for this window beyond its standard
    // accessible object (framework/described_accessible.h), made on first
    // use; a window with one answers WM_GETOBJECT itself. Every control has
    // one, so that its role is its class's under Wine too.
    AccessibleDescription& Accessibility();

protected:
    virtual void CreateNativeWindow(HWND parentHandle);
    // Called while the window is painted, between BeginPaint and EndPaint.
    virtual void PaintContent(PAINTSTRUCT& paint);
    // Called when the native window is created, before CreateWindowExW returns.
    virtual void OnWmCreate(MessageRecord& rec);
    // Called when the window needs painting.
    virtual void OnWmPaint(MessageRecord& rec);
    // Called when the window has moved.
    virtual void OnWmMove(MessageRecord& rec);
    // Called when the window has been resized, minimized or maximized.
    virtual void OnWmSize(MessageRecord& rec);
    // Called when a system menu command (minimize, restore, ...) is chosen.
    virtual void OnWmSysCommand(MessageRecord& rec);
    // Called when a screen reader asks for the window's accessible object.
    virtual void OnWmGetObject(MessageRecord& rec);
    // Called when a window with key navigation is asked to move the focus,
    // as a dialog is: a label's mnemonic moves it to the label's field.
    virtual void OnWmNextDlgCtl(MessageRecord& rec);

private:
    // Remembers the descendant that has the focus.
    void SaveFocus();
    // Gives the focus back to the remembered descendant, if it still exists,
    // else to the first tab stop.
    void RestoreFocus();

    std::unique_ptr<char[]> title;
    std::uint32_t style{};
    std::uint32_t exStyle{};
    int x{};
    int y{};
    int width{};
    int height{};
    int id{};
    bool hasDesignPlace{};
    RECT designPlace{};
    WNDPROC savedProc{};
    HWND focusChild{};
    std::unique_ptr<AccessibleDescription> accessibility;
};

// The Window whose native window is being created, or null.
extern Window* creatingWindow;

// Window procedure of the class "BoundWindow": binds the window being
// created to creatingWindow at its first message; without one, the
// default window procedure answers.
LRESULT CALLBACK InitialWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

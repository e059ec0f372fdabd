#pragma once

#include "framework/accessible_description.h"

#include <windows.h>
#include <oleacc.h>

// (Its users answer WM_GETOBJECT through framework/accessible_answer.h; this
// header and its COM interfaces stay in the files that implement them.)
//
// The accessible object (Microsoft Active Accessibility) that a window of
// the tool gives a screen reader: the system's standard object for the
// window, with the name, role, description and value of its
// AccessibleDescription laid over it.
//
// The trick: a screen reader (and UI Automation, through its MSAA proxy)
// asks a window for its object by sending it WM_GETOBJECT with OBJID_CLIENT;
// a window that leaves the message to its default procedure gets the
// system's standard object, which names a control by its window text (an
// edit by the label before it) and, under Wine 8, calls every control but
// an edit "client". Windows' own way to change a name, the dynamic
// annotation of IAccPropServices::SetHwndPropStr, is a stub in Wine 8
// (E_NOTIMPL), so the tool answers WM_GETOBJECT itself: it makes the
// standard object (CreateStdAccessibleObject), wraps it in this object,
// which answers the described properties of the window itself (CHILDID_SELF)
// and hands every other call to the standard one, and returns the wrapper
// marshalled by LresultFromObject, which needs a COM apartment on the
// window's thread (made on the first answer). Windows and Wine then give
// the same names and roles to any process that asks, the tests' driver
// among them. The type information is IAccessible's (the standard
// object's, else oleacc's type library), so that a late-bound caller
// (IDispatch::Invoke) reaches this object's answers too.
class DescribedAccessible : public IAccessible, public IOleWindow {
public:
    // Takes over one reference of `standard`, the window's standard client object.
    DescribedAccessible(HWND window, IAccessible* standard, AccessibleDescription description);
    DescribedAccessible(const DescribedAccessible&) = delete;
    DescribedAccessible& operator=(const DescribedAccessible&) = delete;
    virtual ~DescribedAccessible();

    // IUnknown: the object is IAccessible, IDispatch and IOleWindow.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IDispatch, through IAccessible's type information.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID id, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID id, LCID locale, WORD flags, DISPPARAMS* parameters,
                                     VARIANT* result, EXCEPINFO* exception, UINT* wrongArgument) override;

    // IAccessible.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override;
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override;
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override;
    HRESULT STDMETHODCALLTYPE accHitTest(long left, long top, VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override;
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;

    // IOleWindow: the window, for WindowFromAccessibleObject.
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override;
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL enter) override;

protected:
    // A VARIANT that names the object itself.
    static bool IsSelf(const VARIANT& child);
    // `text` as a new BSTR in `out`: S_OK, or S_FALSE and null for an empty text.
    static HRESULT AnswerText(const std::wstring& text, BSTR* out);

    HWND window;
    IAccessible* standard;
    AccessibleDescription description;

private:
    // IAccessible's type information, found once.
    ITypeInfo* TypeInformation();

    LONG references{1};
    ITypeInfo* typeInformation{};
};

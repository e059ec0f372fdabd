/*
 * Answers a screen reader's WM_GETOBJECT with an object that wraps the system's standard
 * accessible object. Name, description, value, role and state of the window itself are taken from
 * its AccessibleDescription where that has something to say; other questions, and those about
 * children, go to the standard object. AnswerAccessibleObject makes the wrapper, hands it to
 * oleacc and drops its own reference, after which reference counting decides the object's life.
 */
#include "framework/described_accessible.h"

#include "framework/wide_text.h"

#include "framework/accessible_answer.h"
#include "framework/standard_role.h"
#include "framework/status_bar_accessible.h"

#include <commctrl.h>

#include <utility>

namespace {

// oleacc's type library (LIBID_Accessibility). The interfaces' ids come
// from __uuidof: the x86-64 libuuid and liboleacc both define IID_IAccessible.
constexpr GUID AccessibilityLibrary = {0x1ea4dbf0, 0x3c3b, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

// LresultFromObject marshals through COM: the window thread needs an
// apartment, made once and kept for the program's life.
bool ComReady() {
    // A function-local static, so only the first call initialises COM, on the thread that makes
    // it; later calls reuse the stored result.
    static const HRESULT started = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // RPC_E_CHANGED_MODE: the thread has an apartment of another kind already.
    return SUCCEEDED(started) || started == RPC_E_CHANGED_MODE;
}

// If the class name cannot be read, the zeroed buffer stays empty and the window counts as no
// status bar.
bool IsStatusBar(HWND window) {
    char className[32]{};
    GetClassNameA(window, className, static_cast<int>(sizeof className));
    return lstrcmpiA(className, STATUSCLASSNAMEA) == 0;
}

std::wstring WindowText(HWND window) {
    const int length = GetWindowTextLengthW(window);
    if (length <= 0) return {};
    // The extra place is for the terminator that GetWindowTextW writes. The reported length may
    // exceed the real one, so the string is cut to the count actually copied.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}

}  // namespace

DescribedAccessible::DescribedAccessible(HWND describedWindow, IAccessible* standardObject,
                                         AccessibleDescription describedAs)
    : window(describedWindow), standard(standardObject), description(std::move(describedAs)) {}

// The wrapper owns one reference to the standard object and releases it here. The type information
// is fetched on demand, so it may still be null.
DescribedAccessible::~DescribedAccessible() {
    if (typeInformation != nullptr) typeInformation->Release();
    standard->Release();
}

HRESULT DescribedAccessible::QueryInterface(REFIID id, void** object) {
    if (object == nullptr) return E_POINTER;
    // IUnknown has to give the same pointer on each query, since COM clients compare it to tell
    // objects apart. The casts matter as well: the IAccessible and IOleWindow parts have different
    // addresses within the object.
    if (IsEqualIID(id, __uuidof(IUnknown)) || IsEqualIID(id, __uuidof(IDispatch)) ||
        IsEqualIID(id, __uuidof(IAccessible))) {
        *object = static_cast<IAccessible*>(this);
    } else if (IsEqualIID(id, __uuidof(IOleWindow))) {
        *object = static_cast<IOleWindow*>(this);
    } else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG DescribedAccessible::AddRef() {
    return static_cast<ULONG>(InterlockedIncrement(&references));
}

ULONG DescribedAccessible::Release() {
    // The count is kept in a local because the members are gone once the object has deleted
    // itself.
    const LONG left = InterlockedDecrement(&references);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

// Fetched once and cached. The returned pointer is borrowed: a caller that hands it out must add a
// reference, as GetTypeInfo does. A failed search is not remembered, so the next call tries again.
ITypeInfo* DescribedAccessible::TypeInformation() {
    if (typeInformation != nullptr) return typeInformation;
    if (SUCCEEDED(standard->GetTypeInfo(0, LOCALE_USER_DEFAULT, &typeInformation)) && typeInformation != nullptr) {
        return typeInformation;
    }
    // Wine's standard objects give none: oleacc's type library has it.
    typeInformation = nullptr;
    ITypeLib* library = nullptr;
    if (SUCCEEDED(LoadRegTypeLib(AccessibilityLibrary, 1, 1, LOCALE_NEUTRAL, &library)) && library != nullptr) {
        if (FAILED(library->GetTypeInfoOfGuid(__uuidof(IAccessible), &typeInformation))) typeInformation = nullptr;
        // The type information holds its own reference to its library, so this one can go.
        library->Release();
    }
    return typeInformation;
}

HRESULT DescribedAccessible::GetTypeInfoCount(UINT* count) {
    if (count == nullptr) return E_POINTER;
    *count = TypeInformation() != nullptr ? 1 : 0;
    return S_OK;
}

HRESULT DescribedAccessible::GetTypeInfo(UINT index, LCID, ITypeInfo** info) {
    if (info == nullptr) return E_POINTER;
    *info = nullptr;
    // One interface is described, so 0 is the only valid index.
    if (index != 0) return DISP_E_BADINDEX;
    ITypeInfo* const known = TypeInformation();
    if (known == nullptr) return E_NOTIMPL;
    // This reference belongs to the caller; the cached one remains for the destructor to release.
    known->AddRef();
    *info = known;
    return S_OK;
}

HRESULT DescribedAccessible::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
    ITypeInfo* const known = TypeInformation();
    return known != nullptr ? known->GetIDsOfNames(names, count, ids) : E_NOTIMPL;
}

HRESULT DescribedAccessible::Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* parameters,
                                    VARIANT* result, EXCEPINFO* exception, UINT* wrongArgument) {
    ITypeInfo* const known = TypeInformation();
    if (known == nullptr) return E_NOTIMPL;
    // The call comes back through this object's own IAccessible methods, so late-bound clients get
    // the same name, role and value as direct ones.
    return known->Invoke(static_cast<IAccessible*>(this), member, flags, parameters, result, exception,
                         wrongArgument);
}

HRESULT DescribedAccessible::get_accParent(IDispatch** parent) {
    return standard->get_accParent(parent);
}

HRESULT DescribedAccessible::get_accChildCount(long* count) {
    return standard->get_accChildCount(count);
}

HRESULT DescribedAccessible::get_accChild(VARIANT child, IDispatch** object) {
    return standard->get_accChild(child, object);
}

HRESULT DescribedAccessible::get_accName(VARIANT child, BSTR* name) {
    if (name == nullptr) return E_POINTER;
    // An empty name in the description means the standard object's name stands. A child's name is
    // also left to it here.
    if (IsSelf(child) && !description.name.empty()) return AnswerText(WideText(description.name), name);
    return standard->get_accName(child, name);
}

HRESULT DescribedAccessible::get_accValue(VARIANT child, BSTR* value) {
    if (value == nullptr) return E_POINTER;
    // Read from the window at each request, so the value follows the text without any notice to
    // this object.
    if (IsSelf(child) && description.textIsValue) return AnswerText(WindowText(window), value);
    return standard->get_accValue(child, value);
}

HRESULT DescribedAccessible::get_accDescription(VARIANT child, BSTR* text) {
    if (text == nullptr) return E_POINTER;
    if (IsSelf(child) && !description.description.empty()) return AnswerText(WideText(description.description), text);
    return standard->get_accDescription(child, text);
}

HRESULT DescribedAccessible::get_accRole(VARIANT child, VARIANT* role) {
    if (role == nullptr) return E_POINTER;
    if (IsSelf(child)) {
        // The described role comes first, then the one for the window's class. If both are 0, the
        // standard object answers below.
        const long known = description.role != 0 ? description.role : StandardRoleOf(window);
        if (known != 0) {
            role->vt = VT_I4;
            role->lVal = known;
            return S_OK;
        }
    }
    return standard->get_accRole(child, role);
}

HRESULT DescribedAccessible::get_accState(VARIANT child, VARIANT* state) {
    if (state == nullptr) return E_POINTER;
    // Asked first so that its other flags survive: focusable (0x100000) with read-only (0x40)
    // added gives 0x100040.
    const HRESULT answered = standard->get_accState(child, state);
    if (!IsSelf(child) || !description.textIsValue) return answered;
    // A value field: what its text says cannot be typed over.
    if (FAILED(answered) || state->vt != VT_I4) {
        // Without a usable integer state the flags start from 0, and the field is still reported
        // as read-only with S_OK.
        state->vt = VT_I4;
        state->lVal = 0;
    }
    state->lVal |= STATE_SYSTEM_READONLY;
    return S_OK;
}

HRESULT DescribedAccessible::get_accHelp(VARIANT child, BSTR* help) {
    return standard->get_accHelp(child, help);
}

HRESULT DescribedAccessible::get_accHelpTopic(BSTR* file, VARIANT child, long* topic) {
    return standard->get_accHelpTopic(file, child, topic);
}

HRESULT DescribedAccessible::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) {
    return standard->get_accKeyboardShortcut(child, shortcut);
}

HRESULT DescribedAccessible::get_accFocus(VARIANT* child) {
    return standard->get_accFocus(child);
}

HRESULT DescribedAccessible::get_accSelection(VARIANT* children) {
    return standard->get_accSelection(children);
}

HRESULT DescribedAccessible::get_accDefaultAction(VARIANT child, BSTR* action) {
    return standard->get_accDefaultAction(child, action);
}

HRESULT DescribedAccessible::accSelect(long flags, VARIANT child) {
    return standard->accSelect(flags, child);
}

HRESULT DescribedAccessible::accLocation(long* left, long* top, long* width, long* height, VARIANT child) {
    return standard->accLocation(left, top, width, height, child);
}

HRESULT DescribedAccessible::accNavigate(long direction, VARIANT start, VARIANT* end) {
    return standard->accNavigate(direction, start, end);
}

HRESULT DescribedAccessible::accHitTest(long left, long top, VARIANT* child) {
    return standard->accHitTest(left, top, child);
}

HRESULT DescribedAccessible::accDoDefaultAction(VARIANT child) {
    return standard->accDoDefaultAction(child);
}

HRESULT DescribedAccessible::put_accName(VARIANT child, BSTR name) {
    return standard->put_accName(child, name);
}

HRESULT DescribedAccessible::put_accValue(VARIANT child, BSTR value) {
    return standard->put_accValue(child, value);
}

HRESULT DescribedAccessible::GetWindow(HWND* answer) {
    if (answer == nullptr) return E_POINTER;
    *answer = window;
    return S_OK;
}

HRESULT DescribedAccessible::ContextSensitiveHelp(BOOL) {
    return E_NOTIMPL;
}

// CHILDID_SELF is 0, and an empty variant is taken to mean the same. Child 2, for example, is not
// the window itself, so its questions go on to the standard object.
bool DescribedAccessible::IsSelf(const VARIANT& child) {
    return (child.vt == VT_I4 && child.lVal == CHILDID_SELF) || child.vt == VT_EMPTY;
}

// Empty text gives a null string and S_FALSE, the accessibility convention for having nothing to
// report. Otherwise the caller receives a new BSTR and must free it.
HRESULT DescribedAccessible::AnswerText(const std::wstring& text, BSTR* out) {
    if (text.empty()) {
        *out = nullptr;
        return S_FALSE;
    }
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

// Both 0xFFFFFFFC and 0xFFFFFFFFFFFFFFFC are cut to -4, which is OBJID_CLIENT. The id is tested
// before ComReady, so requests for other objects do not start COM.
LRESULT AnswerAccessibleObject(HWND window, WPARAM wParam, LPARAM lParam, const AccessibleDescription& description) {
    // The object id is a DWORD, sign-extended or not in a 64-bit lParam.
    if (static_cast<LONG>(static_cast<DWORD>(lParam)) != OBJID_CLIENT || !ComReady()) return 0;
    IAccessible* standard = nullptr;
    const HRESULT made =
        CreateStdAccessibleObject(window, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&standard));
    if (FAILED(made) || standard == nullptr) return 0;
    // The new object takes over the reference in `standard`, which is why it is not released in
    // this function.
    DescribedAccessible* const object = IsStatusBar(window) ? new StatusBarAccessible(window, standard, description)
                                                            : new DescribedAccessible(window, standard, description);
    const LRESULT answer = LresultFromObject(__uuidof(IAccessible), wParam, static_cast<IAccessible*>(object));
    // Drops this function's reference after oleacc has taken what it needs. If LresultFromObject
    // failed, this lets the object go.
    object->Release();
    // LresultFromObject reports failure as a negative error code, which must not reach the client
    // as an answer.
    return answer > 0 ? answer : 0;
}

void AnnounceNameChange(HWND window, long child) {
    // This only signals the change. A client then asks for the name itself, so the new name must
    // be in place before the call.
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, window, OBJID_CLIENT, child);
}

#include "framework/status_bar_accessible.h"

#include "framework/wide_text.h"

#include <commctrl.h>

#include <utility>

namespace {

VARIANT ChildVariant(long child) {
    VARIANT variant;
    VariantInit(&variant);
    variant.vt = VT_I4;
    variant.lVal = child;
    return variant;
}

}  // namespace

StatusBarAccessible::StatusBarAccessible(HWND bar, IAccessible* standardObject, AccessibleDescription describedAs)
    : DescribedAccessible(bar, standardObject, std::move(describedAs)) {}

long StatusBarAccessible::PartCount() const {
    return static_cast<long>(SendMessageW(window, SB_GETPARTS, 0, 0));
}

long StatusBarAccessible::PartOf(const VARIANT& child) const {
    if (child.vt != VT_I4 || child.lVal < 1 || child.lVal > PartCount()) return -1;
    return child.lVal - 1;
}

std::wstring StatusBarAccessible::PartText(long part) const {
    const auto length = LOWORD(SendMessageW(window, SB_GETTEXTLENGTHW, static_cast<WPARAM>(part), 0));
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(window, SB_GETTEXTW, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

bool StatusBarAccessible::PartRectangle(long part, RECT& rectangle) const {
    if (SendMessageW(window, SB_GETRECT, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(&rectangle)) == 0) {
        return false;
    }
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&rectangle), 2);
    return true;
}

HRESULT StatusBarAccessible::get_accChildCount(long* count) {
    if (count == nullptr) return E_POINTER;
    *count = PartCount();
    return S_OK;
}

HRESULT StatusBarAccessible::get_accChild(VARIANT child, IDispatch** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    // A part is a simple element of this object, no object of its own.
    return PartOf(child) >= 0 ? S_FALSE : E_INVALIDARG;
}

HRESULT StatusBarAccessible::get_accName(VARIANT child, BSTR* name) {
    if (name == nullptr) return E_POINTER;
    const long part = PartOf(child);
    return part >= 0 ? AnswerText(PartText(part), name) : DescribedAccessible::get_accName(child, name);
}

HRESULT StatusBarAccessible::get_accValue(VARIANT child, BSTR* value) {
    if (value == nullptr) return E_POINTER;
    if (PartOf(child) < 0) return DescribedAccessible::get_accValue(child, value);
    *value = nullptr;
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT StatusBarAccessible::get_accDescription(VARIANT child, BSTR* text) {
    if (text == nullptr) return E_POINTER;
    const long part = PartOf(child);
    if (part < 0) return DescribedAccessible::get_accDescription(child, text);
    const auto index = static_cast<std::size_t>(part);
    return AnswerText(index < description.partDescriptions.size() ? WideText(description.partDescriptions[index])
                                                                  : std::wstring(),
                      text);
}

HRESULT StatusBarAccessible::get_accRole(VARIANT child, VARIANT* role) {
    if (role == nullptr) return E_POINTER;
    if (PartOf(child) < 0) return DescribedAccessible::get_accRole(child, role);
    role->vt = VT_I4;
    role->lVal = ROLE_SYSTEM_STATICTEXT;
    return S_OK;
}

HRESULT StatusBarAccessible::get_accState(VARIANT child, VARIANT* state) {
    if (state == nullptr) return E_POINTER;
    if (PartOf(child) < 0) return DescribedAccessible::get_accState(child, state);
    state->vt = VT_I4;
    state->lVal = STATE_SYSTEM_READONLY;
    return S_OK;
}

HRESULT StatusBarAccessible::accLocation(long* left, long* top, long* width, long* height, VARIANT child) {
    const long part = PartOf(child);
    if (part < 0) return DescribedAccessible::accLocation(left, top, width, height, child);
    if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) return E_POINTER;
    RECT rectangle{};
    if (!PartRectangle(part, rectangle)) return E_FAIL;
    *left = rectangle.left;
    *top = rectangle.top;
    *width = rectangle.right - rectangle.left;
    *height = rectangle.bottom - rectangle.top;
    return S_OK;
}

HRESULT StatusBarAccessible::accNavigate(long direction, VARIANT start, VARIANT* end) {
    if (end == nullptr) return E_POINTER;
    const long count = PartCount();
    const long part = PartOf(start);
    long found = 0;  // the child reached, 1 on; 0 for none
    if (IsSelf(start)) {
        if (direction == NAVDIR_FIRSTCHILD) found = count > 0 ? 1 : 0;
        else if (direction == NAVDIR_LASTCHILD) found = count;
        else return DescribedAccessible::accNavigate(direction, start, end);
    } else if (part < 0) {
        return E_INVALIDARG;
    } else if (direction == NAVDIR_NEXT || direction == NAVDIR_RIGHT) {
        found = part + 2 <= count ? part + 2 : 0;
    } else if (direction == NAVDIR_PREVIOUS || direction == NAVDIR_LEFT) {
        found = part;
    }
    if (found == 0) {
        VariantInit(end);
        return S_FALSE;
    }
    *end = ChildVariant(found);
    return S_OK;
}

HRESULT StatusBarAccessible::accHitTest(long left, long top, VARIANT* child) {
    if (child == nullptr) return E_POINTER;
    const POINT point{left, top};
    for (long part = 0; part < PartCount(); ++part) {
        RECT rectangle{};
        if (PartRectangle(part, rectangle) && PtInRect(&rectangle, point)) {
            *child = ChildVariant(part + 1);
            return S_OK;
        }
    }
    return DescribedAccessible::accHitTest(left, top, child);
}

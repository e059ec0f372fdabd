#pragma once

#include "framework/described_accessible.h"

// A status bar's accessible object: its parts are its children (1 to the
// number of parts), each a static text named by the part's text, as
// Windows' own object gives them, and described by what it is
// (AccessibleDescription::partDescriptions), which Wine's object does not
// know. Everything else is the standard object's.
class StatusBarAccessible : public DescribedAccessible {
public:
    StatusBarAccessible(HWND bar, IAccessible* standard, AccessibleDescription description);

    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override;
    HRESULT STDMETHODCALLTYPE accHitTest(long left, long top, VARIANT* child) override;

private:
    long PartCount() const;
    // The part (0 on) that `child` names, or -1 when it names none.
    long PartOf(const VARIANT& child) const;
    std::wstring PartText(long part) const;
    // The part's rectangle on the screen.
    bool PartRectangle(long part, RECT& rectangle) const;
};

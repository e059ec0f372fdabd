#include "tests/e2e/driver/accessible_reading.h"

#include "tests/e2e/driver/utf8_text.h"
#include "tests/e2e/driver/window_lookup.h"

#include <oleacc.h>

#include <cstdio>
#include <vector>

namespace {

// The client object of a window, released when it goes.
class ClientObject {
public:
    explicit ClientObject(HWND window) {
        if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                              reinterpret_cast<void**>(&object)))) {
            object = nullptr;
        }
    }
    ~ClientObject() {
        if (object != nullptr) object->Release();
    }
    ClientObject(const ClientObject&) = delete;
    ClientObject& operator=(const ClientObject&) = delete;

    IAccessible* operator->() const { return object; }
    explicit operator bool() const { return object != nullptr; }

private:
    IAccessible* object{};
};

VARIANT Child(long child) {
    VARIANT variant;
    VariantInit(&variant);
    variant.vt = VT_I4;
    variant.lVal = child;
    return variant;
}

// A text property: empty when the object gives none.
template <typename Getter>
std::string TextOf(Getter get) {
    BSTR text = nullptr;
    if (FAILED(get(&text)) || text == nullptr) return {};
    std::string utf8 = Utf8(std::wstring_view(text, SysStringLen(text)));
    SysFreeString(text);
    return utf8;
}

}  // namespace

bool StartAccessibleReading() {
    static const HRESULT started = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    return SUCCEEDED(started) || started == RPC_E_CHANGED_MODE;
}

bool AccessibleFacts(HWND control, long child, std::string& facts) {
    if (!StartAccessibleReading()) return false;
    ClientObject object(control);
    if (!object) return false;
    const VARIANT which = Child(child);
    VARIANT role;
    VariantInit(&role);
    if (FAILED(object->get_accRole(which, &role)) || role.vt != VT_I4) return false;
    VARIANT state;
    VariantInit(&state);
    const bool stated = SUCCEEDED(object->get_accState(which, &state)) && state.vt == VT_I4;
    char stateText[16];
    std::snprintf(stateText, sizeof stateText, "0x%08lX", stated ? static_cast<unsigned long>(state.lVal) : 0ul);
    facts = std::to_string(role.lVal) + "|" + TextOf([&](BSTR* text) { return object->get_accName(which, text); }) +
            "|" + TextOf([&](BSTR* text) { return object->get_accValue(which, text); }) + "|" +
            TextOf([&](BSTR* text) { return object->get_accDescription(which, text); }) + "|" + stateText;
    return true;
}

long AccessibleChildCount(HWND control) {
    if (!StartAccessibleReading()) return -1;
    ClientObject object(control);
    long count = 0;
    if (!object || FAILED(object->get_accChildCount(&count))) return -1;
    return count;
}

std::string DescendantTexts(HWND window) {
    std::string listed;
    for (const NamedControl& each : NamedDescendants(window)) {
        if (!listed.empty()) listed += '|';
        listed += each.name + " " + WindowText(each.control);
    }
    return listed;
}

std::string AccessibleDescendants(HWND window) {
    std::string listed;
    for (const auto& [control, name] : NamedDescendants(window)) {
        if (!IsWindowVisible(control)) continue;
        std::string facts;
        std::string role = "none";
        std::string accessibleName;
        if (AccessibleFacts(control, 0, facts)) {
            const std::size_t bar = facts.find('|');
            role = facts.substr(0, bar);
            accessibleName = facts.substr(bar + 1, facts.find('|', bar + 1) - bar - 1);
        }
        if (!listed.empty()) listed += '|';
        listed += name + " " + role + " " + accessibleName;
    }
    return listed;
}

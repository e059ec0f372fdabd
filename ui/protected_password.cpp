#include "ui/protected_password.h"

#include "ui/wide_text.h"

#include <windows.h>
#include <dpapi.h>

#include <climits>

namespace {

// Told apart from other protected data of the user.
constexpr const wchar_t* Description = L"VQ8 config history server password";

void Wipe(std::wstring& text) {
    if (!text.empty()) SecureZeroMemory(text.data(), text.size() * sizeof(wchar_t));
    text.clear();
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ProtectPassword(const std::string& password) {
    std::optional<std::wstring> wide = Utf16FromUtf8(password);
    if (!wide || wide->size() > INT_MAX / sizeof(wchar_t)) return std::nullopt;
    DATA_BLOB plain{static_cast<DWORD>(wide->size() * sizeof(wchar_t)), reinterpret_cast<BYTE*>(wide->data())};
    DATA_BLOB kept{};
    const BOOL done =
        CryptProtectData(&plain, Description, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &kept);
    Wipe(*wide);
    if (done == FALSE) return std::nullopt;
    std::vector<std::uint8_t> bytes(kept.pbData, kept.pbData + kept.cbData);
    LocalFree(kept.pbData);
    return bytes;
}

std::optional<std::string> UnprotectPassword(const std::vector<std::uint8_t>& protectedBytes) {
    if (protectedBytes.empty() || protectedBytes.size() > UINT_MAX) return std::nullopt;
    std::vector<std::uint8_t> copy = protectedBytes;  // the call takes a non-const blob
    DATA_BLOB kept{static_cast<DWORD>(copy.size()), copy.data()};
    DATA_BLOB plain{};
    if (CryptUnprotectData(&kept, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &plain) == FALSE) {
        return std::nullopt;
    }
    std::optional<std::string> password;
    if (plain.cbData % sizeof(wchar_t) == 0) {
        std::wstring wide(reinterpret_cast<const wchar_t*>(plain.pbData), plain.cbData / sizeof(wchar_t));
        password = Utf8FromUtf16(wide);
        Wipe(wide);
    }
    SecureZeroMemory(plain.pbData, plain.cbData);
    LocalFree(plain.pbData);
    return password;
}

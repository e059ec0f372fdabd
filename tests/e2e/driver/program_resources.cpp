/*
 * Reads a program's menu and accelerators out of its executable and presses key chords on its
 * window. Both readers go from window to process to image path, load that file as data, take the
 * first resource of the wanted type, turn it into text and unload the file again. Their answer is
 * an empty string both when the file cannot be loaded and when it has no such resource. PressChord
 * is independent of them: it turns names into virtual keys and sends them as real keyboard input.
 */
#include "tests/e2e/driver/program_resources.h"

#include <cctype>
#include <string>
#include <vector>

namespace {

// The executable of the window's process, loaded as a data file; null on failure.
HMODULE LoadProgramOf(HWND window) {
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (process == nullptr) return nullptr;
    char path[MAX_PATH]{};
    DWORD size = MAX_PATH;
    const BOOL named = QueryFullProcessImageNameA(process, 0, path, &size);
    CloseHandle(process);
    if (!named) return nullptr;
    // As a data file the image gives access to its resources but none of its code runs. The caller
    // frees the module.
    return LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
}

// Returning FALSE ends the enumeration after the first name. Only the pointer value is kept, which
// stays meaningful after the callback when it is an integer id.
BOOL CALLBACK TakeFirstName(HMODULE, LPCSTR, LPSTR name, LONG_PTR found) {
    *reinterpret_cast<LPCSTR*>(found) = name;
    return FALSE;
}

// The first resource name of `type`; numbers only, since the names are not copied.
LPCSTR FirstResource(HMODULE module, LPCSTR type) {
    LPCSTR name = nullptr;
    EnumResourceNamesA(module, type, TakeFirstName, reinterpret_cast<LONG_PTR>(&name));
    return IS_INTRESOURCE(name) ? name : nullptr;
}

// Walks the menu depth first. A popup adds no entry of its own but lengthens the prefix: an item
// "Open" with id 7 inside "File" comes out as "File>Open=7".
void ListMenu(HMENU menu, const std::string& prefix, std::string& out) {
    const int count = GetMenuItemCount(menu);
    for (int index = 0; index < count; ++index) {
        char text[128]{};
        MENUITEMINFOA item{};
        item.cbSize = sizeof item;
        item.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
        item.dwTypeData = text;
        item.cch = sizeof text - 1;
        // An item that cannot be read is left out, without an empty entry in its place.
        if (!GetMenuItemInfoA(menu, static_cast<UINT>(index), TRUE, &item)) continue;
        if (item.hSubMenu != nullptr) {
            ListMenu(item.hSubMenu, prefix + text + ">", out);
            continue;
        }
        if (!out.empty()) out += '|';
        if ((item.fType & MFT_SEPARATOR) != 0) {
            out += prefix + "-";
        } else {
            out += prefix + text + "=" + std::to_string(item.wID);
        }
    }
}

std::string KeyName(WORD key) {
    // VK_F1 to VK_F12 are consecutive, so VK_F1 + 2 gives "F3".
    if (key >= VK_F1 && key <= VK_F12) return "F" + std::to_string(key - VK_F1 + 1);
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return std::string(1, static_cast<char>(key));
    return "VK" + std::to_string(key);
}

// Case does not matter. 0 means an unknown name, which makes PressChord refuse the whole chord.
WORD KeyCode(const std::string& name) {
    std::string upper;
    for (char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper == "CTRL") return VK_CONTROL;
    if (upper == "SHIFT") return VK_SHIFT;
    if (upper == "ALT") return VK_MENU;
    if (upper == "ESC") return VK_ESCAPE;
    // "F5" gives VK_F1 + 5 - 1. A lone "F" is the letter and falls through to the next line.
    if (upper.size() > 1 && upper[0] == 'F') return static_cast<WORD>(VK_F1 + std::stoi(upper.substr(1)) - 1);
    // The virtual keys of letters and digits equal their uppercase character codes.
    if (upper.size() == 1) return static_cast<WORD>(upper[0]);
    return 0;
}

INPUT KeyInput(WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

}  // namespace

std::string MenuItems(HWND window) {
    HMODULE module = LoadProgramOf(window);
    if (module == nullptr) return {};
    std::string out;
    if (LPCSTR name = FirstResource(module, RT_MENU)) {
        if (HMENU menu = LoadMenuA(module, name)) {
            ListMenu(menu, "", out);
            DestroyMenu(menu);
        }
    }
    FreeLibrary(module);
    return out;
}

std::string Accelerators(HWND window) {
    HMODULE module = LoadProgramOf(window);
    if (module == nullptr) return {};
    std::string out;
    if (LPCSTR name = FirstResource(module, RT_ACCELERATOR)) {
        if (HACCEL table = LoadAcceleratorsA(module, name)) {
            // With no buffer the call returns the number of entries, which sizes the vector for
            // the second call.
            std::vector<ACCEL> keys(static_cast<std::size_t>(CopyAcceleratorTableA(table, nullptr, 0)));
            CopyAcceleratorTableA(table, keys.data(), static_cast<int>(keys.size()));
            for (const ACCEL& key : keys) {
                if (!out.empty()) out += '|';
                if ((key.fVirt & FCONTROL) != 0) out += "Ctrl+";
                if ((key.fVirt & FSHIFT) != 0) out += "Shift+";
                if ((key.fVirt & FALT) != 0) out += "Alt+";
                out += KeyName(key.key) + "=" + std::to_string(key.cmd);
            }
            DestroyAcceleratorTable(table);
        }
    }
    FreeLibrary(module);
    return out;
}

bool PressChord(HWND window, const std::string& chord) {
    std::vector<WORD> keys;
    std::size_t start = 0;
    // The bound includes the end of the string, so "ctrl+" yields a last, empty name, which is
    // refused, as is an empty chord.
    while (start <= chord.size()) {
        const std::size_t plus = chord.find('+', start);
        const std::string name = chord.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
        const WORD key = KeyCode(name);
        // All names are resolved before anything is sent, so a bad chord leaves no key pressed.
        if (key == 0) return false;
        keys.push_back(key);
        if (plus == std::string::npos) break;
        start = plus + 1;
    }
    SetForegroundWindow(window);
    std::vector<INPUT> inputs;
    for (WORD key : keys) inputs.push_back(KeyInput(key, false));
    // Keys go up in reverse order: for "ctrl+s" that is Ctrl down, S down, S up, Ctrl up, so the
    // modifier is held for the whole of the main key's press.
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) inputs.push_back(KeyInput(*key, true));
    return SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) == inputs.size();
}

/*
 * Reads what a running program offers its user, namely dialog texts, menu entries and
 * accelerators, and presses key chords on its window. Most answers come from the program file on
 * disk: the window leads to its process, the process to its path, and the file is mapped as data
 * and its resources are parsed or loaded here. These show what the resources hold, not changes
 * made at run time; the menu as it stands is asked of the window itself, through a block in its
 * process. Each reader that maps the file frees it again before returning, after its last use of
 * the resource.
 */
#include "tests/e2e/driver/program_resources.h"

#include "tests/e2e/driver/remote_block.h"
#include "tests/e2e/driver/utf8_text.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

// The executable of the window's process, loaded as a data file; null on failure.
HMODULE LoadProgramOf(HWND window) {
    // The way from window to file is window, process id, process handle, image path. The limited
    // query right is enough for the path and is granted more widely than full query access.
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (process == nullptr) return nullptr;
    wchar_t path[MAX_PATH]{};
    DWORD size = MAX_PATH;
    const BOOL named = QueryFullProcessImageNameW(process, 0, path, &size);
    CloseHandle(process);
    if (!named) return nullptr;
    // As a data file the program is mapped for its resources only and none of its code runs. The
    // caller owns the handle and must call FreeLibrary.
    return LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
}

BOOL CALLBACK TakeFirstName(HMODULE, LPCSTR, LPSTR name, LONG_PTR found) {
    *reinterpret_cast<LPCSTR*>(found) = name;
    // FALSE ends the enumeration after the first name. The enumeration then reports failure, so
    // FirstResource goes by `name` and not by the return value.
    return FALSE;
}

// The first resource name of `type`; numbers only, since the names are not copied.
LPCSTR FirstResource(HMODULE module, LPCSTR type) {
    LPCSTR name = nullptr;
    EnumResourceNamesA(module, type, TakeFirstName, reinterpret_cast<LONG_PTR>(&name));
    // A textual name is valid only during the callback, so it is turned into null here. With no
    // resource of the type `name` is still null, which passes as a number and is returned as null
    // too.
    return IS_INTRESOURCE(name) ? name : nullptr;
}

// The texts read wide, as the resource holds them: the ANSI calls would
// give '?' for what the driver's code page lacks.
void ListMenu(HMENU menu, const std::string& prefix, std::string& out) {
    const int count = GetMenuItemCount(menu);
    for (int index = 0; index < count; ++index) {
        wchar_t wide[128]{};
        MENUITEMINFOW item{};
        item.cbSize = sizeof item;
        item.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
        item.dwTypeData = wide;
        item.cch = static_cast<UINT>(std::size(wide) - 1);
        if (!GetMenuItemInfoW(menu, static_cast<UINT>(index), TRUE, &item)) continue;
        const std::string text = Utf8(wide);
        // An entry with a submenu is not listed itself; its text becomes part of the prefix.
        // "Open" with id 101 under "File" comes out as "File>Open=101", a separator there as
        // "File>-".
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

// A dialog template's bytes, DLGTEMPLATEEX as the resource compiler writes
// it, read from `offset` on; every read checked against the size.
class TemplateReader {
public:
    // Keeps only a pointer into the mapped resource, so the module must stay loaded as long as the
    // reader is used.
    TemplateReader(const unsigned char* data, std::size_t bytes) : start(data), size(bytes) {}

    bool Word(std::uint16_t& word) {
        // On failure `offset` stays where it was and `word` is left unset, so callers chain the
        // reads with && and stop at the first false.
        if (offset + 2 > size) return false;
        std::memcpy(&word, start + offset, 2);
        offset += 2;
        return true;
    }
    bool Skip(std::size_t bytes) {
        if (offset + bytes > size) return false;
        offset += bytes;
        return true;
    }
    // A sz_Or_Ord: nothing (0), a number (0xFFFF and a word, given in
    // `number`), or a text.
    bool TextOrNumber(std::wstring& text, std::uint16_t* number = nullptr) {
        text.clear();
        std::uint16_t first = 0;
        if (!Word(first)) return false;
        if (first == 0) return true;
        if (first == 0xFFFF) {
            std::uint16_t ordinal = 0;
            if (!Word(ordinal)) return false;
            if (number != nullptr) *number = ordinal;
            return true;
        }
        text += static_cast<wchar_t>(first);
        for (std::uint16_t unit = 0; Word(unit) && unit != 0;) text += static_cast<wchar_t>(unit);
        return offset <= size;
    }
    // The padding is counted from the template's start: at offset 30 it skips 2 bytes, at 32 the
    // outer % 4 turns 4 into 0.
    bool AlignToDword() { return Skip((4 - offset % 4) % 4); }

private:
    const unsigned char* start;
    std::size_t size;
    std::size_t offset = 0;
};

// The window class of a template's item as the system names the control it
// makes: a predefined one by its number, a name in any case as registered.
std::string ItemClassName(const std::wstring& name, std::uint16_t number) {
    if (!name.empty()) {
        // Known names are returned in one fixed spelling, so "BUTTON" and the number 0x80 both
        // give "Button" and share one count in DialogTemplateTexts.
        for (const wchar_t* known : {L"Button", L"Edit", L"Static", L"ListBox", L"ScrollBar", L"ComboBox",
                                     L"msctls_progress32"}) {
            if (lstrcmpiW(name.c_str(), known) == 0) return Utf8(known);
        }
        return Utf8(name);
    }
    switch (number) {
    case 0x80: return "Button";
    case 0x81: return "Edit";
    case 0x82: return "Static";
    case 0x83: return "ListBox";
    case 0x84: return "ScrollBar";
    case 0x85: return "ComboBox";
    default: return "#" + std::to_string(number);
    }
}

}  // namespace

std::string DialogTemplateTexts(HWND window, int templateId) {
    HMODULE module = LoadProgramOf(window);
    if (module == nullptr) return "error cannot load the program";
    // Stays the answer unless the whole template can be read, so a missing template and one that
    // breaks off answer alike.
    std::string out = "error no dialog template " + std::to_string(templateId);
    const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(templateId), MAKEINTRESOURCEW(5));  // RT_DIALOG
    const HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
    const auto* bytes = static_cast<const unsigned char*>(loaded != nullptr ? LockResource(loaded) : nullptr);
    if (bytes != nullptr) {
        TemplateReader reader(bytes, SizeofResource(module, found));
        std::uint16_t version = 0, signature = 0, items = 0;
        std::uint32_t style = 0;
        std::wstring menu, windowClass, caption, face;
        // Version 1 with signature 0xFFFF marks the extended template; the older DLGTEMPLATE is
        // refused. The 8 bytes skipped are the help id and the extended style.
        bool read = reader.Word(version) && reader.Word(signature) && version == 1 && signature == 0xFFFF &&
                    reader.Skip(8);
        if (read) {
            std::uint16_t low = 0, high = 0;
            read = reader.Word(low) && reader.Word(high);
            // The style is stored low word first: 0x0048 and 0x80C8 make 0x80C80048, in which the
            // DS_SETFONT bit (0x40) is set.
            style = static_cast<std::uint32_t>(high) << 16 | low;
        }
        // The 8 bytes after the item count are the dialog's position and size, four words.
        read = read && reader.Word(items) && reader.Skip(8) && reader.TextOrNumber(menu) &&
               reader.TextOrNumber(windowClass) && reader.TextOrNumber(caption);
        // The font fields exist only with DS_SETFONT; reading them without it would eat into the
        // first item. The 6 bytes are point size, weight, italic and character set, and the face
        // name is read just to get past it.
        if (read && (style & DS_SETFONT) != 0) read = reader.Skip(6) && reader.TextOrNumber(face);
        std::string listed = "title=" + Utf8(caption);
        std::map<std::string, int> seen;
        for (std::uint16_t item = 0; read && item < items; ++item) {
            std::uint16_t idLow = 0, idHigh = 0, classNumber = 0;
            std::wstring itemClass, text;
            std::uint16_t extra = 0;
            // Each item starts on a DWORD boundary. The 20 bytes are help id, extended style,
            // style, position and size; the id follows as two words, and `extra` is the byte count
            // of the creation data to step over.
            read = reader.AlignToDword() && reader.Skip(20) && reader.Word(idLow) && reader.Word(idHigh) &&
                   reader.TextOrNumber(itemClass, &classNumber) && reader.TextOrNumber(text) && reader.Word(extra) &&
                   reader.Skip(extra);
            if (!read) break;
            const std::string className = ItemClassName(itemClass, classNumber);
            // Every item counts, also one with an id or without text: a Static without an id that
            // follows two other Statics is "Static#2".
            const int index = seen[className]++;
            // Named as the driver names a control: by its id, or by its class and number without one.
            const int id = static_cast<std::int16_t>(idLow);
            const std::string name = id > 0 ? "id:" + std::to_string(id) : className + "#" + std::to_string(index);
            if (!text.empty()) listed += "|" + name + "=" + Utf8(text);
        }
        if (read) out = "ok " + listed;
    }
    FreeLibrary(module);
    return out;
}

std::string RuntimeMenuItems(HWND window) {
    constexpr std::size_t Capacity = 16384;  // characters
    RemoteBlock block(window, Capacity * sizeof(wchar_t));
    if (!block.Ready()) return "error no block in the window's process";
    static const UINT query = RegisterWindowMessageW(L"Vq8MenuTexts");
    DWORD_PTR answer = 0;
    // The window gets the block's size in bytes and its address there, and has to answer 1; a
    // timeout or any other answer means no menu.
    if (!SendMessageTimeoutW(window, query, Capacity * sizeof(wchar_t), reinterpret_cast<LPARAM>(block.At(0)),
                             SMTO_ABORTIFHUNG, 20000, &answer) ||
        answer != 1) {
        return "error no menu";
    }
    std::vector<wchar_t> text(Capacity, L'\0');
    if (!block.Read(0, text.data(), Capacity * sizeof(wchar_t))) return "error cannot read the block";
    // Ends the text within the buffer even if the window filled the block to its last character.
    text.back() = L'\0';
    return "ok " + Utf8(text.data());
}

namespace {

std::string KeyName(WORD key) {
    // VK_F1 to VK_F12 are consecutive: VK_F5 is 116, and 116 - 112 + 1 gives "F5".
    if (key >= VK_F1 && key <= VK_F12) return "F" + std::to_string(key - VK_F1 + 1);
    // The virtual key codes of digits and capital letters equal their character codes, so the key
    // can be written as it is; KeyCode relies on the same.
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return std::string(1, static_cast<char>(key));
    return "VK" + std::to_string(key);
}

WORD KeyCode(const std::string& name) {
    std::string upper;
    for (char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper == "CTRL") return VK_CONTROL;
    if (upper == "SHIFT") return VK_SHIFT;
    if (upper == "ALT") return VK_MENU;
    if (upper == "ESC") return VK_ESCAPE;
    // The length check keeps a lone "F" for the letter; "F5" gives VK_F1 + 5 - 1.
    if (upper.size() > 1 && upper[0] == 'F') return static_cast<WORD>(VK_F1 + std::stoi(upper.substr(1)) - 1);
    if (upper.size() == 1) return static_cast<WORD>(upper[0]);
    // 0 is no key code and marks an unknown or empty name.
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
        // The cast to a wide name is sound because FirstResource lets only numbers through, and a
        // number is the same in either form.
        if (HMENU menu = LoadMenuW(module, reinterpret_cast<LPCWSTR>(name))) {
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
            // Without a buffer the call returns the number of entries, which sizes the vector for
            // the second call.
            std::vector<ACCEL> keys(static_cast<std::size_t>(CopyAcceleratorTableA(table, nullptr, 0)));
            CopyAcceleratorTableA(table, keys.data(), static_cast<int>(keys.size()));
            for (const ACCEL& key : keys) {
                if (!out.empty()) out += '|';
                // The modifiers come in a fixed order, so Ctrl, Shift and S for command 105 read
                // "Ctrl+Shift+S=105" however the table was written.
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
    while (start <= chord.size()) {
        const std::size_t plus = chord.find('+', start);
        const std::string name = chord.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
        const WORD key = KeyCode(name);
        // The whole chord is translated before any key is sent, so a bad name presses nothing. An
        // empty chord or a trailing '+' ends here too, through an empty name.
        if (key == 0) return false;
        keys.push_back(key);
        if (plus == std::string::npos) break;
        start = plus + 1;
    }
    // SendInput takes no window: the keys go to whichever one has the input, so this one is
    // brought forward first.
    SetForegroundWindow(window);
    std::vector<INPUT> inputs;
    for (WORD key : keys) inputs.push_back(KeyInput(key, false));
    // Released in reverse, so the modifiers are held until the key is up: "Ctrl+S" sends Ctrl
    // down, S down, S up, Ctrl up.
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) inputs.push_back(KeyInput(*key, true));
    // True means that all events were inserted into the input stream, not that the window has
    // handled them.
    return SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) == inputs.size();
}

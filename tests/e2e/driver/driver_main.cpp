// vq8driver: drives the tool's windows from another process under the same
// Wine, one command per line on stdin, one answer line on stdout: "ok ..."
// or "error ...". The end-to-end tests run it beside the tool.
//
// The commands and their answers: docs/testing.md ("The driver"). A new
// command gets its line there.
#include "tests/e2e/driver/accessible_events.h"
#include "tests/e2e/driver/accessible_reading.h"
#include "tests/e2e/driver/command_line.h"
#include "tests/e2e/driver/contrast_reading.h"
#include "tests/e2e/driver/layout_commands.h"
#include "tests/e2e/driver/list_view_reading.h"
#include "tests/e2e/driver/look_reading.h"
#include "tests/e2e/driver/program_resources.h"
#include "tests/e2e/driver/demo_setting.h"
#include "tests/e2e/driver/history_setting.h"
#include "tests/e2e/driver/history_server_setting.h"
#include "tests/e2e/driver/layout_reading.h"
#include "language/language_setting_win32.h"
#include "tests/e2e/driver/serial_registry.h"
#include "tests/e2e/driver/status_bar_reading.h"
#include "tests/e2e/driver/utf8_text.h"
#include "tests/e2e/driver/window_lookup.h"

#include <windows.h>
#include <commctrl.h>
#include <dbt.h>
#include <psapi.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <set>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::seconds WaitDeadline{20};
constexpr UINT AnswerTimeoutMs = 20000;

long long MicrosecondsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
}

long long MillisecondsSince(Clock::time_point start) {
    return MicrosecondsSince(start) / 1000;
}

class Driver {
public:
    std::string Run(const CommandLine& command) {
        const std::string& verb = command.verb;
        if (verb == "ports") return SetSerialPorts(command.words) ? "ok" : "error registry";
        if (verb == "historyfile") return SetHistoryFile(command.TextAfter(0)) ? "ok" : "error registry";
        if (verb == "demoprobe") return SetDemoProbe(command.TextAfter(0)) ? "ok" : "error registry";
        if (verb == "historyserver") {
            const std::string password = command.words.empty() ? std::string() : command.words[0];
            return SetHistoryServer(password, command.TextAfter(1)) ? "ok" : "error registry";
        }
        if (verb == "window" || verb == "dialog") return UseWindow(command.TextAfter(0));
        if (verb == "newwindow") return UseNewWindow(command.TextAfter(0));
        if (verb == "usewindow") return UseHandle(command.TextAfter(0));
        if (verb == "hold") return Hold(command.TextAfter(0));
        if (verb == "release") return Release();
        if (verb == "gone") return WaitGone(command.TextAfter(0));
        if (verb == "count") return "ok " + std::to_string(CountTopLevel(command.TextAfter(0)));
        if (verb == "language") return WriteLanguageSetting(command.TextAfter(0)) ? "ok" : "error registry";
        if (verb == "languagesetting") return "ok " + ReadLanguageSetting();
        if (verb == "codepage") return "ok " + std::to_string(GetACP());
        if (verb == "face") return FaceOfName(command.TextAfter(0));
        if (verb == "theme") return ThemeState();
        if (verb == "syscolours") return SystemColours();
        if (current == nullptr || !IsWindow(current)) return "error no window";
        if (verb == "box") return UseMessageBox(command.TextAfter(0));
        if (verb == "owned") return UseOwned(command.TextAfter(0));
        if (verb == "dismiss") return Dismiss();
        if (verb == "close") return PostMessageW(current, WM_CLOSE, 0, 0) ? "ok" : "error post";
        if (verb == "alive") return Answers(current) ? "ok" : "error not answering";
        if (verb == "aliveus") {
            auto start = Clock::now();
            if (!Answers(current)) return "error not answering";
            return "ok " + std::to_string(MicrosecondsSince(start));
        }
        if (verb == "stats") return Stats(current);
        if (verb == "memory") return Memory(current);
        if (verb == "key") return Key(command);
        if (verb == "menu") return "ok " + MenuItems(current);
        if (verb == "menutexts") return RuntimeMenuItems(current);
        if (verb == "shown") return "ok " + ShownDescendantTexts(current);
        if (verb == "dialogtemplate") {
            if (command.words.empty()) return "error dialogtemplate NUMBER";
            return DialogTemplateTexts(current, std::atoi(command.words[0].c_str()));
        }
        if (verb == "accelerators") return "ok " + Accelerators(current);
        if (verb == "menustate") return MenuItemState(command);
        if (verb == "keys") return !command.words.empty() && PressChord(current, command.words[0]) ? "ok" : "error keys";
        if (verb == "command") return PostCommand(command);
        if (verb == "client") return ClientSize(current);
        if (verb == "size") return OuterSize(current);
        if (verb == "framed") return Framed(command);
        if (verb == "filename") return FileName(command.TextAfter(0));
        if (verb == "devicechange") return DeviceChange(current, command.TextAfter(0));
        if (verb == "commandwait") return SendCommand(command);
        if (verb == "title") return "ok " + WindowText(current);
        if (verb == "handle") return "ok " + Hex(static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(current)));
        if (verb == "paint") return Paint(current);
        if (verb == "activate") return Activate(current);
        if (verb == "focus") return Focus(current);
        if (verb == "focusstate") return FocusState(current);
        if (verb == "accessibles") return "ok " + AccessibleDescendants(current);
        if (verb == "texts") return "ok " + DescendantTexts(current);
        if (verb == "events" && command.TextAfter(0) == "start") {
            return StartEvents(current) ? "ok" : "error cannot hook the events";
        }
        if (IsLayoutCommand(verb)) return RunLayoutCommand(current, command);
        if (command.words.empty()) return "error missing control";
        // "window" names the current window itself.
        HWND control = command.words[0] == "window" ? current : FindChild(current, command.words[0]);
        if (control == nullptr) return "error no control " + command.words[0];
        if (verb == "text") return "ok " + OneLine(WindowText(control));
        if (verb == "settext") return SetText(control, command.TextAfter(1));
        if (verb == "select") return Select(control, command.TextAfter(1), true);
        if (verb == "selectus") return Select(control, command.TextAfter(1), true, true);
        if (verb == "postselect") return Select(control, command.TextAfter(1), false);
        if (verb == "selection") return Selection(control);
        if (verb == "items") return Items(control);
        if (verb == "dropdown") return DropDown(control);
        if (verb == "click") return Click(control);
        if (verb == "clickus") return Click(control, true);
        if (verb == "postclick") return PostMessageW(control, BM_CLICK, 0, 0) ? "ok" : "error post";
        if (verb == "check") return "ok " + std::to_string(SendMessageW(control, BM_GETCHECK, 0, 0));
        if (verb == "enabled") return std::string("ok ") + (IsWindowEnabled(control) ? "1" : "0");
        if (verb == "class") return "ok " + ClassOf(control);
        if (verb == "style") return "ok " + Hex(static_cast<unsigned long>(GetWindowLongW(control, GWL_STYLE)));
        if (verb == "exstyle") return "ok " + Hex(static_cast<unsigned long>(GetWindowLongW(control, GWL_EXSTYLE)));
        if (verb == "place") return Place(control);
        if (verb == "position") return "ok " + std::to_string(SendMessageW(control, PBM_GETPOS, 0, 0));
        if (verb == "range") {
            return "ok " + std::to_string(SendMessageW(control, PBM_GETRANGE, TRUE, 0)) + " " +
                   std::to_string(SendMessageW(control, PBM_GETRANGE, FALSE, 0));
        }
        if (verb == "trend") return Trend(control);
        if (verb == "listcount") return "ok " + std::to_string(ListRowCount(control));
        if (verb == "listselected") return "ok " + std::to_string(ListSelectedRow(control));
        if (verb == "listrow" || verb == "listselect" || verb == "columnclick") return ListCommand(control, command);
        if (verb == "fontface") return ControlFontFace(control);
        if (verb == "glyphs") return DrawnGlyphs(control, command.TextAfter(1));
        if (verb == "pixels") return ScreenColours(control, command);
        if (verb == "textpixels") return TextRegions(control);
        if (verb == "idealsize") return IdealSize(control);
        if (verb == "textcolour") return TextColour(control);
        if (verb == "accessible") {
            const long child = command.words.size() > 1 ? std::atol(command.words[1].c_str()) : 0;
            std::string facts;
            return AccessibleFacts(control, child, facts) ? "ok " + facts : "error no accessible object";
        }
        if (verb == "accessiblecount") {
            const long count = AccessibleChildCount(control);
            return count >= 0 ? "ok " + std::to_string(count) : "error no accessible object";
        }
        if (verb == "events") return "ok " + EventsOf(control);
        if (verb == "statusbar") {
            bool read = false;
            const std::string parts = StatusBarParts(control, read);
            return read ? "ok " + parts : "error cannot read the status bar";
        }
        if (verb == "tooltip") {
            if (command.words.size() < 2) return "error tooltip CONTROL PART";
            bool found = false;
            const std::string tip = StatusBarTip(control, std::atoi(command.words[1].c_str()), found);
            return found ? "ok " + tip : "error no tooltip for part " + command.words[1];
        }
        return "error unknown command " + verb;
    }

private:
    // The list-view commands that name a row or a column.
    static std::string ListCommand(HWND list, const CommandLine& command) {
        if (command.words.size() < 2) return "error " + command.verb + " CONTROL N";
        const int number = std::atoi(command.words[1].c_str());
        if (command.verb == "listselect") return ListSelectRow(list, number) ? "ok" : "error no row " + command.words[1];
        if (command.verb == "columnclick") return ListColumnClick(list, number) ? "ok" : "error no answer";
        bool read = false;
        const std::string row = ListRowText(list, number, read);
        return read ? "ok " + row : "error no row " + command.words[1];
    }

    std::string UseWindow(const std::string& title) {
        HWND window = WaitForTopLevel(title, WaitDeadline);
        if (window == nullptr) return "error no window " + title + " (shown: " + ShownTopLevels() + ")";
        current = window;
        used.insert(window);
        return "ok";
    }

    // Windows of the same title (two tools side by side): the one no
    // window command has made current yet.
    std::string UseNewWindow(const std::string& title) {
        HWND window = WaitForTopLevel(title, WaitDeadline, &used);
        if (window == nullptr) return "error no new window " + title + " (shown: " + ShownTopLevels() + ")";
        current = window;
        used.insert(window);
        return "ok";
    }

    // A window by the handle that `handle` answered.
    std::string UseHandle(const std::string& text) {
        const auto window = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(std::strtoull(text.c_str(), nullptr, 16)));
        if (window == nullptr || !IsWindow(window)) return "error no window " + text;
        current = window;
        return "ok";
    }

    std::string UseMessageBox(const std::string& title) {
        HWND window = WaitForMessageBox(current, title, WaitDeadline);
        if (window == nullptr) return "error no message box " + title + " owned by the current window";
        current = window;
        return "ok";
    }

    std::string UseOwned(const std::string& title) {
        HWND window = WaitForOwned(current, title, WaitDeadline, true);
        if (window == nullptr) return "error no window " + title + " owned by the current window";
        current = window;
        return "ok";
    }

    // A message box's OK is its button 1; the box is gone once its loop has ended.
    std::string Dismiss() {
        HWND box = current;
        HWND owner = GetWindow(box, GW_OWNER);
        HWND button = GetDlgItem(box, IDOK);
        if (owner == nullptr || button == nullptr) return "error not a message box";
        if (!PostMessageW(button, BM_CLICK, 0, 0)) return "error post";
        auto end = Clock::now() + WaitDeadline;
        while (IsWindow(box)) {
            if (Clock::now() > end) return "error still there";
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        current = owner;
        return "ok";
    }

    // A text on the answer's one line: each line break as "\n".
    static std::string OneLine(const std::string& text) {
        std::string line;
        for (char c : text) {
            if (c == '\r') continue;
            line += c == '\n' ? std::string("\\n") : std::string(1, c);
        }
        return line;
    }

    static std::string Hex(unsigned long value) {
        char text[16];
        std::snprintf(text, sizeof text, "0x%08lX", value);
        return text;
    }

    static std::string WaitGone(const std::string& title) {
        auto end = Clock::now() + WaitDeadline;
        while (WaitForTopLevel(title, std::chrono::milliseconds(0)) != nullptr) {
            if (Clock::now() > end) return "error still there";
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return "ok";
    }

    // Executable blocks such as the window procedure pool's show as private,
    // committed, executable regions.
    static int ExecutableRegions(HANDLE process) {
        constexpr DWORD Executable = PAGE_EXECUTE | PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
        int regions = 0;
        MEMORY_BASIC_INFORMATION info{};
        for (const char* address = nullptr; VirtualQueryEx(process, address, &info, sizeof info) == sizeof info;
             address = static_cast<const char*>(info.BaseAddress) + info.RegionSize) {
            if (info.State == MEM_COMMIT && info.Type == MEM_PRIVATE && (info.Protect & Executable) != 0) ++regions;
            if (info.RegionSize == 0) break;
        }
        return regions;
    }

    static unsigned long long CommittedPrivateBytes(HANDLE process) {
        unsigned long long bytes = 0;
        MEMORY_BASIC_INFORMATION info{};
        for (const char* address = nullptr; VirtualQueryEx(process, address, &info, sizeof info) == sizeof info;
             address = static_cast<const char*>(info.BaseAddress) + info.RegionSize) {
            if (info.State == MEM_COMMIT && info.Type == MEM_PRIVATE) bytes += info.RegionSize;
            if (info.RegionSize == 0) break;
        }
        return bytes;
    }

    // Handle values are multiples of 4 from 4 on; each one that duplicates is open.
    static int OpenHandles(HANDLE process) {
        constexpr std::uintptr_t HighestProbed = 0x10000;
        int open = 0;
        for (std::uintptr_t value = 4; value < HighestProbed; value += 4) {
            HANDLE copy = nullptr;
            if (DuplicateHandle(process, reinterpret_cast<HANDLE>(value), GetCurrentProcess(), &copy, 0, FALSE,
                                DUPLICATE_SAME_ACCESS)) {
                ++open;
                CloseHandle(copy);
            }
        }
        return open;
    }

    static std::string Stats(HWND window) {
        DWORD processId = 0;
        GetWindowThreadProcessId(window, &processId);
        HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ | PROCESS_DUP_HANDLE, FALSE, processId);
        if (process == nullptr) return "error open process";
        PROCESS_MEMORY_COUNTERS_EX memory{};
        memory.cb = sizeof memory;
        const bool counted =
            GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory) != 0;
        DWORD handles = 0;
        const bool handlesCounted = GetProcessHandleCount(process, &handles) != 0;
        const DWORD gdi = GetGuiResources(process, GR_GDIOBJECTS);
        const DWORD user = GetGuiResources(process, GR_USEROBJECTS);
        const int regions = ExecutableRegions(process);
        const unsigned long long committed = CommittedPrivateBytes(process);
        const int open = OpenHandles(process);
        CloseHandle(process);
        if (!counted || !handlesCounted) return "error process counters";
        return "ok private=" + std::to_string(memory.PrivateUsage) + " handles=" + std::to_string(handles) +
               " gdi=" + std::to_string(gdi) + " user=" + std::to_string(user) + " committed=" + std::to_string(committed) +
               " openhandles=" + std::to_string(open) + " execregions=" + std::to_string(regions);
    }

    static bool Answers(HWND window) {
        DWORD_PTR result = 0;
        return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, AnswerTimeoutMs, &result) != 0;
    }

    // The window and its children painted afresh, frame and background
    // included, and RDW_UPDATENOW waits until their thread has done it: what
    // they show then follows from their state alone. Paints that only
    // handle what is pending may leave a trace of the order of earlier ones
    // (a focus rectangle drawn on a button before its own paint came).
    static std::string Paint(HWND window) {
        if (!Answers(window)) return "error not answering";
        const UINT flags = RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_ERASENOW | RDW_UPDATENOW;
        return RedrawWindow(window, nullptr, nullptr, flags) ? "ok" : "error redraw";
    }

    // Makes the window the foreground one, as a click on it would, and waits
    // until its thread has it active; answers whether it was already.
    static std::string Activate(HWND window) {
        const DWORD thread = GetWindowThreadProcessId(window, nullptr);
        auto active = [window, thread] {
            GUITHREADINFO info{};
            info.cbSize = sizeof info;
            return GetForegroundWindow() == window && GetGUIThreadInfo(thread, &info) && info.hwndActive == window;
        };
        if (active()) return "ok already";
        SetForegroundWindow(window);
        const auto end = Clock::now() + WaitDeadline;
        while (!active()) {
            if (Clock::now() > end) return "error not active";
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return "ok activated";
    }

    // The control of the window that has the keyboard focus, as id:N.
    static std::string Focus(HWND window) {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return "error no thread";
        if (info.hwndFocus == nullptr) return "ok none";
        if (info.hwndFocus == window) return "ok window";
        if (!IsChild(window, info.hwndFocus)) return "ok elsewhere";
        return "ok id:" + std::to_string(GetDlgCtrlID(info.hwndFocus));
    }

    // The focused control as Focus names it, and whether its focus
    // rectangle may show: "visible", or "hidden" while its UI state hides it
    // (UISF_HIDEFOCUS, asked with WM_QUERYUISTATE).
    static std::string FocusState(HWND window) {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return "error no thread";
        const std::string focus = Focus(window);
        if (info.hwndFocus == nullptr) return focus;
        DWORD_PTR state = 0;
        if (!SendMessageTimeoutW(info.hwndFocus, WM_QUERYUISTATE, 0, 0, SMTO_ABORTIFHUNG, AnswerTimeoutMs, &state)) {
            return "error not answering";
        }
        return focus + ((state & UISF_HIDEFOCUS) != 0 ? " hidden" : " visible");
    }

    static std::string SetText(HWND control, const std::string& text) {
        const std::wstring wide = Wide(text);
        DWORD_PTR result = 0;
        SendMessageTimeoutW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()), SMTO_ABORTIFHUNG,
                            AnswerTimeoutMs, &result);
        return "ok";
    }

    // As the user's choice: the selection, then the notification to the
    // parent, sent (and timed) or posted.
    static std::string Select(HWND combo, const std::string& item, bool wait, bool micro = false) {
        const std::wstring wide = Wide(item);
        LRESULT index = SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                     reinterpret_cast<LPARAM>(wide.c_str()));
        if (index == CB_ERR) return "error no item " + item;
        SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        WPARAM command = MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE);
        if (!wait) return PostMessageW(GetParent(combo), WM_COMMAND, command, reinterpret_cast<LPARAM>(combo)) ? "ok" : "error post";
        auto start = Clock::now();
        SendMessageW(GetParent(combo), WM_COMMAND, command, reinterpret_cast<LPARAM>(combo));
        return "ok " + std::to_string(micro ? MicrosecondsSince(start) : MillisecondsSince(start));
    }

    static std::string ItemText(HWND combo, LRESULT index) {
        wchar_t wide[256]{};
        LRESULT length = SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(wide));
        return Utf8(std::wstring_view(wide, length > 0 ? static_cast<std::size_t>(length) : 0));
    }

    // The list's drop-down notifies the owner (CBN_DROPDOWN) before it shows.
    static std::string DropDown(HWND combo) {
        DWORD_PTR ignored = 0;
        if (SendMessageTimeoutW(combo, CB_SHOWDROPDOWN, TRUE, 0, SMTO_NORMAL, AnswerTimeoutMs, &ignored) == 0) {
            return "error timeout";
        }
        SendMessageTimeoutW(combo, CB_SHOWDROPDOWN, FALSE, 0, SMTO_NORMAL, AnswerTimeoutMs, &ignored);
        return "ok";
    }

    static std::string DeviceChange(HWND window, const std::string& event) {
        WPARAM code = 0;
        if (event == "nodes") {
            code = DBT_DEVNODES_CHANGED;
        } else if (event == "arrival") {
            code = DBT_DEVICEARRIVAL;
        } else if (event == "removal") {
            code = DBT_DEVICEREMOVECOMPLETE;
        } else {
            return "error unknown event " + event;
        }
        DWORD_PTR result = 0;
        if (SendMessageTimeoutW(window, WM_DEVICECHANGE, code, 0, SMTO_NORMAL, AnswerTimeoutMs, &result) == 0) {
            return "error timeout";
        }
        return "ok " + std::to_string(result);
    }

    static std::string Selection(HWND combo) {
        LRESULT index = SendMessageW(combo, CB_GETCURSEL, 0, 0);
        if (index == CB_ERR) return "ok -1";
        return "ok " + std::to_string(index) + " " + ItemText(combo, index);
    }

    static std::string Items(HWND control) {
        bool list = lstrcmpiA(ClassOf(control).c_str(), "ListBox") == 0;
        LRESULT count = SendMessageW(control, list ? LB_GETCOUNT : CB_GETCOUNT, 0, 0);
        std::string text = "ok ";
        for (LRESULT i = 0; i < count; ++i) {
            if (i > 0) text += '|';
            if (list) {
                wchar_t wide[256]{};
                LRESULT length = SendMessageW(control, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(wide));
                text += Utf8(std::wstring_view(wide, length > 0 ? static_cast<std::size_t>(length) : 0));
            } else {
                text += ItemText(control, i);
            }
        }
        return text;
    }

    static std::string Click(HWND button, bool micro = false) {
        auto start = Clock::now();
        DWORD_PTR result = 0;
        if (!SendMessageTimeoutW(button, BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, AnswerTimeoutMs, &result)) {
            return "error not answering";
        }
        return "ok " + std::to_string(micro ? MicrosecondsSince(start) : MillisecondsSince(start));
    }

    static std::string Memory(HWND window) {
        DWORD id = 0;
        GetWindowThreadProcessId(window, &id);
        HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, id);
        if (process == nullptr) return "error open process";
        PROCESS_MEMORY_COUNTERS_EX counters{};
        counters.cb = sizeof counters;
        BOOL read = GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters);
        CloseHandle(process);
        if (!read) return "error memory info";
        return "ok " + std::to_string(counters.PeakPagefileUsage) + " " + std::to_string(counters.PrivateUsage) + " " +
               std::to_string(counters.PeakWorkingSetSize);
    }

    // The chart answers "Vq8TrendQuery": wParam 0 and 1 its axis limits in
    // thousandths, 2 the readings shown, 3 those marked.
    static std::string Trend(HWND chart) {
        const UINT query = RegisterWindowMessageA("Vq8TrendQuery");
        LRESULT figures[4]{};
        for (WPARAM which = 0; which < 4; ++which) {
            DWORD_PTR result = 0;
            if (!SendMessageTimeoutW(chart, query, which, 0, SMTO_ABORTIFHUNG, AnswerTimeoutMs, &result)) {
                return "error not answering";
            }
            figures[which] = static_cast<LRESULT>(result);
        }
        auto thousandths = [](LRESULT value) {
            char text[32];
            const long long magnitude = std::llabs(static_cast<long long>(value));
            std::snprintf(text, sizeof text, "%s%lld.%03lld", value < 0 ? "-" : "", magnitude / 1000, magnitude % 1000);
            return std::string(text);
        };
        return "ok " + thousandths(figures[0]) + " " + thousandths(figures[1]) + " " + std::to_string(figures[2]) +
               " " + std::to_string(figures[3]);
    }

    std::string Key(const CommandLine& command) {
        if (command.words.empty()) return "error missing key";
        WPARAM key = static_cast<WPARAM>(std::strtoul(command.words[0].c_str(), nullptr, 0));
        DWORD thread = GetWindowThreadProcessId(current, nullptr);
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        HWND target = GetGUIThreadInfo(thread, &info) && info.hwndFocus != nullptr ? info.hwndFocus : current;
        PostMessageW(target, WM_KEYDOWN, key, 1);
        PostMessageW(target, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
        return "ok";
    }

    // The tool answers "Vq8MenuItemState" with the MIIM_STATE of the item
    // whose command is wParam, -1 without one: under Wine another process
    // cannot read its menu.
    std::string MenuItemState(const CommandLine& command) const {
        if (command.words.empty()) return "error missing id";
        const UINT query = RegisterWindowMessageA("Vq8MenuItemState");
        const auto id = static_cast<WPARAM>(std::strtoul(command.words[0].c_str(), nullptr, 0));
        DWORD_PTR result = 0;
        if (!SendMessageTimeoutW(current, query, id, 0, SMTO_ABORTIFHUNG, AnswerTimeoutMs, &result)) {
            return "error not answering";
        }
        const auto state = static_cast<LRESULT>(result);
        if (state == -1) return "error no item " + command.words[0];
        std::string text = (state & MFS_GRAYED) != 0 ? "greyed" : "enabled";
        if ((state & MFS_CHECKED) != 0) text += " checked";
        return "ok " + text;
    }

    // The tool answers "Vq8FieldTextColour" with the COLORREF it draws the
    // control whose id is wParam with: "grey" for the disabled text colour,
    // "normal" for the window text colour, else RRGGBB.
    std::string TextColour(HWND control) const {
        const UINT query = RegisterWindowMessageA("Vq8FieldTextColour");
        DWORD_PTR result = 0;
        if (!SendMessageTimeoutW(current, query, static_cast<WPARAM>(GetDlgCtrlID(control)), 0, SMTO_ABORTIFHUNG,
                                 AnswerTimeoutMs, &result)) {
            return "error not answering";
        }
        const auto colour = static_cast<LRESULT>(result);
        if (colour == -1) return "error no colour";
        if (static_cast<COLORREF>(colour) == GetSysColor(COLOR_GRAYTEXT)) return "ok grey";
        if (static_cast<COLORREF>(colour) == GetSysColor(COLOR_WINDOWTEXT)) return "ok normal";
        char text[16];
        std::snprintf(text, sizeof text, "%02X%02X%02X", GetRValue(colour), GetGValue(colour), GetBValue(colour));
        return std::string("ok ") + text;
    }

    std::string PostCommand(const CommandLine& command) {
        if (command.words.empty()) return "error missing id";
        const auto id = static_cast<WPARAM>(std::strtoul(command.words[0].c_str(), nullptr, 0));
        return PostMessageW(current, WM_COMMAND, MAKEWPARAM(id, 0), 0) ? "ok" : "error post";
    }

    std::string SendCommand(const CommandLine& command) {
        if (command.words.empty()) return "error missing id";
        const auto id = static_cast<WPARAM>(std::strtoul(command.words[0].c_str(), nullptr, 0));
        DWORD_PTR result = 0;
        return SendMessageTimeoutW(current, WM_COMMAND, MAKEWPARAM(id, 0), 0, SMTO_NORMAL, AnswerTimeoutMs, &result)
                   ? "ok"
                   : "error timeout";
    }

    static std::string ClientSize(HWND window) {
        RECT client{};
        GetClientRect(window, &client);
        return "ok " + std::to_string(client.right) + " " + std::to_string(client.bottom);
    }

    static std::string OuterSize(HWND window) {
        RECT bounds{};
        GetWindowRect(window, &bounds);
        return "ok " + std::to_string(bounds.right - bounds.left) + " " + std::to_string(bounds.bottom - bounds.top);
    }

    static std::string Framed(const CommandLine& command) {
        if (command.words.size() < 3) return "error framed W H STYLE";
        RECT frame{0, 0, 0, 0};
        AdjustWindowRectEx(&frame, static_cast<DWORD>(std::strtoul(command.words[2].c_str(), nullptr, 16)), FALSE, 0);
        const long width = std::strtol(command.words[0].c_str(), nullptr, 10) - (frame.right - frame.left);
        const long height = std::strtol(command.words[1].c_str(), nullptr, 10) - (frame.bottom - frame.top);
        return "ok " + std::to_string(width) + " " + std::to_string(height);
    }

    static std::string Place(HWND control) {
        RECT bounds{};
        GetWindowRect(control, &bounds);
        POINT topLeft{bounds.left, bounds.top};
        ScreenToClient(GetParent(control), &topLeft);
        return "ok " + std::to_string(topLeft.x) + " " + std::to_string(topLeft.y) + " " +
               std::to_string(bounds.right - bounds.left) + " " + std::to_string(bounds.bottom - bounds.top);
    }

    // The common file dialogs' name field: the edit inside the combo box 1148, or the edit 1152.
    std::string FileName(const std::string& path) {
        HWND field = GetDlgItem(current, 1148);
        if (field != nullptr && ClassOf(field) != "Edit") field = FindChild(field, "Edit#0");
        if (field == nullptr) field = GetDlgItem(current, 1152);
        if (field == nullptr) return "error no file name field";
        return SetText(field, path);
    }

    std::string Hold(const std::string& path) {
        Release();
        held = CreateFileW(Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        return held != INVALID_HANDLE_VALUE ? "ok" : "error open " + std::to_string(GetLastError());
    }

    std::string Release() {
        if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
        held = INVALID_HANDLE_VALUE;
        return "ok";
    }

    HWND current = nullptr;
    // Every top-level window that `window` or `newwindow` made current.
    std::set<HWND> used;
    HANDLE held = INVALID_HANDLE_VALUE;
};

}  // namespace

int main() {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    Driver driver;
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        CommandLine command = CommandLine::Parse(line);
        if (command.verb.empty()) continue;
        if (command.verb == "quit") break;
        std::string answer = driver.Run(command);
        std::fputs((answer + "\n").c_str(), stdout);
    }
    return 0;
}

#include "tests/e2e/driver/layout_commands.h"

#include "tests/e2e/driver/layout_reading.h"
#include "tests/e2e/driver/utf8_text.h"
#include "tests/e2e/driver/window_lookup.h"

#include <cstdlib>

namespace {

constexpr int WholeText = 100;

// A percentage from the command's word `index`, 100 without it; 0 for one that is no number from 1 to 1000.
int PercentAt(const CommandLine& command, std::size_t index) {
    if (command.words.size() <= index) return WholeText;
    const int percent = std::atoi(command.words[index].c_str());
    return percent >= 1 && percent <= 1000 ? percent : 0;
}

std::string Font(HWND control) {
    LOGFONTW font{};
    if (!ControlFont(control, font)) return "error the tool did not tell the font";
    return "ok " + std::to_string(font.lfHeight) + " " + std::to_string(font.lfWeight) + " " + Utf8(font.lfFaceName);
}

std::string Bounds(HWND window) {
    RECT bounds{};
    GetWindowRect(window, &bounds);
    return "ok " + std::to_string(bounds.left) + " " + std::to_string(bounds.top) + " " + std::to_string(bounds.right) +
           " " + std::to_string(bounds.bottom);
}

// The work area of the window's monitor, as the tool fits its windows to it.
std::string WorkArea(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor) == FALSE) {
        return "error no monitor";
    }
    const RECT& area = monitor.rcWork;
    return "ok " + std::to_string(area.left) + " " + std::to_string(area.top) + " " + std::to_string(area.right) + " " +
           std::to_string(area.bottom);
}

std::string DpiChanged(HWND window, const CommandLine& command) {
    if (command.words.size() != 5) return "error dpichanged DPI LEFT TOP RIGHT BOTTOM";
    const int dpi = std::atoi(command.words[0].c_str());
    if (dpi < 48 || dpi > 960) return "error the DPI is from 48 to 960";
    const RECT suggested{std::atoi(command.words[1].c_str()), std::atoi(command.words[2].c_str()),
                         std::atoi(command.words[3].c_str()), std::atoi(command.words[4].c_str())};
    return SendDpiChanged(window, dpi, suggested) ? "ok" : "error not sent";
}

// move CONTROL LEFT TOP WIDTH HEIGHT: the control moved in its parent's client area.
std::string Move(HWND control, const CommandLine& command) {
    if (command.words.size() != 5) return "error move CONTROL LEFT TOP WIDTH HEIGHT";
    const int place[4] = {std::atoi(command.words[1].c_str()), std::atoi(command.words[2].c_str()),
                          std::atoi(command.words[3].c_str()), std::atoi(command.words[4].c_str())};
    return MoveWindow(control, place[0], place[1], place[2], place[3], TRUE) != FALSE ? "ok" : "error not moved";
}

}  // namespace

bool IsLayoutCommand(const std::string& verb) {
    return verb == "dpi" || verb == "bounds" || verb == "font" || verb == "room" || verb == "roomfor" ||
           verb == "cut" || verb == "menuroom" || verb == "dpichanged" || verb == "places" || verb == "textsizechanged" ||
           verb == "move" || verb == "workarea";
}

std::string RunLayoutCommand(HWND window, const CommandLine& command) {
    const std::string& verb = command.verb;
    if (verb == "dpi") return "ok " + DpiAnswer(window);
    if (verb == "bounds") return Bounds(window);
    if (verb == "workarea") return WorkArea(window);
    if (verb == "menuroom") return "ok " + MenuRoom(window);
    if (verb == "places") return "ok " + Descendants(window);
    if (verb == "dpichanged") return DpiChanged(window, command);
    if (verb == "textsizechanged") return SendTextSizeChange(window) ? "ok" : "error not sent";
    if (verb == "cut") {
        const int percent = PercentAt(command, 0);
        return percent == 0 ? "error cut [PERCENT]" : "ok " + CutTexts(window, percent);
    }
    if (command.words.empty()) return "error missing control";
    HWND control = FindChild(window, command.words[0]);
    if (control == nullptr) return "error no control " + command.words[0];
    if (verb == "font") return Font(control);
    if (verb == "move") return Move(control, command);
    if (verb == "room") {
        const int percent = PercentAt(command, 1);
        return percent == 0 ? "error room CONTROL [PERCENT]" : "ok " + TextRoom(control, percent);
    }
    // roomfor CONTROL PERCENT PART TEXT
    const int percent = PercentAt(command, 1);
    if (command.words.size() < 4 || percent == 0) return "error roomfor CONTROL PERCENT PART TEXT";
    const int part = std::atoi(command.words[2].c_str());
    return "ok " + TextRoomFor(control, percent, part, Wide(command.TextAfter(3)));
}

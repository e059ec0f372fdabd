#include "tests/e2e/driver/window_lookup.h"

#include "tests/e2e/driver/utf8_text.h"

#include <cstdlib>
#include <map>
#include <set>
#include <thread>
#include <vector>

namespace {

struct TopLevelSearch {
    std::string title;
    HWND found = nullptr;
    HWND owner = nullptr;  // when set, only message boxes that it owns
    bool anyOwned = false;  // with owner: any window that it owns
    const std::set<HWND>* passedOver = nullptr;  // windows not to be found
};

constexpr int MessageBoxTextId = 65535;

// A window is named by its whole title, as a script finds it.
bool TitleMatches(const std::string& text, const std::string& title) {
    return text == title;
}

BOOL CALLBACK MatchTopLevel(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<TopLevelSearch*>(data);
    if (!IsWindowVisible(window)) return TRUE;
    if (search->owner != nullptr &&
        (GetWindow(window, GW_OWNER) != search->owner ||
         (!search->anyOwned && GetDlgItem(window, MessageBoxTextId) == nullptr))) {
        return TRUE;
    }
    if (search->passedOver != nullptr && search->passedOver->count(window) != 0) return TRUE;
    if (TitleMatches(WindowText(window), search->title)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

struct TopLevelCount {
    std::string title;
    int count = 0;
};

BOOL CALLBACK CountMatch(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<TopLevelCount*>(data);
    if (TitleMatches(WindowText(window), search->title)) ++search->count;
    return TRUE;
}

BOOL CALLBACK CollectChild(HWND window, LPARAM data) {
    reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
    return TRUE;
}

}  // namespace

std::string WindowText(HWND window) {
    wchar_t wide[512]{};
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, std::size(wide), reinterpret_cast<LPARAM>(wide),
                             SMTO_ABORTIFHUNG, 5000, &length)) {
        return "";
    }
    std::wstring line;
    for (std::size_t i = 0; i < length && wide[i] != 0; ++i) {
        // The answer is one line: a line break shows as \n.
        if (wide[i] == L'\r') continue;
        if (wide[i] == L'\n') line += L"\\n";
        else line += wide[i];
    }
    return Utf8(line);
}

std::string ClassOf(HWND window) {
    char name[128]{};
    GetClassNameA(window, name, sizeof name);
    return name;
}

namespace {

BOOL CALLBACK DescribeShown(HWND window, LPARAM data) {
    if (!IsWindowVisible(window)) return TRUE;
    auto* text = reinterpret_cast<std::string*>(data);
    wchar_t wide[128]{};
    GetWindowTextW(window, wide, static_cast<int>(std::size(wide)));
    const std::string title = Utf8(wide);
    DWORD_PTR ignored = 0;
    const bool answers = SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &ignored) != 0;
    if (!text->empty()) *text += ", ";
    *text += "\"" + title + "\"" + (answers ? "" : " (not answering)");
    return TRUE;
}

}  // namespace

std::string ShownTopLevels() {
    std::string text;
    EnumWindows(DescribeShown, reinterpret_cast<LPARAM>(&text));
    return text.empty() ? "none" : text;
}

HWND WaitForTopLevel(const std::string& title, std::chrono::milliseconds deadline, const std::set<HWND>* passedOver) {
    auto end = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        TopLevelSearch search{title};
        search.passedOver = passedOver;
        EnumWindows(MatchTopLevel, reinterpret_cast<LPARAM>(&search));
        if (search.found != nullptr || std::chrono::steady_clock::now() > end) return search.found;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

HWND WaitForMessageBox(HWND owner, const std::string& title, std::chrono::milliseconds deadline) {
    return WaitForOwned(owner, title, deadline, false);
}

HWND WaitForOwned(HWND owner, const std::string& title, std::chrono::milliseconds deadline, bool anyOwned) {
    auto end = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        TopLevelSearch search{title, nullptr, owner, anyOwned};
        EnumWindows(MatchTopLevel, reinterpret_cast<LPARAM>(&search));
        if (search.found != nullptr || std::chrono::steady_clock::now() > end) return search.found;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

int CountTopLevel(const std::string& title) {
    TopLevelCount search{title};
    EnumWindows(CountMatch, reinterpret_cast<LPARAM>(&search));
    return search.count;
}

HWND FindChild(HWND parent, const std::string& name) {
    std::vector<HWND> children;
    EnumChildWindows(parent, CollectChild, reinterpret_cast<LPARAM>(&children));
    if (name.rfind("id:", 0) == 0) {
        int id = std::atoi(name.c_str() + 3);
        // A direct child first: the common dialogs reuse small ids inside their controls.
        if (HWND direct = GetDlgItem(parent, id)) return direct;
        for (HWND child : children) {
            if (GetDlgCtrlID(child) == id) return child;
        }
        return nullptr;
    }
    std::size_t hash = name.find('#');
    if (hash == std::string::npos) return nullptr;
    std::string className = name.substr(0, hash);
    int index = std::atoi(name.c_str() + hash + 1);
    for (HWND child : children) {
        if (lstrcmpiA(ClassOf(child).c_str(), className.c_str()) == 0 && index-- == 0) return child;
    }
    return nullptr;
}

namespace {

BOOL CALLBACK CollectDescendant(HWND child, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
    return TRUE;
}

}  // namespace

std::vector<NamedControl> NamedDescendants(HWND window) {
    std::vector<HWND> descendants;
    EnumChildWindows(window, CollectDescendant, reinterpret_cast<LPARAM>(&descendants));
    std::map<std::string, int> seen;
    std::vector<NamedControl> named;
    for (HWND control : descendants) {
        const std::string className = ClassOf(control);
        const int index = seen[className]++;
        const int id = GetDlgCtrlID(control);
        named.push_back({control, id > 0 && id != 0xFFFF ? "id:" + std::to_string(id)
                                                         : className + "#" + std::to_string(index)});
    }
    return named;
}

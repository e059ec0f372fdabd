/*
 * Answers questions about how windows look: which font face is really in use, which characters a
 * font lacks, which colours a rectangle of the screen holds, what size a button would like and
 * whether a theme is on. Font answers come from the tool's own process or from a font built here,
 * which is then measured or drawn into a memory bitmap. Colour answers go from a screen copy
 * through a map of pixel counts to text. Nothing is kept between calls, and the GDI objects a
 * function makes are released before it returns.
 */
#include "tests/e2e/driver/look_reading.h"

#include "tests/e2e/driver/layout_reading.h"
#include "tests/e2e/driver/remote_block.h"
#include "tests/e2e/driver/utf8_text.h"

#include <commctrl.h>
#include <uxtheme.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

namespace {

// Bounds the wait for a window of another process, so that a busy tool yields an error answer and
// not a driver that waits forever.
constexpr UINT AnswerTimeoutMs = 20000;

// ASKED|FACE|FAMILY of `font` selected into a device context of this process.
std::string FaceText(HFONT font) {
    LOGFONTW asked{};
    if (GetObjectW(font, sizeof asked, &asked) == 0) return {};
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ previous = SelectObject(dc, font);
    wchar_t face[LF_FACESIZE]{};
    // The face the font mapper settled on, which can differ from the name asked for in the
    // LOGFONTW.
    GetTextFaceW(dc, LF_FACESIZE, face);
    std::wstring family;
    // Without a buffer the call returns the bytes needed, including the names stored behind the
    // structure. A font without outlines gives 0, and `family` then stays empty.
    const UINT size = GetOutlineTextMetricsW(dc, 0, nullptr);
    if (size >= sizeof(OUTLINETEXTMETRICW)) {
        std::vector<char> metrics(size);
        auto* outline = reinterpret_cast<OUTLINETEXTMETRICW*>(metrics.data());
        if (GetOutlineTextMetricsW(dc, size, outline) != 0) {
            // The name's offset from the start of the record, in the pointer's place.
            const auto offset = reinterpret_cast<std::uintptr_t>(outline->otmpFamilyName);
            if (offset < size) family = reinterpret_cast<const wchar_t*>(metrics.data() + offset);
        }
    }
    // The font has to leave the context here, since the caller deletes it next and GDI does not
    // delete a selected font properly.
    SelectObject(dc, previous);
    DeleteDC(dc);
    return Utf8(std::wstring(asked.lfFaceName) + L"|" + face + L"|" + family);
}

// One place of a rectangle's edge: a negative `at` counts from `extent`, and a
// `length` of 0 or less reaches to that many pixels before it.
std::pair<int, int> Span(int at, int length, int extent) {
    // With an extent of 200, `at` -10 and `length` 0 give start 190 and length 200 - 190 + 0 = 10.
    // With an extent of 100, `at` 5 and `length` -3 give 100 - 5 - 3 = 92, so the span ends at 97.
    const int start = at < 0 ? extent + at : at;
    return {start, length > 0 ? length : extent - start + length};
}

// The pixels of `character` drawn in `font`, black on white, in a bitmap of
// room for any character of a control's font.
std::vector<std::uint32_t> Picture(HFONT font, wchar_t character) {
    constexpr int Side = 96;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = Side;
    info.bmiHeader.biHeight = -Side;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    const HDC dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    std::vector<std::uint32_t> pixels;
    if (bitmap != nullptr && bits != nullptr) {
        const HGDIOBJ previousBitmap = SelectObject(dc, bitmap);
        const HGDIOBJ previousFont = SelectObject(dc, font);
        RECT all{0, 0, Side, Side};
        // A new bitmap is all zero, which is black like the text, so without this fill the
        // character would not show.
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkMode(dc, TRANSPARENT);
        TextOutW(dc, 4, 4, &character, 1);
        // GDI may batch its drawing; the pixels can be read through `bits` only after the flush.
        GdiFlush();
        const auto* first = static_cast<const std::uint32_t*>(bits);
        // Copied out because `bits` belongs to the bitmap and is gone once that is deleted.
        pixels.assign(first, first + Side * Side);
        SelectObject(dc, previousFont);
        SelectObject(dc, previousBitmap);
    }
    if (bitmap != nullptr) DeleteObject(bitmap);
    DeleteDC(dc);
    return pixels;
}

}  // namespace

std::string DrawnGlyphs(HWND control, const std::string& text) {
    FontQueryAnswer answer{};
    if (!ControlFontAnswer(control, answer)) return "error no font: the tool did not answer the font query";
    answer.asked.lfFaceName[LF_FACESIZE - 1] = L'\0';
    const std::wstring characters = Wide(text);
    if (characters.empty()) return "error glyphs CONTROL TEXT";
    const HFONT font = CreateFontIndirectW(&answer.asked);
    if (font == nullptr) return "error no font";
    // The reference picture of a missing character. It is comparable with the others because
    // Picture draws each one at the same place, in the same size and colours.
    const std::vector<std::uint32_t> box = Picture(font, L'\x0378');
    std::vector<std::vector<std::uint32_t>> pictures;
    int boxes = 0;
    for (wchar_t character : characters) {
        std::vector<std::uint32_t> picture = Picture(font, character);
        if (picture == box) ++boxes;
        // Pictures are compared pixel by pixel and the box counts as one of them: a text of one
        // known and two missing characters gives boxes=2 distinct=2.
        if (std::find(pictures.begin(), pictures.end(), picture) == pictures.end()) pictures.push_back(std::move(picture));
    }
    DeleteObject(font);
    return "ok boxes=" + std::to_string(boxes) + " distinct=" + std::to_string(pictures.size());
}

// No font is made here: the names are those the tool reported, while FaceOfName resolves a name in
// the driver's process.
std::string ControlFontFace(HWND control) {
    FontQueryAnswer answer{};
    if (!ControlFontAnswer(control, answer)) return "error no face: the tool did not answer the font query";
    // Each name ends within its array: the block was zeroed before the tool wrote it.
    answer.drawnFace[LF_FACESIZE - 1] = L'\0';
    answer.family[LF_FULLFACESIZE - 1] = L'\0';
    answer.asked.lfFaceName[LF_FACESIZE - 1] = L'\0';
    return "ok " + Utf8(std::wstring(answer.asked.lfFaceName) + L"|" + answer.drawnFace + L"|" + answer.family);
}

std::string FaceOfName(const std::string& face) {
    if (face.empty()) return "error face NAME";
    const std::wstring name = Wide(face);
    // LF_FACESIZE is 32 and includes the terminator, so 31 characters are the most that fit. The
    // copy below writes no terminator and relies on the zeroed structure for it.
    if (name.size() >= LF_FACESIZE) return "error name too long";
    LOGFONTW wanted{};
    // A negative height asks for a character height of 11 pixels; a positive one would mean the
    // cell height.
    wanted.lfHeight = -11;
    wanted.lfWeight = FW_NORMAL;
    wanted.lfCharSet = DEFAULT_CHARSET;
    name.copy(wanted.lfFaceName, name.size());
    const HFONT font = CreateFontIndirectW(&wanted);
    if (font == nullptr) return "error no font";
    const std::string text = FaceText(font);
    DeleteObject(font);
    return text.empty() ? "error no face" : "ok " + text;
}

std::string ScreenColours(HWND control, const CommandLine& command) {
    if (command.words.size() < 5) return "error pixels CONTROL X Y W H";
    RECT client{};
    GetClientRect(control, &client);
    const auto [x, width] = Span(std::atoi(command.words[1].c_str()), std::atoi(command.words[3].c_str()), client.right);
    const auto [y, height] = Span(std::atoi(command.words[2].c_str()), std::atoi(command.words[4].c_str()), client.bottom);
    // Span does not clamp, so a start left of the edge or a length that runs past the client area
    // is caught here. In a client 100 wide, X 90 with W 20 ends at 110 and is refused.
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > client.right || y + height > client.bottom) {
        return "error outside the control's " + std::to_string(client.right) + "x" + std::to_string(client.bottom);
    }
    bool read = false;
    // `read` is filled in while the argument is evaluated, so it is settled before the next line
    // looks at it. The 0 asks for every colour.
    const std::string colours = ColoursText(ScreenColourCounts(control, RECT{x, y, x + width, y + height}, read), 0);
    return read ? "ok" + colours : "error cannot read the screen";
}

std::map<std::uint32_t, int> ScreenColourCounts(HWND window, const RECT& area, bool& read) {
    read = false;
    std::map<std::uint32_t, int> counts;
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (width <= 0 || height <= 0) return counts;
    POINT origin{area.left, area.top};
    // The copy is taken from the whole screen's context, so the corner must be in screen
    // coordinates. Whatever covers the window there is counted too.
    ClientToScreen(window, &origin);
    // The screen's pixels, copied in one piece into a top-down 32-bit bitmap.
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = width;
    format.bmiHeader.biHeight = -height;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HDC screen = GetDC(nullptr);
    const HDC copy = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateDIBSection(copy, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap != nullptr) {
        const HGDIOBJ previous = SelectObject(copy, bitmap);
        read = BitBlt(copy, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY) != FALSE;
        GdiFlush();
        SelectObject(copy, previous);
    }
    if (read) {
        const auto* pixels = static_cast<const std::uint32_t*>(bits);
        // The top byte of a 32-bit BI_RGB pixel carries no colour; left in, it could split one
        // colour into several keys.
        for (int i = 0; i < width * height; ++i) ++counts[pixels[i] & 0xFFFFFFu];
    }
    if (bitmap != nullptr) DeleteObject(bitmap);
    DeleteDC(copy);
    ReleaseDC(nullptr, screen);
    return counts;
}

std::string ColoursText(const std::map<std::uint32_t, int>& counts, std::size_t most) {
    std::vector<std::pair<std::uint32_t, int>> sorted(counts.begin(), counts.end());
    // The map hands the colours over in ascending order and the stable sort keeps that order among
    // equal counts, so the text is the same on each run: 000000:5, 0000FF:9, FFFFFF:5 becomes
    // 0000FF:9, 000000:5, FFFFFF:5.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    if (most > 0 && sorted.size() > most) sorted.resize(most);
    std::string text;
    for (const auto& [colour, count] : sorted) {
        char entry[32];
        // Blue, green and red from the low byte up: 0xRRGGBB.
        std::snprintf(entry, sizeof entry, " %06X:%d", static_cast<unsigned>(colour), count);
        text += entry;
    }
    return text;
}

std::string IdealSize(HWND button) {
    RemoteBlock block(button, sizeof(SIZE));
    // A width of 0 asks the button for both its ideal width and height; another width would ask
    // for the height that goes with it.
    const SIZE asked{0, 0};
    if (!block.Ready() || !block.Write(0, &asked, sizeof asked)) return "error cannot reach the process";
    DWORD_PTR answered = 0;
    // The button writes its answer through the pointer, which must therefore be an address in its
    // own process: that of the block, not of a local variable.
    if (!SendMessageTimeoutW(button, BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(block.At(0)), SMTO_ABORTIFHUNG,
                             AnswerTimeoutMs, &answered)) {
        return "error not answering";
    }
    SIZE ideal{};
    if (answered == FALSE || !block.Read(0, &ideal, sizeof ideal)) return "error not answered";
    return "ok " + std::to_string(ideal.cx) + " " + std::to_string(ideal.cy);
}

// The call takes no window, so the answer says nothing about a single control.
std::string ThemeState() {
    return IsThemeActive() ? "ok themed" : "ok classic";
}

/*
 * Chooses the point size a dialog's font gets for the user's text size and returns a copy of the
 * resource template patched with it. The template's font is read first, a larger size is derived
 * from the owner's DPI, and the dialog is then measured at each candidate size until it fits the
 * owner's work area. A result with empty bytes and zero points tells the caller to build from the
 * resource itself.
 */
#include "framework/dialog_text_size.h"

#include "framework/dialog_template.h"
#include "framework/dpi_scale.h"
#include "framework/resource_name.h"
#include "framework/screen_fit.h"

#include <optional>
#include <string>

namespace {

// The dialog's outer size with its font at `points` and `dpi`: its dialog
// units as the dialog manager turns them into pixels (the font's average
// character width over the 52 letters and its height), and its frame.
SIZE DialogSize(const DialogTemplateFont& font, int points, int dpi) {
    LOGFONTW asked{};
    // A negative height asks for the character height without internal leading: 9 points at 96 DPI
    // give -12.
    asked.lfHeight = -MulDiv(points, dpi, 72);
    asked.lfWeight = font.weight;
    asked.lfItalic = font.italic ? TRUE : FALSE;
    asked.lfCharSet = font.charset;
    const std::wstring face(font.face.begin(), font.face.end());
    // At most 31 characters are copied, so the zero from the initialiser still ends the name.
    face.copy(asked.lfFaceName, LF_FACESIZE - 1);
    SIZE size{0, 0};
    const HFONT made = CreateFontIndirectW(&asked);
    const HDC dc = CreateCompatibleDC(nullptr);
    if (made == nullptr || dc == nullptr) {
        if (made != nullptr) DeleteObject(made);
        if (dc != nullptr) DeleteDC(dc);
        return size;
    }
    const HGDIOBJ before = SelectObject(dc, made);
    TEXTMETRICW metrics{};
    SIZE letters{};
    static const wchar_t alphabet[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    GetTextMetricsW(dc, &metrics);
    GetTextExtentPoint32W(dc, alphabet, 52, &letters);
    // The font has to leave the DC before DeleteObject can free it.
    SelectObject(dc, before);
    DeleteDC(dc);
    DeleteObject(made);
    // Rounds the average letter width to the nearest pixel: 338 pixels for 52 letters give (13 +
    // 1) / 2 = 7.
    const int baseWidth = (letters.cx / 26 + 1) / 2;
    const int baseHeight = metrics.tmHeight;
    // A horizontal unit is a quarter of the base width, a vertical one an eighth of the base
    // height: 200 units at base width 6 make 300 pixels.
    const RECT client{0, 0, MulDiv(font.widthUnits, baseWidth, 4), MulDiv(font.heightUnits, baseHeight, 8)};
    const DWORD exStyle = font.exStyle | ((font.style & DS_MODALFRAME) != 0 ? WS_EX_DLGMODALFRAME : 0);
    const RECT outer = WindowRectForDpi(client, font.style, false, exStyle, dpi);
    size.cx = outer.right - outer.left;
    size.cy = outer.bottom - outer.top;
    return size;
}

}  // namespace

TextSizedTemplate TemplateForTextSize(HMODULE module, const char* name, HWND owner) {
    TextSizedTemplate result{{}, 0, 0};
    const WideResourceName reference(name);
    const HRSRC found = FindResourceW(module, reference.pointer, RT_DIALOG);
    const HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
    const auto* const bytes = static_cast<const std::uint8_t*>(loaded != nullptr ? LockResource(loaded) : nullptr);
    const DWORD size = found != nullptr ? SizeofResource(module, found) : 0;
    const std::optional<DialogTemplateFont> font = ReadDialogTemplateFont(bytes, size);
    // This also covers a resource that was not found: its null bytes give no font.
    if (!font || font->points <= 0) return result;
    const int dpi = WindowDpi(owner);
    int points = DialogPointSize(font->points, dpi, LayoutDpiFor(dpi));
    const RECT area = WorkAreaOf(owner);
    // Stops at the template's own size without measuring it, so a dialog too large even there
    // keeps that size.
    while (points > font->points) {
        const SIZE outer = DialogSize(*font, points, dpi);
        if (outer.cx <= area.right - area.left && outer.cy <= area.bottom - area.top) break;
        --points;
    }
    result.bytes = WithDialogPoints(bytes, size, *font, points);
    result.templatePoints = font->points;
    result.points = points;
    return result;
}

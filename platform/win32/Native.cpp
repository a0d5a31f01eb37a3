/*
 * Connects the layer's controls to Win32. It covers UTF-16 text, the resolution of colours, cached
 * GDI brushes and fonts, and the link from a window to its control. That link is a window property
 * holding the TControl pointer: AttachToLayer sets it, and LayerControl and ControlOf read it,
 * which the message routing depends on. Brushes and fonts live in static maps keyed by what they
 * describe and are never deleted, so callers do not own them.
 */
#include "platform/win32/Native.h"

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr wchar_t kControlProperty[] = L"TessarelControl";

} // namespace

const wchar_t* Wide(const String& text) {
    // wchar_t on Windows is 16 bits, so the UTF-16 text can be read as a wide string without
    // conversion.
    static_assert(sizeof(wchar_t) == sizeof(char16_t));
    return reinterpret_cast<const wchar_t*>(text.U16().c_str());
}

String WindowText(HWND window) {
    const int length = GetWindowTextLengthW(window);
    // Leaves room for the terminating zero GetWindowTextW writes. The length may exceed what is
    // copied, so the string is cut to the count returned, or to empty on failure.
    std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
    const int copied = GetWindowTextW(window, reinterpret_cast<wchar_t*>(text.data()), length + 1);
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return String(std::move(text));
}

void SetNativeText(HWND window, const String& text) {
    SetWindowTextW(window, Wide(text));
}

TColor ResolvedColor(TColor color) {
    if (!color.IsSystem()) {
        return color;
    }
    // Only the Window colour maps to COLOR_WINDOW; every other system colour becomes the button
    // face colour.
    const COLORREF system =
        GetSysColor(color.SystemColor() == TSystemColor::Window ? COLOR_WINDOW : COLOR_BTNFACE);
    return TColor::Rgb(GetRValue(system), GetGValue(system), GetBValue(system));
}

COLORREF ToColorRef(TColor color) {
    const TColor resolved = ResolvedColor(color);
    return RGB(resolved.Red(), resolved.Green(), resolved.Blue());
}

HBRUSH SolidBrush(COLORREF color) {
    static std::map<COLORREF, HBRUSH> brushes;
    // operator[] inserts a null handle for a new colour, so the first call creates the brush and
    // later calls reuse it.
    HBRUSH& brush = brushes[color];
    if (!brush) {
        brush = CreateSolidBrush(color);
    }
    return brush;
}

HFONT FontHandle(const TFont& font) {
    static std::map<std::tuple<std::string, int, bool, bool>, HFONT> fonts;
    // The font's colour is not part of the key, since colour is set on the DC and not in the font.
    HFONT& handle = fonts[{std::string(font.Name), font.Height, font.Bold, font.Underline}];
    if (!handle) {
        LOGFONTW description{};
        // Negative: the character height in pixels, as the layout counts it.
        description.lfHeight = font.Height;
        description.lfWeight = font.Bold ? FW_BOLD : FW_NORMAL;
        description.lfUnderline = font.Underline;
        description.lfCharSet = DEFAULT_CHARSET;
        description.lfQuality = DEFAULT_QUALITY;
        const std::size_t length = std::min(font.Name.size(), std::size_t{LF_FACESIZE - 1});
        for (std::size_t i = 0; i < length; ++i) {
            // Each byte of the name is widened to one UTF-16 unit; the name is cut to LF_FACESIZE
            // - 1 units so that the zeroed array still ends it.
            description.lfFaceName[i] = static_cast<unsigned char>(font.Name[i]);
        }
        handle = CreateFontIndirectW(&description);
    }
    return handle;
}

COLORREF BackgroundOf(const TControl& control) {
    // Walks up the parents until one has a colour of its own; if none has, the button face colour
    // is used.
    for (const TControl* at = &control; at; at = at->Parent()) {
        if (at->Native().color) {
            return ToColorRef(*at->Native().color);
        }
    }
    return GetSysColor(COLOR_BTNFACE);
}

HBRUSH PrepareTextColours(HDC dc, const TControl& control) {
    const COLORREF background = BackgroundOf(control);
    SetTextColor(dc, ToColorRef(control.Font().Color));
    SetBkColor(dc, background);
    return SolidBrush(background);
}

void FillBackground(HDC dc, const RECT& area, const TControl& control) {
    FillRect(dc, &area, SolidBrush(BackgroundOf(control)));
}

HWND NativeWindow(const TControl& control) {
    return control.Native().window;
}

TControl* LayerControl(HWND window) {
    return window ? static_cast<TControl*>(GetPropW(window, kControlProperty)) : nullptr;
}

TControl* ControlOf(HWND window) {
    // The walk stops at the desktop, so it ends after a top-level window.
    for (; window && window != GetDesktopWindow(); window = GetAncestor(window, GA_PARENT)) {
        if (TControl* control = LayerControl(window)) {
            return control;
        }
    }
    return nullptr;
}

void AttachToLayer(HWND window, TControl* control) {
    SetPropW(window, kControlProperty, control);
}

void DetachFromLayer(HWND window) {
    RemovePropW(window, kControlProperty);
}

BITMAPINFO TopDown32(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes the DIB top-down, with row 0 as the top row.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

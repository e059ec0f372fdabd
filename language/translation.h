#pragma once

#include <cstdarg>
#include <string>

// The texts the programs show, in the technician's language. Marked code
// calls these with its English text, which is the catalogue's key
// (tools/update-po extracts them into po/vq8config.pot); English has no
// catalogue, so an English run shows the code's texts exactly. Every text
// returned is UTF-8 and stays valid for the program's life. A format
// string stays one: the compiler checks the English one's directives
// against the arguments (format_arg), and msgfmt --check each
// translation's against the English.

// The text in the language in use, or `text` itself.
[[gnu::format_arg(1)]] const char* Tr(const char* text);

// The form of a text that counts `n` things: `one` and `many` are the
// English singular and plural; the catalogue's rule picks among its forms
// (French uses the singular for 0 too, Chinese has a single form).
[[gnu::format_arg(1), gnu::format_arg(2)]] const char* TrN(const char* one, const char* many, unsigned long n);

// A text whose English alone is ambiguous, set apart by `context` (gettext's
// msgctxt): TrC("menu", "&File") is not TrC("column", "File").
[[gnu::format_arg(2)]] const char* TrC(const char* context, const char* text);

// Marks a text for the catalogue without translating it, for a table of
// static texts that is shown through Tr() later.
constexpr const char* TrNoop(const char* text) { return text; }
// The same for a table of texts in one context, shown through TrC(context, table[i]).
constexpr const char* TrCNoop(const char*, const char* text) { return text; }

// A formatted text (std::snprintf's directives) of any length: the way a
// translated sentence with figures in it is made. Directives by position
// ("%1$s") are not taken: Windows' C library does not know them.
[[gnu::format(printf, 1, 2)]] std::string Formatted(const char* format, ...);
// The same with the figures as a list of the caller's own arguments.
[[gnu::format(printf, 1, 0)]] std::string FormattedList(const char* format, std::va_list arguments);

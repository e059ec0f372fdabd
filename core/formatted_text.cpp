#include "core/formatted_text.h"

#include <cstdarg>
#include <cstdio>

std::string FormattedText(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    std::va_list again;
    va_copy(again, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    std::string text;
    if (length > 0) {
        text.resize(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(text.data(), text.size(), format, again);
        text.resize(static_cast<std::size_t>(length));
    }
    va_end(again);
    return text;
}

std::string TwoSentences(const std::string& first, const std::string& second, const TextLanguage& language) {
    // TRANSLATORS: two sentences one after the other; Chinese writes them without the space.
    return FormattedText(TrCIn(language, "two sentences", "%s %s"), first.c_str(), second.c_str());
}

#include "core/formatted_text.h"

#include "language/translation.h"

#include <cstdarg>

std::string FormattedText(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    std::string text = FormattedList(format, arguments);
    va_end(arguments);
    return text;
}

std::string TwoSentences(const std::string& first, const std::string& second, const TextLanguage& language) {
    // TRANSLATORS: two sentences one after the other; Chinese writes them without the space.
    return FormattedText(TrCIn(language, "two sentences", "%s %s"), first.c_str(), second.c_str());
}

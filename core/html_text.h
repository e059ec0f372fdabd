#pragma once

#include <string>
#include <string_view>

// Text as HTML's character data and attribute values take it: &, <, >, "
// and ' as references, line ends kept, other control characters dropped,
// and bytes that are no UTF-8 replaced by U+FFFD, so that whatever a
// technician types cannot change the page's markup.
std::string HtmlText(std::string_view text);

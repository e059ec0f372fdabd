/*
 * Checks the words OpenErrorText returns for the listed SerialOpenError values, with an empty text
 * for None.
 */
#include "link/open_error_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(OpenErrorText, EachReasonInWords) {
    struct Case {
        SerialOpenError error;
        const char* text;
    };
    const Case cases[] = {
        {SerialOpenError::None, ""},
        {SerialOpenError::Missing, "no such device"},
        {SerialOpenError::Busy, "held by another program"},
        {SerialOpenError::Refused, "cannot be opened"},
        {SerialOpenError::NotATerminal, "not a terminal (a serial device is one)"},
    };
    for (const Case& c : cases) {
        // Adds the enum's number to a failure, since the compared texts alone do not name the
        // reason.
        SCOPED_TRACE(static_cast<int>(c.error));
        EXPECT_EQ(std::string(OpenErrorText(c.error)), c.text);
    }
}

}  // namespace

// The forms of the history part's and the search's texts: the whole text
// first, a shorter one after it, and the file named by its name.
#include "ui/core/status_part_forms.h"

#include "tests/support/param_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Forms = std::vector<std::string>;

struct HistoryFileCase {
    const char* name;
    const char* path;
    bool open;
    bool readOnly;
    Forms forms;
};

class HistoryFilePart : public testing::TestWithParam<HistoryFileCase> {};

TEST_P(HistoryFilePart, NamesTheFileThenSaysItShorter) {
    const HistoryFileCase& row = GetParam();
    EXPECT_EQ(HistoryFileForms(row.path, row.open, row.readOnly), row.forms);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HistoryFilePart,
    testing::Values(
        HistoryFileCase{"Kept", "C:\\Users\\anna\\AppData\\Roaming\\VQ8 config\\history.sqlite", true, false,
                        {"History: history.sqlite", "History: this PC"}},
        HistoryFileCase{"ReadOnly", "Z:\\share\\team.sqlite", true, true,
                        {"History: team.sqlite (read only)", "History: read only"}},
        HistoryFileCase{"CannotBeUsed", "D:\\notes.txt", false, false,
                        {"History: off (notes.txt cannot be used)", "History: off"}},
        HistoryFileCase{"NoFolderForAFile", "", false, false, {"History: off"}},
        HistoryFileCase{"PosixPath", "/home/anna/.local/share/vq8config/history.sqlite", true, false,
                        {"History: history.sqlite", "History: this PC"}},
        HistoryFileCase{"NameOutsideTheAnsiCodePage", "C:\\M\xC3\xBCller\\\xCE\xA9 \xE6\xB0\xB4.sqlite", true, false,
                        {"History: \xCE\xA9 \xE6\xB0\xB4.sqlite", "History: this PC"}}),
    ByName{});

TEST(SearchForms, NameThePortAndThatEscapeStops) {
    EXPECT_EQ(SearchForms("COM12"), (Forms{"Finding the transmitter: COM12 (Esc stops)", "Trying COM12 (Esc stops)"}));
}

TEST(FileNameOf, TakesWhatFollowsTheLastSeparator) {
    EXPECT_EQ(FileNameOf("C:\\a/b\\c.sqlite"), "c.sqlite");
    EXPECT_EQ(FileNameOf("history.sqlite"), "history.sqlite");
    EXPECT_EQ(FileNameOf("C:\\folder\\"), "");
}

}  // namespace

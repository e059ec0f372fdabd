// Where the history file lives, its folder made, and who and when an event is.
#include "history/history_location.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace fs = std::filesystem;

// The front of the path depends on the user, so only its ending is compared. The separator found
// in the path tells which platform's ending to expect.
TEST(HistoryLocation, TheDefaultFileIsTheUsersOwn) {
    const std::string path = DefaultHistoryPath();
    ASSERT_FALSE(path.empty());
    const bool windows = path.find('\\') != std::string::npos;
    const std::string ending = windows ? "\\VQ8 config\\history.sqlite" : "/vq8config/history.sqlite";
    // Without this check a shorter path would make the unsigned difference wrap, and substr would
    // throw.
    ASSERT_GE(path.size(), ending.size());
    EXPECT_EQ(path.substr(path.size() - ending.size()), ending) << path;
}

// An empty result means the folder is there, whether just made or found. u8path reads the bytes as
// UTF-8 on every platform.
TEST(HistoryLocation, ItsFolderIsMadeWithItsParentsWhateverTheName) {
    const fs::path root = fs::path(testing::TempDir()) / "vq8-history-folder";
    fs::remove_all(root);
    // A name outside any ANSI code page.
    const std::string file = (root / fs::u8path("M\xC3\xBCller \xCE\xA9 \xE6\xB0\xB4") / "VQ8 config" / "history.sqlite").u8string();
    EXPECT_EQ(MakeHistoryFolder(file), std::nullopt);
    EXPECT_TRUE(fs::is_directory(fs::u8path(file).parent_path()));
    EXPECT_EQ(MakeHistoryFolder(file), std::nullopt);  // there already
    // A file where the folder should be.
    const std::string blocked = (root / "file" / "history.sqlite").u8string();
    { std::ofstream((root / "file").string()) << "x"; }
    // "file" is a regular file, so no folder of that name can be made.
    EXPECT_NE(MakeHistoryFolder(blocked), std::nullopt);
    fs::remove_all(root);
}

// Reads the real clock and user, so only the form and the range, at most 840 minutes either way,
// can be checked.
TEST(HistoryLocation, AnEventIsPlacedInUtcWithTheLocalOffsetAndItsUser) {
    const EventPlace place = EventPlaceNow("COM5");
    EXPECT_TRUE(std::regex_match(place.utcTime, std::regex(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}Z)"))) << place.utcTime;
    EXPECT_GE(place.utcOffsetMinutes, -14 * 60);
    EXPECT_LE(place.utcOffsetMinutes, 14 * 60);
    EXPECT_FALSE(place.user.empty());
    EXPECT_FALSE(place.computer.empty());
    EXPECT_EQ(place.port, "COM5");
}

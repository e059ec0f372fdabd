// The server password through CryptProtectData for this Windows user: back
// whole in any script, never as its text in the kept bytes, and bytes that
// are no protected password give nothing.
#include "ui/protected_password.h"

#include "tests/support/param_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

struct Password {
    const char* name;
    std::string utf8;
    std::u16string utf16;
};

void PrintTo(const Password& row, std::ostream* os) { *os << row.name; }

bool Holds(const std::vector<std::uint8_t>& bytes, const void* text, std::size_t size) {
    const auto* begin = static_cast<const std::uint8_t*>(text);
    return std::search(bytes.begin(), bytes.end(), begin, begin + size) != bytes.end();
}

class Passwords : public testing::TestWithParam<Password> {};

TEST_P(Passwords, ComeBackWholeAndAreNotInTheKeptBytes) {
    const auto kept = ProtectPassword(GetParam().utf8);
    ASSERT_TRUE(kept);
    EXPECT_EQ(UnprotectPassword(*kept), GetParam().utf8);
    EXPECT_FALSE(Holds(*kept, GetParam().utf8.data(), GetParam().utf8.size()));
    EXPECT_FALSE(Holds(*kept, GetParam().utf16.data(), GetParam().utf16.size() * sizeof(char16_t)));
}

INSTANTIATE_TEST_SUITE_P(Cases, Passwords,
                         testing::Values(Password{"Ascii", "Kessel-Raum 7!", u"Kessel-Raum 7!"},
                                         Password{"Cyrillic", "\xD0\xBF\xD0\xB0\xD1\x80\xD0\xBE\xD0\xBB\xD1\x8C",
                                                  u"\u043F\u0430\u0440\u043E\u043B\u044C"}),
                         ByName{});

TEST(ProtectedPassword, AnEmptyOneComesBackEmpty) {
    const auto kept = ProtectPassword("");
    ASSERT_TRUE(kept);
    EXPECT_EQ(UnprotectPassword(*kept), std::string());
}

TEST(ProtectedPassword, DamagedBytesGiveNothing) {
    auto kept = ProtectPassword("tech1-secret");
    ASSERT_TRUE(kept);
    kept->back() ^= 0x5A;
    EXPECT_FALSE(UnprotectPassword(*kept));
    EXPECT_FALSE(UnprotectPassword({}));
    EXPECT_FALSE(UnprotectPassword({1, 2, 3, 4}));
}

TEST(ProtectedPassword, TextThatIsNotUtf8IsRefused) { EXPECT_FALSE(ProtectPassword("\xFF\xFE")); }

}  // namespace

// A certificate's number from its calibration's event id: short, the same
// for the same id, read back as typed, and a mistyped one refused.
#include "core/certificate_number.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(CertificateNumber, IsNineSymbolsOfTheIdAndACheck) {
    // The first 45 bits of 3f2504e04f89 in base 32: 7 W J G 9 R 2 F H.
    EXPECT_EQ(CertificateNumber("3f2504e0-4f89-41d3-9a0c-0305e82c3301").substr(0, 10), "7WJG9-R2FH");
    EXPECT_EQ(CertificateNumber("3f2504e0-4f89-41d3-9a0c-0305e82c3301"),
              CertificateNumber("3F2504E0-4F89-41d3-0000-000000000000"));
    EXPECT_NE(CertificateNumber("3f2504e0-4f89-41d3-9a0c-0305e82c3301"),
              CertificateNumber("3f2504e0-4f81-41d3-9a0c-0305e82c3301"));
    const std::string number = CertificateNumber("00000000-0000-4000-8000-000000000000");
    EXPECT_EQ(number, "00000-00000");
    EXPECT_EQ(number.size(), 11u);
}

TEST(CertificateNumber, IsReadBackAsTypedAndAMistypeIsRefused) {
    const std::string number = CertificateNumber("9c4e7a10-55d2-4f3e-8a61-2b7c0e9d4f10");
    ASSERT_EQ(ReadCertificateNumber(number), number);
    std::string typed;
    for (const char c : number) {
        if (c == '-') continue;
        typed += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (typed.size() == 3) typed += ' ';
    }
    EXPECT_EQ(ReadCertificateNumber(typed), number);
    EXPECT_EQ(ReadCertificateNumber("o0000-00000"), "00000-00000");
    // Every single symbol changed, and every two neighbours swapped, is caught.
    const std::string symbols = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
    const std::string plain = number.substr(0, 5) + number.substr(6);
    for (std::size_t at = 0; at < plain.size(); ++at) {
        for (const char other : symbols) {
            if (other == plain[at]) continue;
            std::string wrong = plain;
            wrong[at] = other;
            EXPECT_FALSE(ReadCertificateNumber(wrong).has_value()) << wrong;
        }
        if (at + 1 < plain.size() && plain[at] != plain[at + 1]) {
            std::string swapped = plain;
            std::swap(swapped[at], swapped[at + 1]);
            EXPECT_FALSE(ReadCertificateNumber(swapped).has_value()) << swapped;
        }
    }
    for (const char* wrong : {"", "7WJG9-R2F", "7WJG9-R2FH11", "7WJG9-R2FU1", "7WJG9_R2FH1"}) {
        EXPECT_FALSE(ReadCertificateNumber(wrong).has_value()) << wrong;
    }
}

}  // namespace

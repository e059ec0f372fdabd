// The ODBC connection string as the technician types it: read into its
// attributes or refused with where and why, and written back with the
// password in braces.
#include "history/connection_string.h"

#include "tests/support/param_name.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Attributes = std::vector<std::pair<std::string, std::string>>;

struct ReadCase {
    const char* name;
    const char* text;
    Attributes attributes;  // empty: refused
    const char* problem;    // the refusal's text, when refused
};

void PrintTo(const ReadCase& row, std::ostream* os) { *os << row.name; }

class ConnectionStrings : public testing::TestWithParam<ReadCase> {};

TEST_P(ConnectionStrings, AreReadOrRefusedWithWhereAndWhy) {
    const ReadCase& row = GetParam();
    const ConnectionStringReading reading = ReadConnectionString(row.text);
    if (row.attributes.empty()) {
        EXPECT_FALSE(reading.string.has_value());
        EXPECT_EQ(reading.problem, row.problem);
        return;
    }
    ASSERT_TRUE(reading.string.has_value()) << reading.problem;
    EXPECT_EQ(reading.string->attributes, row.attributes);
    EXPECT_EQ(reading.problem, "");
}

INSTANTIATE_TEST_SUITE_P(
    Typed, ConnectionStrings,
    testing::Values(
        ReadCase{"TheExample", "Driver={PostgreSQL Unicode};Server=db.plant.local;Port=5432;Database=vq8;Uid=tech1;",
                 {{"Driver", "PostgreSQL Unicode"}, {"Server", "db.plant.local"}, {"Port", "5432"}, {"Database", "vq8"},
                  {"Uid", "tech1"}},
                 ""},
        ReadCase{"SpacesAndNoLastSemicolon", " Driver = {SQL Server} ; Server = db ",
                 {{"Driver", "SQL Server"}, {"Server", "db"}}, ""},
        ReadCase{"BracesHoldSemicolonsAndADoubledBrace", "DSN=team;Database={a;b=c}}d}",
                 {{"DSN", "team"}, {"Database", "a;b=c}d"}}, ""},
        ReadCase{"EmptyPartsBetweenSemicolons", ";;Driver={X};;", {{"Driver", "X"}}, ""},
        ReadCase{"UnclosedBraces", "Driver={PostgreSQL Unicode;Server=db", {}, "at character 8: a value in braces is not closed"},
        ReadCase{"TextAfterBraces", "Driver={X}y;Server=db", {}, "at character 11: text after a value in braces"},
        ReadCase{"BracesInsideAValue", "Driver=a{b};", {}, "at character 8: a value with braces must be in braces as a whole"},
        ReadCase{"ANameWithoutValue", "Driver={X};Server", {}, "at character 12: a name without \"=\" and a value"},
        ReadCase{"AValueWithoutName", "Driver={X};=db", {}, "at character 12: a value without a name"},
        ReadCase{"BracesInAName", "{Driver}=X", {}, "at character 1: a name cannot hold braces"},
        ReadCase{"TwiceTheSameNameInAnyCase", "Driver={X};SERVER=a;server=b", {}, "at character 21: \"server\" is given twice"},
        ReadCase{"APassword", "Driver={X};Uid=tech1;PWD=secret", {}, "at character 22: the password goes into its own field, not here"},
        ReadCase{"APasswordByItsLongName", "Driver={X};Password={s;t}", {}, "at character 12: the password goes into its own field, not here"},
        ReadCase{"TheGuidesTls", "Driver={X};SSLmode=verify-full;pqopt={sslrootcert=C:/ProgramData/VQ8/plant-ca.crt}",
                 {{"Driver", "X"}, {"SSLmode", "verify-full"}, {"pqopt", "sslrootcert=C:/ProgramData/VQ8/plant-ca.crt"}},
                 ""},
        // libpq would read C:certsca.crt.
        ReadCase{"ABackslashInLibpqsOptions", "Driver={X};pqopt={sslrootcert=C:\\certs\\ca.crt}", {},
                 "at character 18: libpq takes a backslash in pqopt for an escape: write a path with / "
                 "(pqopt={sslrootcert=C:/certs/plant-ca.crt})"},
        ReadCase{"AModeInLibpqsOptions", "Driver={X};pqopt={sslmode=require}", {},
                 "at character 18: the driver refuses sslmode in pqopt: give it as SSLmode=verify-full"},
        ReadCase{"Empty", "  ; ", {}, "the connection string is empty"},
        ReadCase{"NoDriverNorDataSource", "Server=db;Port=5432", {},
                 "the connection string names no driver (Driver={...}) or data source (DSN=...)"}),
    ByName());

TEST(ConnectionStringText, PutsThePasswordAndEveryValueThatNeedsItInBraces) {
    const ConnectionStringReading reading = ReadConnectionString("driver={PostgreSQL Unicode};Database={a;b};Uid=tech1");
    ASSERT_TRUE(reading.string.has_value()) << reading.problem;
    EXPECT_EQ(ConnectText(*reading.string, "p}w;d="),
              "driver={PostgreSQL Unicode};Database={a;b};Uid=tech1;PWD={p}}w;d=};");
    EXPECT_EQ(ConnectText(*reading.string, ""), "driver={PostgreSQL Unicode};Database={a;b};Uid=tech1;")
        << "no password: none added";
    // Read back, the text gives the same attributes and the password whole.
    const ConnectionStringReading again = ReadConnectionString(ConnectText(*reading.string, ""));
    ASSERT_TRUE(again.string.has_value()) << again.problem;
    EXPECT_EQ(again.string->attributes, reading.string->attributes);
}

TEST(ConnectionStringText, FindsAValueByItsNameInAnyCase) {
    const ConnectionStringReading reading = ReadConnectionString("Driver={X};SERVER=db");
    ASSERT_TRUE(reading.string.has_value()) << reading.problem;
    EXPECT_EQ(reading.string->Value("server"), "db");
    EXPECT_EQ(reading.string->Value("Port"), std::nullopt);
}

struct OptionCase {
    const char* name;
    const char* pqopt;
    const char* key;
    const char* value;  // null: none
};

void PrintTo(const OptionCase& row, std::ostream* os) { *os << row.name; }

class LibpqOptions : public testing::TestWithParam<OptionCase> {};

TEST_P(LibpqOptions, AreReadAsLibpqReadsThem) {
    const OptionCase& row = GetParam();
    const ConnectionStringReading reading = ReadConnectionString(std::string("Driver={X};pqopt={") + row.pqopt + "}");
    ASSERT_TRUE(reading.string.has_value()) << reading.problem;
    const std::optional<std::string> value = LibpqOption(*reading.string, row.key);
    EXPECT_EQ(value.has_value(), row.value != nullptr);
    if (row.value != nullptr) {
        EXPECT_EQ(value.value_or(""), row.value);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Options, LibpqOptions,
    testing::Values(OptionCase{"One", "sslrootcert=/etc/ca.crt", "sslrootcert", "/etc/ca.crt"},
                    OptionCase{"AmongOthers", "sslcert=a.crt  sslrootcert=b.crt sslkey=c.key", "sslrootcert", "b.crt"},
                    OptionCase{"SpacesAroundTheEqualsSign", "sslrootcert = b.crt", "sslrootcert", "b.crt"},
                    OptionCase{"InQuotes", "sslrootcert='C:/plant ca/ca.crt' sslcert=a", "sslrootcert", "C:/plant ca/ca.crt"},
                    OptionCase{"NotThere", "sslcert=a.crt", "sslrootcert", nullptr},
                    // libpq's keywords are lower case.
                    OptionCase{"AnotherCase", "SSLROOTCERT=b.crt", "sslrootcert", nullptr}),
    ByName());

}  // namespace

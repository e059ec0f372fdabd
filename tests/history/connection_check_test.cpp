// What Test connection says of a team server: what a login can do beyond
// adding and why, how the connection is protected, and the whole answer.
#include "history/connection_check.h"

#include "tests/support/param_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct PowersCase {
    const char* name;
    LoginPowers powers;
    std::vector<std::string> beyond;
};

void PrintTo(const PowersCase& row, std::ostream* os) { *os << row.name; }

LoginPowers Rights(bool update, bool erase, bool truncate) {
    LoginPowers powers;
    powers.mayUpdate = update;
    powers.mayDelete = erase;
    powers.mayTruncate = truncate;
    powers.updateRefused = powers.deleteRefused = powers.truncateRefused = true;
    return powers;
}

template <typename Change>
LoginPowers With(LoginPowers powers, Change change) {
    change(powers);
    return powers;
}

class Powers : public testing::TestWithParam<PowersCase> {};

TEST_P(Powers, BeyondAddingAreWhatTheRightsLeftPastTheTriggers) {
    EXPECT_EQ(PowersBeyondAdding(GetParam().powers), GetParam().beyond);
}

const std::vector<std::string> Everything{"change", "delete", "truncate", "drop"};

INSTANTIATE_TEST_SUITE_P(
    Logins, Powers,
    testing::Values(
        PowersCase{"ATechniciansUnderTheGuidesSetup", Rights(false, false, false), {}},
        PowersCase{"EveryRightButTheTriggersRefuse", Rights(true, true, true), {}},
        PowersCase{"NoTriggerButNoRight", With(LoginPowers{}, [](LoginPowers&) {}), {}},
        PowersCase{"ASuperuser", With(Rights(false, false, false), [](LoginPowers& p) { p.superuser = true; }), Everything},
        PowersCase{"TheTablesOwner", With(Rights(false, false, false), [](LoginPowers& p) { p.ownsTables = true; }),
                   Everything},
        PowersCase{"TheSchemasOwner", With(Rights(false, false, false), [](LoginPowers& p) { p.ownsSchema = true; }),
                   {"drop"}},
        // The function's owner makes the triggers let through what the rights allow.
        PowersCase{"TheFunctionsOwnerWithRights",
                   With(Rights(true, true, false), [](LoginPowers& p) { p.ownsFunction = true; }), {"change", "delete"}},
        PowersCase{"TheFunctionsOwnerWithoutRights",
                   With(Rights(false, false, false), [](LoginPowers& p) { p.ownsFunction = true; }), {}},
        PowersCase{"TruncateWithoutItsTrigger",
                   With(Rights(false, false, true), [](LoginPowers& p) { p.truncateRefused = false; }), {"truncate"}},
        PowersCase{"UpdateWithItsTriggerOff",
                   With(Rights(true, false, false), [](LoginPowers& p) { p.updateRefused = false; }), {"change"}}),
    ByName());

struct AskedCase {
    const char* name;
    const char* text;
    const char* mode;
    const char* authority;
    const char* server;
};

void PrintTo(const AskedCase& row, std::ostream* os) { *os << row.name; }

class Asked : public testing::TestWithParam<AskedCase> {};

TEST_P(Asked, LinksAreReadFromTheConnectionString) {
    const AskedCase& row = GetParam();
    const ConnectionStringReading reading = ReadConnectionString(row.text);
    ASSERT_TRUE(reading.string.has_value()) << reading.problem;
    const LinkSecurity link = AskedLink(*reading.string);
    EXPECT_EQ(link.mode, row.mode);
    EXPECT_EQ(link.certificateAuthority, row.authority);
    EXPECT_EQ(link.server, row.server);
    EXPECT_FALSE(link.encrypted) << "the server says that";
}

INSTANTIATE_TEST_SUITE_P(
    Strings, Asked,
    testing::Values(
        AskedCase{"TheGuidesExample",
                  "Driver={PostgreSQL Unicode};Server=db.plant.local;Uid=tech1;SSLmode=verify-full;"
                  "pqopt={sslrootcert=C:/ProgramData/VQ8/plant-ca.crt}",
                  "verify-full", "C:/ProgramData/VQ8/plant-ca.crt", "db.plant.local"},
        AskedCase{"NothingAsked", "Driver={PostgreSQL Unicode};Server=db", "disable", "", "db"},
        AskedCase{"TheModeInAnyCase", "Driver={X};Servername=db;sslmode=Require", "require", "", "db"},
        AskedCase{"TheDriversShortName", "Driver={X};Server=db;CA=verify-ca", "verify-ca", "", "db"},
        AskedCase{"ACaFileInQuotes", "Driver={X};Server=db;SSLmode=verify-ca;pqopt={sslcert=a.crt sslrootcert='C:/plant ca/ca.crt'}",
                  "verify-ca", "C:/plant ca/ca.crt", "db"}),
    ByName());

struct AnswerCase {
    const char* name;
    ConnectionCheck check;
    const char* text;
};

void PrintTo(const AnswerCase& row, std::ostream* os) { *os << row.name; }

LinkSecurity Link(bool encrypted, const char* mode, const char* authority) {
    return {encrypted, encrypted ? "TLSv1.3" : "", mode, authority, "db.plant.local"};
}

ConnectionCheck Connected(LoginPowers powers, LinkSecurity link, const char* problem = "") {
    return {true, problem, 2, powers, link};
}

class Answers : public testing::TestWithParam<AnswerCase> {};

TEST_P(Answers, SayWhatTheLoginCanDoAndHowTheLinkIsProtected) {
    EXPECT_EQ(ConnectionCheckText(GetParam().check), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Checks, Answers,
    testing::Values(
        AnswerCase{"NotConnected", {false, "the server refused the user name or the password", 0, {}, {}},
                   "Not connected: the server refused the user name or the password"},
        AnswerCase{"AsTheGuideSays", Connected(Rights(false, false, false), Link(true, "verify-full", "C:/VQ8/ca.crt")),
                   "Connected: the server holds the history (version 2); this login can only add. The connection is "
                   "encrypted (TLSv1.3) and the server's certificate was checked: issued for db.plant.local by the CA in "
                   "C:/VQ8/ca.crt."},
        AnswerCase{"CheckedAgainstLibpqsOwnList", Connected(Rights(false, false, false), Link(true, "verify-full", "")),
                   "Connected: the server holds the history (version 2); this login can only add. The connection is "
                   "encrypted (TLSv1.3) and the server's certificate was checked: issued for db.plant.local by a CA of "
                   "the user's root.crt (libpq's default)."},
        AnswerCase{"CheckedButNotItsName", Connected(Rights(false, false, false), Link(true, "verify-ca", "C:/VQ8/ca.crt")),
                   "Connected: the server holds the history (version 2); this login can only add. The connection is "
                   "encrypted (TLSv1.3); the server's certificate was checked against the CA in C:/VQ8/ca.crt, but not "
                   "the name it was issued for (SSLmode=verify-ca)."},
        // libpq's require with a CA's file checks as verify-ca.
        AnswerCase{"RequireWithACa", Connected(Rights(false, false, false), Link(true, "require", "C:/VQ8/ca.crt")),
                   "Connected: the server holds the history (version 2); this login can only add. The connection is "
                   "encrypted (TLSv1.3); the server's certificate was checked against the CA in C:/VQ8/ca.crt, but not "
                   "the name it was issued for (SSLmode=require)."},
        AnswerCase{"EncryptedUnchecked", Connected(Rights(false, false, false), Link(true, "prefer", "")),
                   "Connected: the server holds the history (version 2); this login can only add. The connection is "
                   "encrypted (TLSv1.3), but the server's certificate was not checked (SSLmode=prefer): "
                   "SSLmode=verify-full with the plant's CA makes sure it is the team's server."},
        AnswerCase{"AnOwnerInClearOnANewerServer",
                   {true, "the server's history was made by a newer version of the tool: it is read, and nothing is "
                          "added to it",
                    3, With(LoginPowers{}, [](LoginPowers& p) { p.ownsTables = true; }), Link(false, "disable", "")},
                   "Connected: the server holds the history (version 3). Warning: this login can also change, delete, "
                   "truncate and drop the history (it owns the history's tables); a technician's login should only "
                   "add: see the team server's setup in the user guide. The server's history was made by a newer "
                   "version of the tool: it is read, and nothing is added to it. Warning: the connection is not "
                   "encrypted, so the password and the history cross the network as they are: add SSLmode=verify-full "
                   "and the CA's file (pqopt={sslrootcert=...}) to the connection string, or SSLmode=require where the "
                   "plant has no CA of its own."},
        AnswerCase{"TruncateAlone",
                   Connected(With(Rights(false, false, true), [](LoginPowers& p) { p.truncateRefused = false; }),
                             Link(true, "verify-full", "C:/VQ8/ca.crt")),
                   "Connected: the server holds the history (version 2). Warning: this login can also truncate the "
                   "history (its rights allow it and no trigger refuses it); a technician's login should only add: see "
                   "the team server's setup in the user guide. The connection is encrypted (TLSv1.3) and the server's "
                   "certificate was checked: issued for db.plant.local by the CA in C:/VQ8/ca.crt."}),
    ByName());

}  // namespace

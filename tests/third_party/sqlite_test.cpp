// SQLite as the programs link it: the pinned version, a UTF-8 path, WAL
// with synchronous=FULL, and the compile-time options the build chose.
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>

#include "sqlite_test_names.h"

namespace {

namespace fs = std::filesystem;

// The first column of the first row of `sql`, as text ("" for none).
std::string QueryText(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    // A failed prepare leaves the statement null. The step then returns no row and finalizing null
    // does nothing, so the caller gets "" beside the reported failure.
    EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    std::string text;
    if (sqlite3_step(statement) == SQLITE_ROW) {
        const unsigned char* value = sqlite3_column_text(statement, 0);
        // An SQL NULL comes as a null pointer and stays "". The text belongs to the statement, so
        // it is copied before sqlite3_finalize frees it.
        if (value) text = reinterpret_cast<const char*>(value);
    }
    sqlite3_finalize(statement);
    return text;
}

void Exec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    const int status = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    EXPECT_EQ(status, SQLITE_OK) << (error ? error : "") << " in " << sql;
    // SQLite allocates the message, so SQLite must free it; after a success it is null, which
    // sqlite3_free accepts.
    sqlite3_free(error);
}

class SqliteFile : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        // A random number and the clock's ticks together keep test processes that run at the same
        // time out of each other's folders.
        folder = fs::temp_directory_path() /
                 fs::u8path("vq8-sqlite-" + std::to_string(random()) + "-" +
                            std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        fs::create_directories(folder / fs::u8path(NonAsciiFolder));
    }
    void TearDown() override {
        // With an error code remove_all does not throw for a file it cannot delete, so a leftover
        // folder fails no test.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // The database's path as UTF-8, the way SQLite takes it.
    std::string DatabaseUtf8() const { return (folder / fs::u8path(NonAsciiFolder) / "history.sqlite").u8string(); }

    fs::path folder;
};

TEST(Sqlite, IsThePinnedVersion) {
    EXPECT_STREQ(sqlite3_libversion(), VQ8_SQLITE_PINNED_VERSION);
    // The functions answer from the linked library and the macros from the included header, so a
    // header of another SQLite fails here.
    EXPECT_STREQ(sqlite3_libversion(), SQLITE_VERSION);
    EXPECT_STREQ(sqlite3_sourceid(), SQLITE_SOURCE_ID);
}

TEST(Sqlite, HasTheChosenOptions) {
    // 1 is the serialized mode, in which threads may share a connection.
    EXPECT_EQ(sqlite3_threadsafe(), 1);
    for (const char* option : {"THREADSAFE=1", "DQS=0", "DEFAULT_MEMSTATUS=0", "OMIT_LOAD_EXTENSION", "OMIT_DEPRECATED",
                               "OMIT_SHARED_CACHE", "OMIT_PROGRESS_CALLBACK", "USE_ALLOCA", "MAX_EXPR_DEPTH=0",
                               "LIKE_DOESNT_MATCH_BLOBS", "OMIT_JSON", "OMIT_DECLTYPE"}) {
        // An option given with a value must match that value too; one given by name alone matches
        // however it was set.
        EXPECT_EQ(sqlite3_compileoption_used(option), 1) << option;
    }
}

TEST_F(SqliteFile, OpensByUtf8PathInWalWithFullSync) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(DatabaseUtf8().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
              SQLITE_OK);
    EXPECT_EQ(QueryText(db, "PRAGMA journal_mode=WAL"), "wal");
    Exec(db, "PRAGMA synchronous=FULL");
    // SQLite reports the level as a number: 2 stands for FULL.
    EXPECT_EQ(QueryText(db, "PRAGMA synchronous"), "2");
    Exec(db, "CREATE TABLE service(serial INTEGER, note TEXT); INSERT INTO service VALUES (472019, 'Ω');");
    // This must be looked at while the database is open, since closing the last connection
    // normally removes the -wal file.
    EXPECT_TRUE(fs::exists(fs::u8path(DatabaseUtf8() + "-wal")));
    // The close would report busy if a statement were still open; QueryText finalizes its own.
    ASSERT_EQ(sqlite3_close(db), SQLITE_OK);

    // The file has the name asked for, and WAL stays the file's mode.
    ASSERT_TRUE(fs::exists(fs::u8path(DatabaseUtf8())));
    // Opened without the create flag and read-only, so the mode and the row below can only come
    // from what the first connection stored.
    ASSERT_EQ(sqlite3_open_v2(DatabaseUtf8().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    EXPECT_EQ(QueryText(db, "PRAGMA journal_mode"), "wal");
    EXPECT_EQ(QueryText(db, "SELECT note FROM service WHERE serial = 472019"), "Ω");
    EXPECT_EQ(sqlite3_close(db), SQLITE_OK);
}

}  // namespace

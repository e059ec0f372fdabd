#pragma once

// The states an SQLite file in WAL mode went through, one per commit in its
// write-ahead log: exactly what a crash or a kill at any moment could have
// left, for a test that an action's events are all there or none. Read from
// the file and its "-wal" as they lie on the disk, while the writer runs or
// after it was killed (a clean close folds the log into the file and
// removes it), and while nothing was checkpointed (SQLite does so by itself
// at 1000 pages of log).
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace wal_commits {

inline std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

inline std::uint32_t BigEndian(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// SQLite's running checksum of the log over `bytes[from, from + size)`.
inline void Checksum(const std::string& bytes, std::size_t from, std::size_t size, bool bigEndianWords,
                     std::uint32_t& s0, std::uint32_t& s1) {
    const auto word = [&](std::size_t at) {
        if (bigEndianWords) return BigEndian(bytes, at);
        std::uint32_t value = 0;
        for (std::size_t i = 4; i-- > 0;) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
        return value;
    };
    for (std::size_t at = from; at + 8 <= from + size; at += 8) {
        s0 += word(at) + s1;
        s1 += word(at + 4) + s0;
    }
}

}  // namespace wal_commits

// Where each commit of the log ends, in bytes of the "-wal" file, in commit
// order: the frames SQLite itself would recover (its salts and running
// checksum), none for a missing or reset log.
inline std::vector<std::size_t> WalCommitEnds(const std::string& wal) {
    using namespace wal_commits;
    constexpr std::size_t HeaderSize = 32;
    constexpr std::size_t FrameHeaderSize = 24;
    std::vector<std::size_t> ends;
    if (wal.size() < HeaderSize) return ends;
    const std::uint32_t magic = BigEndian(wal, 0);
    if (magic != 0x377f0682 && magic != 0x377f0683) return ends;
    const bool bigEndianWords = magic == 0x377f0683;
    const std::size_t pageSize = BigEndian(wal, 8) == 1 ? 65536 : BigEndian(wal, 8);
    std::uint32_t s0 = 0;
    std::uint32_t s1 = 0;
    Checksum(wal, 0, 24, bigEndianWords, s0, s1);
    if (s0 != BigEndian(wal, 24) || s1 != BigEndian(wal, 28)) return ends;
    for (std::size_t frame = HeaderSize; frame + FrameHeaderSize + pageSize <= wal.size();
         frame += FrameHeaderSize + pageSize) {
        if (wal.compare(frame + 8, 8, wal, 16, 8) != 0) break;  // a frame of an earlier round of the log
        Checksum(wal, frame, 8, bigEndianWords, s0, s1);
        Checksum(wal, frame + FrameHeaderSize, pageSize, bigEndianWords, s0, s1);
        if (s0 != BigEndian(wal, frame + 16) || s1 != BigEndian(wal, frame + 20)) break;
        if (BigEndian(wal, frame + 4) != 0) ends.push_back(frame + FrameHeaderSize + pageSize);
    }
    return ends;
}

// A number `sql` answers on the database at `path`, opened as a copy
// would be; nothing when it did not answer.
inline std::optional<std::int64_t> QueryNumber(const std::string& path, const std::string& sql) {
    sqlite3* database = nullptr;
    std::optional<std::int64_t> number;
    if (sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(database, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            number = sqlite3_column_int64(statement, 0);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close_v2(database);
    return number;
}

// What `sql` answers (one number) on each state the file at `database` went
// through since its log held `fromEnd` bytes (0: since the log began): the
// file and its log as they lie are copied into `scratch` and the log cut
// after each commit in turn.
inline std::vector<std::optional<std::int64_t>> NumberAfterEachCommit(const std::filesystem::path& database,
                                                                      const std::filesystem::path& scratch,
                                                                      const std::string& sql, std::size_t fromEnd = 0) {
    namespace fs = std::filesystem;
    const std::string file = wal_commits::FileBytes(database);
    const std::string wal = wal_commits::FileBytes(database.string() + "-wal");
    std::vector<std::optional<std::int64_t>> numbers;
    for (const std::size_t end : WalCommitEnds(wal)) {
        if (end <= fromEnd) continue;
        std::error_code error;
        fs::remove_all(scratch, error);
        fs::create_directories(scratch, error);
        const fs::path copy = scratch / "state.sqlite";
        std::ofstream(copy, std::ios::binary) << file;
        std::ofstream(copy.string() + "-wal", std::ios::binary) << wal.substr(0, end);
        numbers.push_back(QueryNumber(copy.string(), sql));
    }
    std::error_code error;
    fs::remove_all(scratch, error);
    return numbers;
}

// How long the log is now, in bytes up to its last commit: a mark for NumberAfterEachCommit.
inline std::size_t WalCommittedEnd(const std::filesystem::path& database) {
    const std::vector<std::size_t> ends = WalCommitEnds(wal_commits::FileBytes(database.string() + "-wal"));
    return ends.empty() ? 0 : ends.back();
}

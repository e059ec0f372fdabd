#pragma once

// Writes in a history file that no server has taken yet: the upload's
// tests and the bench hand them over.
#include "history/sqlite_history_store.h"

#include <cstdint>
#include <cstdio>
#include <string>

// Adds `count` confirmed writes of the offset to `store`, asked as 0, 1,
// 2, ..., one second apart from 2026-12-21T00:00:00Z; false when one was
// not kept.
inline bool AddWaitingWrites(SqliteHistoryStore& store, int count, std::int32_t serialNumber) {
    for (int index = 0; index < count; ++index) {
        char time[32];
        std::snprintf(time, sizeof time, "2026-12-21T%02d:%02d:%02dZ", index / 3600 % 24, index / 60 % 60, index % 60);
        const std::string asked = std::to_string(index);
        const WriteEventRecord write{{time, 60, "tech1", "LAPTOP-7", "COM5", {}}, serialNumber, "offset", asked, "",
                                     asked, true, "", "Write button"};
        if (!store.AddWrite(write).ok) return false;
    }
    return true;
}

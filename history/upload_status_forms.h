#pragma once

#include "history/history_uploader.h"

#include <string>
#include <vector>

// The status bar's history part while a team server is chosen: the whole
// text (UploadStatusText), then a short one for a part too narrow for it,
// whose tooltip keeps the whole one: "History: 12 waiting" for "History:
// 12 events waiting for the server (offline since 09:14)".
std::vector<std::string> UploadStatusForms(const UploadStatus& status);

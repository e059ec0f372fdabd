/*
 * Recognises a picture by its leading bytes, packs it into a base64 data: URI and unpacks it
 * again. Unpacking puts the decoded bytes through the same check that a picture file gets, so size
 * and format limits hold in both directions.
 */
#include "core/logo_image.h"

#include "core/base64_text.h"

namespace {

bool StartsWith(std::string_view bytes, std::string_view start) {
    // substr cuts at the end of the bytes, so a file shorter than the signature compares unequal
    // instead of being read past its end.
    return bytes.substr(0, start.size()) == start;
}

}  // namespace

std::optional<std::string> LogoMediaType(std::string_view bytes) {
    if (StartsWith(bytes, std::string_view("\x89PNG\r\n\x1a\n", 8))) return std::string("image/png");
    if (StartsWith(bytes, std::string_view("\xff\xd8\xff", 3))) return std::string("image/jpeg");
    return std::nullopt;
}

std::optional<std::string> LogoProblem(std::string_view bytes, const TextLanguage& language) {
    if (bytes.empty()) return std::string(TrIn(language, "the file is empty"));
    if (bytes.size() > MaxLogoSize) return std::string(TrIn(language, "the file is larger than 256 KiB"));
    if (!LogoMediaType(bytes)) return std::string(TrIn(language, "the file is no PNG or JPEG picture"));
    return std::nullopt;
}

std::string LogoDataUri(std::string_view bytes) {
    return "data:" + LogoMediaType(bytes).value_or("application/octet-stream") + ";base64," + Base64Text(bytes);
}

std::optional<std::string> LogoFromDataUri(std::string_view uri) {
    for (const char* type : {"image/png", "image/jpeg"}) {
        const std::string start = std::string("data:") + type + ";base64,";
        if (!StartsWith(uri, start)) continue;
        std::optional<std::string> bytes = Base64Bytes(uri.substr(start.size()));
        // The declared type must match the bytes: a JPEG labelled image/png is refused.
        // LogoProblem has passed by then, so LogoMediaType has a value to dereference.
        if (!bytes || LogoProblem(*bytes) || *LogoMediaType(*bytes) != type) return std::nullopt;
        return bytes;
    }
    return std::nullopt;
}

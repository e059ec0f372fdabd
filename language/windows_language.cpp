#include "language/windows_language.h"

namespace {

struct Named {
    std::uint16_t id;
    const char* name;
};

// Whole identifiers: the regions of the catalogues' languages, and
// Chinese, where the region tells the script (Simplified in China and
// Singapore, Traditional in Taiwan, Hong Kong and Macao).
constexpr Named Regions[] = {
    {0x0407, "de_DE"}, {0x0807, "de_CH"}, {0x0C07, "de_AT"}, {0x1007, "de_LU"}, {0x1407, "de_LI"},
    {0x040C, "fr_FR"}, {0x080C, "fr_BE"}, {0x0C0C, "fr_CA"}, {0x100C, "fr_CH"}, {0x140C, "fr_LU"},
    {0x180C, "fr_MC"}, {0x040A, "es_ES"}, {0x0C0A, "es_ES"}, {0x080A, "es_MX"}, {0x2C0A, "es_AR"},
    {0x340A, "es_CL"}, {0x240A, "es_CO"}, {0x280A, "es_PE"}, {0x200A, "es_VE"}, {0x540A, "es_US"},
    {0x0804, "zh_CN"}, {0x1004, "zh_SG"}, {0x0404, "zh_TW"}, {0x0C04, "zh_HK"}, {0x1404, "zh_MO"},
    {0x0409, "en_US"}, {0x0809, "en_GB"},
};

// Primary languages (the low ten bits) by their ISO 639 code.
constexpr Named Languages[] = {
    {0x01, "ar"}, {0x02, "bg"}, {0x03, "ca"}, {0x05, "cs"}, {0x06, "da"}, {0x07, "de"}, {0x08, "el"},
    {0x09, "en"}, {0x0A, "es"}, {0x0B, "fi"}, {0x0C, "fr"}, {0x0D, "he"}, {0x0E, "hu"}, {0x0F, "is"},
    {0x10, "it"}, {0x11, "ja"}, {0x12, "ko"}, {0x13, "nl"}, {0x14, "nb"}, {0x15, "pl"}, {0x16, "pt"},
    {0x18, "ro"}, {0x19, "ru"}, {0x1A, "hr"}, {0x1B, "sk"}, {0x1D, "sv"}, {0x1E, "th"}, {0x1F, "tr"},
    {0x21, "id"}, {0x22, "uk"}, {0x24, "sl"}, {0x25, "et"}, {0x26, "lv"}, {0x27, "lt"}, {0x2A, "vi"},
};

}  // namespace

std::string LanguageOfWindowsId(std::uint16_t id) {
    for (const Named& region : Regions) {
        if (region.id == id) return region.name;
    }
    // Chinese of a region the table does not name: its script is unknown.
    const auto primary = static_cast<std::uint16_t>(id & 0x3FFu);
    if (primary == 0x04) return {};
    for (const Named& language : Languages) {
        if (language.id == primary) return language.name;
    }
    return {};
}

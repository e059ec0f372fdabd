// Texts a technician types into a certificate (the name, the lot numbers):
// whatever the bytes, the page's markup stays the same and its text is
// UTF-8 that makes no markup.
#include "core/calibration_certificate.h"
#include "core/html_text.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void Check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}

bool IsUtf8(const std::string& text) {
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                                                    : lead >= 0xF0 && lead <= 0xF4                          ? 4
                                                                                                             : 0;
        if (length == 0 || at + length > text.size()) return false;
        for (std::size_t index = 1; index < length; ++index) {
            if ((static_cast<unsigned char>(text[at + index]) & 0xC0u) != 0x80u) return false;
        }
        at += length;
    }
    return true;
}

// What makes markup: the five characters, and & only as one of the references written.
bool MakesNoMarkup(const std::string& html) {
    for (std::size_t at = 0; at < html.size(); ++at) {
        const char c = html[at];
        if (c == '<' || c == '>' || c == '"' || c == '\'') return false;
        if (c != '&') continue;
        bool known = false;
        for (const char* reference : {"&amp;", "&lt;", "&gt;", "&quot;", "&#39;"}) {
            known = known || html.compare(at, std::char_traits<char>::length(reference), reference) == 0;
        }
        if (!known) return false;
    }
    return true;
}

std::size_t Tags(const std::string& html) {
    std::size_t count = 0;
    for (const char c : html) count += c == '<' ? 1 : 0;
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    const std::string technician = provider.ConsumeRandomLengthString(200);
    const std::string lot = provider.ConsumeRemainingBytesAsString();
    const std::string escaped = HtmlText(technician);
    Check(IsUtf8(escaped), "escaped text is no UTF-8");
    Check(MakesNoMarkup(escaped), "escaped text makes markup");

    CalibrationRecord record;
    record.points[0].used = true;
    static const std::size_t plainTags = Tags(CertificateHtml(record, {"", {"", ""}, "0", "c"}));
    const std::string html = CertificateHtml(record, {technician, {lot, lot}, "0", "c"});
    Check(Tags(html) == plainTags, "the certificate's markup changed");
    Check(IsUtf8(html), "the certificate is no UTF-8");
    return 0;
}

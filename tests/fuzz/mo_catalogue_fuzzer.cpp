// Message catalogues (.mo files) and plural rules are outside input: any
// bytes are read without harm; a catalogue that is read gives only UTF-8
// texts that lie inside it, and its rule a form below its count.
#include "language/catalogue_lookup.h"
#include "language/mo_catalogue.h"
#include "language/plural_forms.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void Check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}

void CheckRule(const PluralForms& rule) {
    for (unsigned long n : {0ul, 1ul, 2ul, 5ul, 11ul, 21ul, 101ul, 1000000ul}) {
        const auto form = rule.FormFor(n);
        if (form) Check(*form < rule.Count(), "a form beyond the rule's count");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (auto rule = PluralForms::Read(bytes)) CheckRule(*rule);

    auto read = MoCatalogue::Read(bytes);
    const MoCatalogue* catalogue = std::get_if<MoCatalogue>(&read);
    if (catalogue == nullptr) return 0;
    CheckRule(catalogue->Plurals());
    // Every text read whole (AddressSanitizer sees a read beyond the
    // catalogue's copy): the English one given, or one no longer than the file.
    const auto inside = [&](const char* found, const char* english) {
        return found == english || std::strlen(found) < size;
    };
    for (const char* text : {"Slope", "%lu value differs", "", "Usage: vq8ctl ports\n"}) {
        Check(inside(LookUp(catalogue, text), text), "a text beyond the catalogue");
        const char* plural = LookUpPlural(catalogue, text, "many", 3);
        Check(plural == text || inside(plural, "many"), "a plural beyond the catalogue");
        Check(inside(LookUpInContext(catalogue, "menu", text), text), "a text in a context beyond the catalogue");
    }
    Check(catalogue->HeaderField("Plural-Forms").size() < size, "a header field beyond the catalogue");
    return 0;
}

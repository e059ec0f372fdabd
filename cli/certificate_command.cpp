#include "cli/commands.h"
#include "cli/console.h"
#include "cli/exit_code.h"
#include "cli/history_policy.h"
#include "cli/history_text.h"
#include "cli/number_argument.h"
#include "cli/output.h"
#include "cli/text_file.h"
#include "core/calibration_certificate.h"
#include "core/certificate_number.h"
#include "core/configuration_difference.h"
#include "history/history_location.h"
#include "language/interface_languages.h"
#include "language/language_choice.h"
#include "language/translation.h"

#include "commit.h"
#include "version.h"

namespace {

// The technician named on the certificate: --technician, else the user.
std::string Technician(const CommandLine& line) {
    if (const std::optional<std::string> name = line.Value("--technician")) return *name;
    return EventPlaceNow("").user;
}

// The languages --language takes, by their names: "de, en, es, fr and zh_CN".
std::string LanguageNames(const std::vector<InterfaceLanguage>& languages) {
    std::vector<const char*> names;
    for (const InterfaceLanguage& language : languages) names.push_back(language.name.c_str());
    return NameList(names);
}

// The certificate's language: --language, else the interface's; nothing
// with the message said for a language the tool does not speak.
std::optional<TextLanguage> CertificateLanguage(const CommandLine& line) {
    const std::optional<std::string> given = line.Value("--language");
    if (!given) return TextLanguage();
    const std::vector<InterfaceLanguage> languages = InterfaceLanguages();
    std::vector<std::string> names;
    for (const InterfaceLanguage& language : languages) names.push_back(language.name);
    // "de_DE" is German, as a locale names it.
    if (!CatalogueFor(*given, names).empty()) return TextLanguage::Named(*given);
    // TRANSLATORS: the language as typed, then the names --language takes ("de, en, es, fr and zh_CN").
    PrintMessage(Formatted(Tr("--language \"%s\" is no language of the tool: %s"), given->c_str(),
                           LanguageNames(languages).c_str()));
    return std::nullopt;
}

}  // namespace

int RunCertificate(const CommandLine& line) {
    if (line.words.size() != 1) {
        PrintMessage(Tr("certificate needs a SERIAL (see vq8ctl certificate --help)"));
        return ExitUsage;
    }
    const std::optional<std::int32_t> serial = SerialArgument(line.words[0]);
    if (!serial) {
        PrintMessage(Formatted(Tr("\"%s\" is no serial number"), line.words[0].c_str()));
        return ExitUsage;
    }
    const std::optional<std::string> output = line.Value("--output");
    if (!output || output->empty()) {
        PrintMessage(Tr("certificate needs --output FILE, or --output - for standard output"));
        return ExitUsage;
    }
    const std::optional<TextLanguage> language = CertificateLanguage(line);
    if (!language) return ExitUsage;
    std::uint64_t number = 1;
    if (const std::optional<std::string> given = line.Value("--calibration")) {
        const std::optional<std::uint64_t> counted = CountArgument(*given);
        if (!counted) {
            PrintMessage(Formatted(Tr("--calibration \"%s\" is not a whole number above 0 (1 is the newest)"), given->c_str()));
            return ExitUsage;
        }
        number = *counted;
    }
    SqliteHistoryStore store;
    if (const int opened = OpenHistoryToRead(line, store); opened != ExitDone) return opened;
    const std::optional<TransmitterSummary> transmitter = TransmitterOf(store, *serial, DemonstrationsOf(line));
    if (!transmitter) {
        // TRANSLATORS: the history's file and the serial number.
        PrintMessage(Formatted(Tr("history: %s: no transmitter with serial number %ld"), store.Path().c_str(),
                               static_cast<long>(*serial)));
        return ExitUsage;
    }
    const std::vector<CalibrationEvent> calibrations = EventsOf(store, *transmitter).calibrations;
    if (calibrations.empty()) {
        PrintMessage(Formatted(Tr("history: %s: transmitter %ld has no calibration: nothing was written"),
                               store.Path().c_str(), static_cast<long>(*serial)));
        return ExitUsage;
    }
    if (number > calibrations.size()) {
        const auto count = static_cast<unsigned long>(calibrations.size());
        // TRANSLATORS: the calibration asked for (2 is the one before the newest), the serial number, how many there are.
        PrintMessage(Formatted(TrN("--calibration %llu: transmitter %ld has %lu calibration: nothing was written",
                                   "--calibration %llu: transmitter %ld has %lu calibrations: nothing was written", count),
                               static_cast<unsigned long long>(number), static_cast<long>(*serial), count));
        return ExitUsage;
    }
    const CalibrationEvent& calibration = calibrations[static_cast<std::size_t>(number - 1)];
    const CalibrationRecord& record = calibration.record;
    CertificateDetails details;
    details.technician = Technician(line);
    details.lots[0] = line.Value("--lot").value_or("");
    details.lots[1] = line.Value("--lot2").value_or("");
    if (!details.lots[1].empty() && record.singlePoint) {
        // TRANSLATORS: %s is the calibration's time.
        PrintMessage(Formatted(Tr("--lot2: the calibration of %s has one point: nothing was written"), record.time.c_str()));
        return ExitUsage;
    }
    const char* const expiryOptions[] = {"--expiry", "--expiry2"};
    for (std::size_t index = 0; index < 2; ++index) {
        details.expiries[index] = line.Value(expiryOptions[index]).value_or("");
        if (const std::optional<std::string> problem = ExpiryProblem(details.expiries[index])) {
            PrintMessage(Formatted(Tr("%s %s: nothing was written"), expiryOptions[index], problem->c_str()));
            return ExitUsage;
        }
    }
    if (!details.expiries[1].empty() && record.singlePoint) {
        PrintMessage(Formatted(Tr("--expiry2: the calibration of %s has one point: nothing was written"), record.time.c_str()));
        return ExitUsage;
    }
    details.toolVersion = VQ8_VERSION_TEXT;
    details.commit = VQ8_COMMIT_TEXT;
    if (!calibration.place.eventId.empty()) details.number = CertificateNumber(calibration.place.eventId);
    // The organisation that issues the certificate now: the policy's in force.
    const CurrentPolicyReading policy = PolicyOfHistory(line);
    if (!policy.problem.empty()) {
        PrintMessage(Formatted(Tr("history: %s; the certificate names no organisation"), policy.problem.c_str()));
    }
    details.organisation = policy.inForce.policy.organisation;
    const std::string html = CertificateHtml(record, details, *language);
    if (*output == "-") {
        MakeStandardOutputBinary();
        PrintResult(html);
        return ExitDone;
    }
    if (const std::optional<std::string> error = ReplaceFile(*output, html)) {
        PrintMessage(Formatted(Tr("%s: the certificate could not be written: %s"), output->c_str(), error->c_str()));
        return ExitUsage;
    }
    return ExitDone;
}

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
#include "history/history_location.h"

#include "commit.h"
#include "version.h"

namespace {

// The technician named on the certificate: --technician, else the user.
std::string Technician(const CommandLine& line) {
    if (const std::optional<std::string> name = line.Value("--technician")) return *name;
    return EventPlaceNow("").user;
}

}  // namespace

int RunCertificate(const CommandLine& line) {
    if (line.words.size() != 1) {
        PrintMessage("certificate needs a SERIAL (see vq8ctl certificate --help)");
        return ExitUsage;
    }
    const std::optional<std::int32_t> serial = SerialArgument(line.words[0]);
    if (!serial) {
        PrintMessage("\"" + line.words[0] + "\" is no serial number");
        return ExitUsage;
    }
    const std::optional<std::string> output = line.Value("--output");
    if (!output || output->empty()) {
        PrintMessage("certificate needs --output FILE, or --output - for standard output");
        return ExitUsage;
    }
    std::uint64_t number = 1;
    if (const std::optional<std::string> given = line.Value("--calibration")) {
        const std::optional<std::uint64_t> counted = CountArgument(*given);
        if (!counted) {
            PrintMessage("--calibration \"" + *given + "\" is not a whole number above 0 (1 is the newest)");
            return ExitUsage;
        }
        number = *counted;
    }
    SqliteHistoryStore store;
    if (const int opened = OpenHistoryToRead(line, store); opened != ExitDone) return opened;
    const std::optional<TransmitterSummary> transmitter = TransmitterOf(store, *serial, DemonstrationsOf(line));
    if (!transmitter) {
        PrintMessage("history: " + store.Path() + ": no transmitter with serial number " + std::to_string(*serial));
        return ExitUsage;
    }
    const std::vector<CalibrationEvent> calibrations = EventsOf(store, *transmitter).calibrations;
    if (calibrations.empty()) {
        PrintMessage("history: " + store.Path() + ": transmitter " + std::to_string(*serial) +
                     " has no calibration: nothing was written");
        return ExitUsage;
    }
    if (number > calibrations.size()) {
        PrintMessage("--calibration " + std::to_string(number) + ": transmitter " + std::to_string(*serial) + " has " +
                     std::to_string(calibrations.size()) +
                     (calibrations.size() == 1 ? " calibration" : " calibrations") + ": nothing was written");
        return ExitUsage;
    }
    const CalibrationEvent& calibration = calibrations[static_cast<std::size_t>(number - 1)];
    const CalibrationRecord& record = calibration.record;
    CertificateDetails details;
    details.technician = Technician(line);
    details.lots[0] = line.Value("--lot").value_or("");
    details.lots[1] = line.Value("--lot2").value_or("");
    if (!details.lots[1].empty() && record.singlePoint) {
        PrintMessage("--lot2: the calibration of " + record.time + " has one point: nothing was written");
        return ExitUsage;
    }
    const char* const expiryOptions[] = {"--expiry", "--expiry2"};
    for (std::size_t index = 0; index < 2; ++index) {
        details.expiries[index] = line.Value(expiryOptions[index]).value_or("");
        if (const std::optional<std::string> problem = ExpiryProblem(details.expiries[index])) {
            PrintMessage(std::string(expiryOptions[index]) + " " + *problem + ": nothing was written");
            return ExitUsage;
        }
    }
    if (!details.expiries[1].empty() && record.singlePoint) {
        PrintMessage("--expiry2: the calibration of " + record.time + " has one point: nothing was written");
        return ExitUsage;
    }
    details.toolVersion = VQ8_VERSION_TEXT;
    details.commit = VQ8_COMMIT_TEXT;
    if (!calibration.place.eventId.empty()) details.number = CertificateNumber(calibration.place.eventId);
    // The organisation that issues the certificate now: the policy's in force.
    const CurrentPolicyReading policy = PolicyOfHistory(line);
    if (!policy.problem.empty()) PrintMessage("history: " + policy.problem + "; the certificate names no organisation");
    details.organisation = policy.inForce.policy.organisation;
    const std::string html = CertificateHtml(record, details);
    if (*output == "-") {
        MakeStandardOutputBinary();
        PrintResult(html);
        return ExitDone;
    }
    if (const std::optional<std::string> error = ReplaceFile(*output, html)) {
        PrintMessage(*output + ": the certificate could not be written: " + *error);
        return ExitUsage;
    }
    return ExitDone;
}

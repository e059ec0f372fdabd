// The message at the end of Find transmitter, whose last port is the
// demonstration transmitter's: named as the list names it, and found there
// alone, the words that no real transmitter answered.
#include "ui/core/search_report.h"

#include "tests/support/param_name.h"

#include <gtest/gtest.h>

namespace {

struct ReportCase {
    const char* name;
    SearchResult result;
    bool told;
    const char* text;
};

void PrintTo(const ReportCase& row, std::ostream* os) { *os << row.name; }

class FindMessage : public testing::TestWithParam<ReportCase> {};

TEST_P(FindMessage, NamesTheDemoAsTheListDoes) {
    const ReportCase& row = GetParam();
    EXPECT_EQ(FindNeedsReport(row.result, "demo"), row.told);
    EXPECT_EQ(FindReport(row.result, "demo", "Demo transmitter"), row.text);
}

const PortProbe Silent{"COM8", PortOutcome::Silent, ""};
const PortProbe Foreign{"COM9", PortOutcome::Foreign, "XY12"};
const PortProbe Transmitter{"COM5", PortOutcome::Compatible, "VQ8"};
const PortProbe Demo{"demo", PortOutcome::Compatible, "VQ8"};

INSTANTIATE_TEST_SUITE_P(
    Searches, FindMessage,
    testing::Values(ReportCase{"ARealOneBeforeTheDemo", {{Silent, Transmitter}, false}, false,
                               "Transmitter found on COM5.\n\nCOM8: silent\nCOM5: transmitter \"VQ8\""},
                    ReportCase{"OnlyTheDemo", {{Silent, Foreign, Demo}, false}, true,
                               "No transmitter answered on the serial ports: the demo transmitter is connected.\n\n"
                               "COM8: silent\nCOM9: foreign identity \"XY12\"\nDemo transmitter: transmitter \"VQ8\""},
                    ReportCase{"NoSerialPortButTheDemo", {{Demo}, false}, true,
                               "No serial port is listed: the demo transmitter is connected.\n\n"
                               "Demo transmitter: transmitter \"VQ8\""},
                    ReportCase{"TheDemoHeld", {{Silent, {"demo", PortOutcome::Busy, ""}}, false}, true,
                               "No transmitter answered.\n\nCOM8: silent\nDemo transmitter: busy (another program uses it)"},
                    ReportCase{"StoppedBeforeTheDemo", {{Silent}, true}, true, "The search was stopped.\n\nCOM8: silent"}),
    ByName());

}  // namespace

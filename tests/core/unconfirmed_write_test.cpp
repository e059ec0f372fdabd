// The message of a write the transmitter did not confirm, by table.
#include "core/unconfirmed_write.h"

#include "tests/support/param_name.h"

#include <gtest/gtest.h>

namespace {

// One failed write and the whole message it must produce, compared word for word.
struct MessageCase {
    const char* name;
    // The field's label, not its content: it opens the sentence.
    const char* value;
    TransactionOutcome outcome;
    // The last confirmed value as text, put into the brackets unchanged, so its decimals stay as
    // given. An empty string means nothing was ever confirmed and selects a different closing
    // sentence.
    const char* confirmed;
    const char* text;
};

void PrintTo(const MessageCase& row, std::ostream* os) { *os << row.name; }

class UnconfirmedWrite : public testing::TestWithParam<MessageCase> {};

TEST_P(UnconfirmedWrite, SaysWhatHappenedAndWhatTheFieldShows) {
    const MessageCase& row = GetParam();
    // Two steps are tested together: WriteFailureOf reduces the outcome to a kind of failure, and
    // UnconfirmedWriteText words it. A wrong mapping therefore shows up as a wrong sentence.
    EXPECT_EQ(UnconfirmedWriteText(row.value, WriteFailureOf(row.outcome), row.confirmed), row.text);
}

// Several outcomes may share a wording: BadChecksum, WrongLength and UnexpectedStart all say that
// the answer was damaged. The cause and the closing sentence vary independently, as NoAnswer shows
// with and without a confirmed value.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnconfirmedWrite,
    testing::Values(
        MessageCase{"NoAnswer", "Offset", TransactionOutcome::NoAnswer, "1.235",
                    "Offset was not written: the transmitter did not answer. The field shows the value it last "
                    "confirmed (1.235)."},
        MessageCase{"BadChecksum", "Slope", TransactionOutcome::BadChecksum, "-59.160",
                    "Slope was not written: the transmitter's answer was damaged. The field shows the value it last "
                    "confirmed (-59.160)."},
        MessageCase{"WrongLength", "Min", TransactionOutcome::WrongLength, "0.00",
                    "Min was not written: the transmitter's answer was damaged. The field shows the value it last "
                    "confirmed (0.00)."},
        MessageCase{"NotAnAnswer", "Max", TransactionOutcome::UnexpectedStart, "14.00",
                    "Max was not written: the transmitter's answer was damaged. The field shows the value it last "
                    "confirmed (14.00)."},
        MessageCase{"Nak", "Damping", TransactionOutcome::Nak, "5",
                    "Damping was not written: the transmitter refused it (NAK). The field shows the value it last "
                    "confirmed (5)."},
        MessageCase{"PortLost", "Depth", TransactionOutcome::PortLost, "0.000",
                    "Depth was not written: the converter was removed. The field shows the value it last confirmed "
                    "(0.000)."},
        MessageCase{"NothingConfirmed", "Offset", TransactionOutcome::NoAnswer, "",
                    "Offset was not written: the transmitter did not answer. The field is empty: the transmitter has "
                    "confirmed no value of it."}),
    ByName{});

// NotConnected is passed directly, as a write without a connection has no transaction outcome to
// map. That keeps this case out of the table, whose rows start from an outcome.
TEST(UnconfirmedWrite, WithoutAPortNothingWasSent) {
    EXPECT_EQ(UnconfirmedWriteText("Offset", WriteFailure::NotConnected, "1.235"),
              "Offset was not written: no transmitter is connected. The field shows the value it last confirmed "
              "(1.235).");
}

}  // namespace

// A write that the transmitter did not confirm is no success: the field goes
// back to the value the transmitter last confirmed, and one message says so.
#include "tests/e2e/dialog_session.h"
#include "tests/support/param_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct WriteCase {
    const char* name;
    const char* control;  // the button, or the damping list
    const char* field;
    const char* typed;    // typed into the field, or chosen in the list
    int code;
    std::vector<std::uint8_t> sent;
    const char* shown;    // what the field shows afterwards
    const char* message;
};

void PrintTo(const WriteCase& row, std::ostream* os) { *os << row.name; }

class UnconfirmedWriteTest : public DialogSession, public testing::WithParamInterface<WriteCase> {};

TEST_P(UnconfirmedWriteTest, GoesBackToTheConfirmedValueWithOneMessage) {
    const WriteCase& row = GetParam();
    ASSERT_TRUE(device.SetValue("offset", "1.235"));
    ASSERT_TRUE(device.SetValue("slope", "-58"));
    ASSERT_TRUE(device.SetValue("damping", "5"));
    Connect();
    const bool list = row.field == MainField::DampingList;
    const std::size_t from = device.Trace().size();
    const std::size_t asked = RequestCodes().size();
    Fault("silence");
    if (list) {
        ASSERT_TRUE(Ok(std::string("postselect ") + row.control + " " + row.typed));
    } else {
        ASSERT_TRUE(Ok(std::string("settext ") + row.field + " " + row.typed));
        ASSERT_TRUE(Ok(std::string("postclick ") + row.control));
    }
    ASSERT_TRUE(Ok("box Write"));
    EXPECT_EQ(Ask("text id:65535"), row.message);
    ASSERT_TRUE(Ok("dismiss"));
    EXPECT_EQ(Ask("count Write"), "0") << "one message";
    const std::string shown = list ? Ask(std::string("selection ") + row.field) : Text(row.field);
    EXPECT_EQ(shown, row.shown);

    // The device got the write and let it go unanswered. (Every 2 s the
    // silent line is asked for its identity again, each a failed exchange.)
    const std::vector<DeviceRequest> sent = RequestsFrom(asked);
    ASSERT_GE(sent.size(), 1u);
    EXPECT_EQ(sent[0].code, row.code);
    EXPECT_EQ(sent[0].data, row.sent);
    for (std::size_t later = 1; later < sent.size(); ++later) {
        EXPECT_TRUE(sent[later].code == IdentityCode || sent[later].code == SerialCode) << "nothing but the take-up";
    }
    EXPECT_TRUE(WaitForTraceText(from, "[fault silence: no answer]"));
    EXPECT_TRUE(WaitForStatus(2, "[1-9][0-9]* errors?"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnconfirmedWriteTest,
    testing::Values(
        WriteCase{"Offset", MainField::WriteOffset, MainField::Offset, "2.5", OffsetCode, FloatBytes(2.5f), "1.235",
                  "Offset was not written: the transmitter did not answer. The field shows the value it last "
                  "confirmed (1.235)."},
        WriteCase{"Damping", MainField::DampingList, MainField::DampingList, "12", DampingCode, {12}, "5 5",
                  "Damping was not written: the transmitter did not answer. The field shows the value it last "
                  "confirmed (5)."}),
    ByName{});

}  // namespace

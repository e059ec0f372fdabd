// The history part's forms while a team server is chosen: the uploader's
// whole text first, then its short form, for every state.
#include "history/upload_status_forms.h"

#include "tests/support/param_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using State = UploadStatus::State;

struct FormsCase {
    const char* name;
    UploadStatus status;
    const char* shortText;
};

class UploadStatusShortForm : public testing::TestWithParam<FormsCase> {};

TEST_P(UploadStatusShortForm, FollowsTheWholeText) {
    const FormsCase& row = GetParam();
    const std::vector<std::string> forms = UploadStatusForms(row.status);
    ASSERT_EQ(forms.size(), 2u);
    EXPECT_EQ(forms[0], UploadStatusText(row.status));
    EXPECT_EQ(forms[1], row.shortText);
    EXPECT_LT(forms[1].size(), forms[0].size()) << "shorter than the whole text";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UploadStatusShortForm,
    testing::Values(FormsCase{"Connecting", {State::Connecting, 0, "", ""}, "History: connecting"},
                    FormsCase{"UpToDate", {State::UpToDate, 0, "", ""}, "History: up to date"},
                    FormsCase{"Uploading", {State::Uploading, 12, "", ""}, "History: 12 uploading"},
                    FormsCase{"WaitingOffline", {State::Waiting, 9999, "23:59", ""}, "History: 9999 waiting"},
                    FormsCase{"WaitingOneEvent", {State::Waiting, 1, "", ""}, "History: 1 waiting"},
                    FormsCase{"Refused", {State::Refused, 3, "", "password authentication failed"},
                              "History: login refused"},
                    FormsCase{"DriverMissing", {State::DriverMissing, 3, "", "no driver"}, "History: no ODBC driver"},
                    FormsCase{"NewerServer", {State::ReadOnly, 3, "", "a newer schema"}, "History: newer server"},
                    FormsCase{"NotSetUp", {State::NotSetUp, 3, "", "no history yet"}, "History: not set up"},
                    FormsCase{"CertificateRefused", {State::CertificateRefused, 3, "", "the certificate"},
                              "History: TLS refused"}),
    ByName{});

}  // namespace

#pragma once

// What the calibration dialog's end-to-end tests share: opening the dialog
// and starting a point cleanly.
#include "tests/e2e/dialog_session.h"
#include "tests/e2e/support/calibration_item.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <thread>

class CalibrationSession : public DialogSession {
protected:
    // Opens the dialog with the "..." button beside the Calibration field.
    void OpenDialog() {
        opened = Requests().size();
        ASSERT_TRUE(Ok(std::string("postclick ") + MainField::CalibrationButton));
        ASSERT_TRUE(Ok("dialog Calibration"));
    }

    // Types the normal into the row and presses its button; returns the
    // trace position from which the answered readings are the point's. No
    // reading is answered around the press, so that none of them can fall
    // on the wrong side of it. Clears every fault.
    std::size_t StartPoint(int row, const std::string& normal) {
        using namespace CalibrationItem;
        EXPECT_TRUE(Ok(std::string("settext ") + (row == 1 ? Normal1 : Normal2) + " " + normal));
        Fault("silence@voltage");
        EXPECT_TRUE(Ok(std::string("click ") + (row == 1 ? Point1 : Point2)));
        std::size_t from = device.Trace().size();
        device.ClearFaults();
        return from;
    }

    // A Redox calibration in one point from the main window: the normal
    // typed, 66 readings, OK. The session keeps its record.
    void CalibrateRedox(const std::string& normal) {
        TakeRedoxPoint(normal);
        if (testing::Test::HasFatalFailure()) return;
        ASSERT_TRUE(Ok("postclick id:1"));
        ASSERT_TRUE(Ok("gone Calibration"));
    }

    // The same up to OK: the dialog open with its one point taken.
    void TakeRedoxPoint(const std::string& normal) {
        using namespace CalibrationItem;
        ASSERT_TRUE(UseMainWindow());
        OpenDialog();
        ASSERT_TRUE(Ok(std::string("settext ") + Normal1 + " " + normal));
        const std::size_t from = device.Trace().size();
        ASSERT_TRUE(Ok(std::string("click ") + Point1));
        ASSERT_TRUE(WaitForVoltageAnswers(from, 67));
        const std::string point1Enabled = std::string("enabled ") + Point1;
        for (int wait = 0; wait < 100 && Ask(point1Enabled) != "1"; ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ASSERT_EQ(Ask(point1Enabled), "1") << "point 1 complete";
    }

    std::size_t opened = 0;  // requests made before the dialog opened
};

#pragma once

// What the calibration dialog's end-to-end tests share: opening the dialog
// and starting a point cleanly.
#include "tests/e2e/dialog_session.h"
#include "tests/e2e/support/calibration_item.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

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

    std::size_t opened = 0;  // requests made before the dialog opened
};

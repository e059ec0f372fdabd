// The technician's language end to end: View > Language lists Windows'
// language and each interface language by its own name, a choice is the
// user's setting and the window speaks it from the next start; a value
// edit in German takes its decimal comma, and shows and writes the point.
#include "tests/e2e/dialog_session.h"
#include "tests/e2e/support/shown_texts.h"
#include "tests/e2e/support/device_request.h"
#include "resources/resource_ids.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr auto StartDeadline = std::chrono::seconds(30);
const std::string German = std::to_string(FirstLanguageCommand);
const std::string WindowsLanguage = std::to_string(WindowsLanguageCommand);

class LanguageChoice : public DialogSession {
protected:
    std::string PrepareProgram() override {
        EXPECT_EQ(driver->Command(std::string("language ") + startLanguage), "ok");
        return DialogSession::PrepareProgram();
    }

    void TearDown() override {
        // The prefix's next test starts in Windows' language again.
        if (driver != nullptr) {
            EXPECT_EQ(driver->Command("language"), "ok");
        }
        DialogSession::TearDown();
    }

    // Closes the tool and starts it again in the same prefix.
    void Restart() {
        ASSERT_TRUE(Ok("close"));
        ASSERT_TRUE(tool->Wait(std::chrono::seconds(10)).has_value()) << "the tool did not end";
        tool = std::make_unique<WineProcess>(WindowsBuildDir() + "/vq8config.exe");
        ASSERT_EQ(driver->Command(std::string("window ") + Title, StartDeadline), "ok");
    }

    // Waits until the status bar's state part shows `text`: the tool hands
    // the bar its texts from a posted message.
    testing::AssertionResult WaitForState(const std::string& text) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;) {
            const std::vector<std::string> parts = StatusParts();
            if (!parts.empty() && parts[0] == text) return testing::AssertionSuccess();
            if (std::chrono::steady_clock::now() > end) {
                return testing::AssertionFailure() << "the status bar shows " << testing::PrintToString(parts);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    const char* startLanguage = "";
    ShownTexts german{"de"};
};

TEST_F(LanguageChoice, GermanChosenFromTheMenuIsTheUsersSettingAndSpokenFromTheNextStart) {
    ASSERT_TRUE(german.Ready());
    const std::string notConnected = german("Not connected");
    ASSERT_NE(notConnected, "Not connected") << "the German catalogue translates the state";
    ASSERT_TRUE(WaitForState("Not connected"));
    EXPECT_NE(Ask("menutexts").find("&View>&Language>&Windows' language=410|"
                                    "&View>&Language>-|"
                                    "&View>&Language>&Deutsch=411|"
                                    "&View>&Language>&English=412|"
                                    "&View>&Language>E&spa\xC3\xB1ol=413|"
                                    "&View>&Language>&Fran\xC3\xA7" "ais=414|"
                                    "&View>&Language>\xE4\xB8\xAD\xE6\x96\x87\xEF\xBC\x88\xE7\xAE\x80\xE4\xBD\x93"
                                    "\xEF\xBC\x89(&Z)=415"),
              std::string::npos)
        << Ask("menutexts");
    EXPECT_EQ(Ask("menustate " + WindowsLanguage), "enabled checked");
    EXPECT_EQ(Ask("menustate " + German), "enabled");

    ASSERT_TRUE(Ok("command " + German));
    ASSERT_TRUE(Ok("box Language"));
    EXPECT_EQ(Ask("text id:65535"), "VQ8 config speaks the chosen language from its next start.");
    ASSERT_TRUE(Ok("dismiss"));
    EXPECT_EQ(Ask("languagesetting"), "de");
    EXPECT_EQ(Ask("menustate " + German), "enabled checked");
    EXPECT_EQ(Ask("menustate " + WindowsLanguage), "enabled");
    EXPECT_TRUE(WaitForState("Not connected")) << "the running window keeps its language";

    Restart();
    EXPECT_TRUE(WaitForState(notConnected));
    EXPECT_EQ(Ask("menustate " + German), "enabled checked");
    // Back to Windows' language: the setting empty again.
    ASSERT_TRUE(Ok("command " + WindowsLanguage));
    ASSERT_TRUE(Ok(std::string("box ") + german.InContext("message box", "Language")));
    ASSERT_TRUE(Ok("dismiss"));
    EXPECT_EQ(Ask("languagesetting"), "");
}

class GermanValueEdits : public LanguageChoice {
protected:
    GermanValueEdits() { startLanguage = "de"; }
};

TEST_F(GermanValueEdits, TakeTheDecimalCommaAndShowThePoint) {
    ASSERT_TRUE(german.Ready());
    ASSERT_NE(german("Not connected"), "Not connected");
    ASSERT_TRUE(WaitForState(german("Not connected"))) << "the window speaks German";
    Connect();
    const std::size_t before = Requests().size();
    ASSERT_TRUE(Ok(std::string("settext ") + MainField::Depth + " 2,5"));
    ASSERT_EQ(driver->Command(std::string("click ") + MainField::WriteDepth).rfind("ok", 0), 0u);
    const std::vector<DeviceRequest> requests = Requests();
    ASSERT_EQ(requests.size(), before + 1);
    EXPECT_EQ(requests.back().data, FloatBytes(2.5f));
    EXPECT_EQ(device.Model().Values().depth, 2.5f);
    EXPECT_EQ(Text(MainField::Depth), "2.500") << "the echo is shown with the point";
}

}  // namespace

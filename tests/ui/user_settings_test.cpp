// The history's place in HKCU\Software\VQ8 config as the tool reads it
// back, and registry contents of another type or text taken as nothing;
// the demo's probe still only for "still".
#include "ui/user_settings.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

class HistorySettings : public testing::Test {
protected:
    void TearDown() override {
        for (const wchar_t* value : {HistoryPlaceValue, HistoryServerValue, HistoryServerPasswordValue, DemoProbeValue}) {
            RegDeleteKeyValueW(HKEY_CURRENT_USER, SettingsKey, value);
        }
    }
    static void Put(const wchar_t* name, DWORD type, const void* data, DWORD bytes) {
        ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, SettingsKey, name, type, data, bytes), ERROR_SUCCESS);
    }
};

TEST_F(HistorySettings, ComeBackAsRemembered) {
    const std::string server = "Driver={PostgreSQL Unicode};Server=db.plant.local;Port=5432;Database=vq8;Uid=tech1;";
    ASSERT_TRUE(RememberHistoryPlace(HistoryPlace::Server));
    ASSERT_TRUE(RememberHistoryServer(server));
    ASSERT_TRUE(RememberServerPassword("s3cret \xC3\xA4"));
    EXPECT_EQ(ChosenHistoryPlace(), HistoryPlace::Server);
    EXPECT_EQ(ChosenHistoryServer(), server);
    EXPECT_EQ(ChosenServerPassword(), "s3cret \xC3\xA4");
    ASSERT_TRUE(RememberHistoryPlace(HistoryPlace::File));
    EXPECT_EQ(ChosenHistoryPlace(), HistoryPlace::File);
}

TEST_F(HistorySettings, TheKeptPasswordIsBinaryAndNotItsText) {
    ASSERT_TRUE(RememberServerPassword("tech1-secret"));
    DWORD type = 0;
    std::wstring text(2048, L'\0');
    auto bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, SettingsKey, HistoryServerPasswordValue, RRF_RT_ANY, &type, text.data(),
                           &bytes),
              ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    text.resize(bytes / sizeof(wchar_t));
    EXPECT_EQ(text.find(L"tech1-secret"), std::wstring::npos);
}

TEST_F(HistorySettings, MissingOrForeignValuesReadAsNothing) {
    EXPECT_EQ(ChosenHistoryPlace(), HistoryPlace::File);
    EXPECT_FALSE(ChosenHistoryServer());
    EXPECT_FALSE(ChosenServerPassword());
    Put(HistoryPlaceValue, REG_SZ, L"Server", sizeof(L"Server"));
    const DWORD number = 1;
    Put(HistoryServerValue, REG_DWORD, &number, sizeof(number));
    Put(HistoryServerPasswordValue, REG_SZ, L"plain", sizeof(L"plain"));
    EXPECT_EQ(ChosenHistoryPlace(), HistoryPlace::File);
    EXPECT_FALSE(ChosenHistoryServer());
    EXPECT_FALSE(ChosenServerPassword());
}

TEST_F(HistorySettings, TheDemosProbeIsStillOnlyWhenTheSettingSaysStill) {
    EXPECT_EQ(ChosenDemoProbeMotion(), DemoProbeMotion::Live) << "without the setting";
    Put(DemoProbeValue, REG_SZ, L"still", sizeof(L"still"));
    EXPECT_EQ(ChosenDemoProbeMotion(), DemoProbeMotion::Still);
    Put(DemoProbeValue, REG_SZ, L"Still!", sizeof(L"Still!"));
    EXPECT_EQ(ChosenDemoProbeMotion(), DemoProbeMotion::Live);
    const DWORD number = 1;
    Put(DemoProbeValue, REG_DWORD, &number, sizeof(number));
    EXPECT_EQ(ChosenDemoProbeMotion(), DemoProbeMotion::Live);
}

}  // namespace

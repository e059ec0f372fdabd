// The manifest, the icon and the version record of vq8config.exe, as
// Windows reads them. VQ8_EXE_UNDER_TEST names another exe (a packaged one), and
// VQ8_EXPECT_VERSION and VQ8_EXPECT_COMMIT the values it must carry; by
// default they are those of this build.
#include "commit.h"
#include "resources/resource_ids.h"
#include "tests/support/param_name.h"
#include "version.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace {

std::string Setting(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0' ? value : fallback;
}

std::string ExeUnderTest() {
    char own[MAX_PATH]{};
    GetModuleFileNameA(nullptr, own, MAX_PATH);
    std::string beside(own);
    // The tests live in tests/ beside the program.
    beside.resize(beside.find_last_of("\\/"));
    beside.resize(beside.find_last_of("\\/") + 1);
    return Setting("VQ8_EXE_UNDER_TEST", beside + "vq8config.exe");
}

// A module loaded as data only: its resources, no code run.
class ResourceModule {
public:
    explicit ResourceModule(const std::string& path)
        : module(LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE)) {}
    ~ResourceModule() {
        if (module != nullptr) FreeLibrary(module);
    }
    ResourceModule(const ResourceModule&) = delete;
    ResourceModule& operator=(const ResourceModule&) = delete;

    HMODULE Handle() const { return module; }

    // The bytes of resource (type, id), empty when there is none.
    std::string Bytes(WORD type, WORD id) const {
        HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(type));
        if (found == nullptr) return {};
        HGLOBAL loaded = LoadResource(module, found);
        const auto* data = static_cast<const char*>(LockResource(loaded));
        return data == nullptr ? std::string() : std::string(data, SizeofResource(module, found));
    }

private:
    HMODULE module;
};

// Whether Windows accepts the manifest: an activation context made from it.
bool ActivationContextFrom(ACTCTXA& context) {
    HANDLE made = CreateActCtxA(&context);
    if (made == INVALID_HANDLE_VALUE) return false;
    ReleaseActCtx(made);
    return true;
}

class ProgramManifest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(module.Handle(), nullptr) << "cannot load " << path;
        manifest = module.Bytes(24, 1);  // RT_MANIFEST, CREATEPROCESS_MANIFEST_RESOURCE_ID
        ASSERT_FALSE(manifest.empty()) << path << " holds no manifest (type 24, id 1)";
    }

    std::string path = ExeUnderTest();
    ResourceModule module{path};
    std::string manifest;
};

TEST_F(ProgramManifest, IsTheOnlyManifestAndWindowsAcceptsIt) {
    for (WORD id = 2; id <= 16; ++id) EXPECT_TRUE(module.Bytes(24, id).empty()) << "a second manifest, id " << id;
    ACTCTXA context{};
    context.cbSize = sizeof context;
    context.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    context.lpSource = path.c_str();
    context.lpResourceName = MAKEINTRESOURCEA(1);
    EXPECT_TRUE(ActivationContextFrom(context)) << "error " << GetLastError() << ":\n" << manifest;
}

TEST_F(ProgramManifest, RunsAsInvokerOnWindows7To11) {
    EXPECT_NE(manifest.find("<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>"), std::string::npos);
    const char* const systems[] = {
        "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  // Windows 7
        "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  // Windows 8
        "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  // Windows 8.1
        "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  // Windows 10 and 11
    };
    for (const char* id : systems) {
        EXPECT_NE(manifest.find(std::string("<supportedOS Id=\"") + id + "\"/>"), std::string::npos) << id;
    }
}

// The program's manifest as an activation context, released with the object.
class ProgramContext {
public:
    explicit ProgramContext(const std::string& path) {
        ACTCTXA context{};
        context.cbSize = sizeof context;
        context.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
        context.lpSource = path.c_str();
        context.lpResourceName = MAKEINTRESOURCEA(1);
        handle = CreateActCtxA(&context);
    }
    ~ProgramContext() {
        if (handle != INVALID_HANDLE_VALUE) ReleaseActCtx(handle);
    }
    ProgramContext(const ProgramContext&) = delete;
    ProgramContext& operator=(const ProgramContext&) = delete;

    HANDLE Handle() const { return handle; }

    // A windowsSettings value as Windows reads it; "(none)" when it is not set.
    std::wstring Setting(const wchar_t* space, const wchar_t* name) const {
        wchar_t value[128]{};
        SIZE_T written = 0;
        if (!QueryActCtxSettingsW(0, handle, space, name, value, 128, &written)) return L"(none)";
        return value;
    }

private:
    HANDLE handle = INVALID_HANDLE_VALUE;
};

// Per-monitor DPI awareness, so that Windows never stretches the window:
// Windows 10 reads dpiAwareness (PerMonitorV2 from 1703 on, else
// PerMonitor), Windows 7 to 8.1 dpiAware.
TEST_F(ProgramManifest, DeclaresPerMonitorDpiAwareness) {
    const ProgramContext context(path);
    ASSERT_NE(context.Handle(), INVALID_HANDLE_VALUE) << "error " << GetLastError();
    EXPECT_EQ(context.Setting(L"http://schemas.microsoft.com/SMI/2016/WindowsSettings", L"dpiAwareness"),
              L"PerMonitorV2, PerMonitor");
    EXPECT_EQ(context.Setting(L"http://schemas.microsoft.com/SMI/2005/WindowsSettings", L"dpiAware"), L"true/pm");
}

// The themed controls: the common controls 6 for the build's own processor,
// which a button made in the program's context shows by answering
// BCM_GETIDEALSIZE (the version 5 buttons do not know it).
TEST_F(ProgramManifest, BringsTheCommonControls6ForItsProcessor) {
    const std::string processor = sizeof(void*) == 8 ? "amd64" : "x86";
    EXPECT_NE(manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\" processorArchitecture=\"" +
                            processor + "\" publicKeyToken=\"6595b64144ccf1df\""),
              std::string::npos)
        << manifest;
    const ProgramContext context(path);
    ASSERT_NE(context.Handle(), INVALID_HANDLE_VALUE) << "error " << GetLastError();
    ULONG_PTR cookie = 0;
    ASSERT_TRUE(ActivateActCtx(context.Handle(), &cookie));
    const INITCOMMONCONTROLSEX classes{sizeof classes, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&classes);
    const HWND button = CreateWindowExW(0, L"Button", L"Write", WS_POPUP | BS_PUSHBUTTON, 0, 0, 60, 24, nullptr,
                                        nullptr, GetModuleHandleW(nullptr), nullptr);
    SIZE ideal{};
    const bool answered = button != nullptr && SendMessageW(button, BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal));
    if (button != nullptr) DestroyWindow(button);
    DeactivateActCtx(0, cookie);
    EXPECT_TRUE(answered) << "a version 5 button";
    EXPECT_GT(ideal.cx, 0);
}

// The check above can fail: a manifest that is not well formed is refused.
TEST(ManifestCheck, RefusesAManifestThatIsNotWellFormed) {
    char folder[MAX_PATH]{};
    char file[MAX_PATH]{};
    ASSERT_NE(GetTempPathA(MAX_PATH, folder), 0u);
    ASSERT_NE(GetTempFileNameA(folder, "man", 0, file), 0u);
    const char broken[] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">\n"
        "  <assemblyIdentity type=\"win32\" name=\"Broken\" version=\"1.0.0.0\"\n"
        "</assembly>\n";
    FILE* out = std::fopen(file, "wb");
    ASSERT_NE(out, nullptr);
    std::fputs(broken, out);
    std::fclose(out);
    ACTCTXA context{};
    context.cbSize = sizeof context;
    context.lpSource = file;
    EXPECT_FALSE(ActivationContextFrom(context));
    DeleteFileA(file);
}

// One image of the program icon: its size in pixels, and whether it is
// stored as PNG (Windows Vista and later expect that at 256 pixels).
struct IconImage {
    int size;
    bool png;
    const char* name;
};

void PrintTo(const IconImage& image, std::ostream* out) {
    *out << image.size << " pixels";
}

// An entry of the icon's group (RT_GROUP_ICON): 14 bytes after the 6 of the
// group's head, a width and height of 256 written as 0.
struct GroupEntry {
    int width = 0;
    int height = 0;
    int bitCount = 0;
    WORD id = 0;
};

std::vector<GroupEntry> GroupEntries(const std::string& group) {
    std::vector<GroupEntry> entries;
    const auto byte = [&](std::size_t at) { return static_cast<unsigned>(static_cast<unsigned char>(group[at])); };
    const auto word = [&](std::size_t at) { return static_cast<WORD>(byte(at) | byte(at + 1) << 8); };
    if (group.size() < 6) return entries;
    const std::size_t count = word(4);
    for (std::size_t i = 0; i < count && 6 + 14 * (i + 1) <= group.size(); ++i) {
        const std::size_t at = 6 + 14 * i;
        entries.push_back({byte(at) == 0 ? 256 : static_cast<int>(byte(at)),
                           byte(at + 1) == 0 ? 256 : static_cast<int>(byte(at + 1)), word(at + 6), word(at + 12)});
    }
    return entries;
}

// The icon is sharp in the title bar and the taskbar at every scaling: the
// group holds each size as a 32-bit image with alpha that Windows loads.
class ProgramIconImages : public ::testing::TestWithParam<IconImage> {
protected:
    std::string path = ExeUnderTest();
    ResourceModule module{path};
};

TEST_P(ProgramIconImages, AreInTheIconGroup) {
    const IconImage& image = GetParam();
    ASSERT_NE(module.Handle(), nullptr) << "cannot load " << path;
    const std::string group = module.Bytes(14, ProgramIcon);  // RT_GROUP_ICON
    ASSERT_FALSE(group.empty()) << path << " holds no icon group " << ProgramIcon;
    const GroupEntry* found = nullptr;
    std::vector<GroupEntry> entries = GroupEntries(group);
    for (const GroupEntry& entry : entries) {
        if (entry.width == image.size && entry.height == image.size) found = &entry;
    }
    ASSERT_NE(found, nullptr) << "no " << image.size << "-pixel image in the group of " << entries.size();
    EXPECT_EQ(found->bitCount, 32);
    const std::string bytes = module.Bytes(3, found->id);  // RT_ICON
    ASSERT_FALSE(bytes.empty()) << "image " << found->id << " is missing";
    EXPECT_EQ(bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0, image.png) << (image.png ? "not PNG" : "PNG");
    std::vector<BYTE> data(bytes.begin(), bytes.end());
    const HICON icon = CreateIconFromResourceEx(data.data(), static_cast<DWORD>(data.size()), TRUE, 0x00030000,
                                                image.size, image.size, LR_DEFAULTCOLOR);
    EXPECT_NE(icon, nullptr) << "Windows does not load the " << image.size << "-pixel image";
    if (icon != nullptr) {
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP colour{};
        GetObjectA(info.hbmColor, sizeof colour, &colour);
        EXPECT_EQ(colour.bmWidth, image.size);
        if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
        if (info.hbmMask != nullptr) DeleteObject(info.hbmMask);
        DestroyIcon(icon);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ProgramIconImages,
                         ::testing::Values(IconImage{16, false, "Px16"}, IconImage{20, false, "Px20"},
                                           IconImage{24, false, "Px24"}, IconImage{32, false, "Px32"},
                                           IconImage{40, false, "Px40"}, IconImage{48, false, "Px48"},
                                           IconImage{64, false, "Px64"}, IconImage{256, true, "Px256"}),
                         ByName());

class VersionRecord : public ::testing::Test {
protected:
    void SetUp() override {
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
        ASSERT_NE(size, 0u) << path << " holds no version record";
        record.resize(size);
        ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, size, record.data()));
    }

    std::string Text(const char* name) {
        char* value = nullptr;
        UINT length = 0;
        const std::string query = std::string("\\StringFileInfo\\040904E4\\") + name;
        if (!VerQueryValueA(record.data(), query.c_str(), reinterpret_cast<void**>(&value), &length)) return "(none)";
        return std::string(value);
    }

    std::string path = ExeUnderTest();
    std::string version = Setting("VQ8_EXPECT_VERSION", VQ8_VERSION_TEXT);
    std::string commit = Setting("VQ8_EXPECT_COMMIT", VQ8_COMMIT_TEXT);
    std::vector<char> record;
};

TEST_F(VersionRecord, NamesTheVersionAndTheCommit) {
    EXPECT_EQ(Text("FileVersion"), version);
    EXPECT_EQ(Text("ProductVersion"), version);
    EXPECT_EQ(Text("Comments"), "Built from commit " + commit);
    EXPECT_EQ(Text("ProductName"), "VQ8 config");
    EXPECT_EQ(Text("OriginalFilename"), "vq8config.exe");
}

TEST_F(VersionRecord, FixedPartHoldsTheVersionNumbers) {
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(record.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    unsigned major = 0, minor = 0, patch = 0;
    ASSERT_EQ(std::sscanf(version.c_str(), "%u.%u.%u", &major, &minor, &patch), 3);
    EXPECT_EQ(fixed->dwFileVersionMS, major << 16 | minor);
    EXPECT_EQ(fixed->dwFileVersionLS, patch << 16);
    EXPECT_EQ(fixed->dwProductVersionMS, major << 16 | minor);
    EXPECT_EQ(fixed->dwProductVersionLS, patch << 16);
}

}  // namespace

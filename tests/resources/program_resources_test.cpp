// The manifest and the version record of vq8config.exe, as Windows reads
// them. VQ8_EXE_UNDER_TEST names another exe (a packaged one), and
// VQ8_EXPECT_VERSION and VQ8_EXPECT_COMMIT the values it must carry; by
// default they are those of this build.
#include "commit.h"
#include "version.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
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

TEST_F(ProgramManifest, RunsAsInvokerOnWindows7To11WithClassicControlsAndNoDpiAwareness) {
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
    EXPECT_EQ(manifest.find("Common-Controls"), std::string::npos) << "the classic controls stay";
    EXPECT_EQ(manifest.find("<dependency"), std::string::npos);
    EXPECT_EQ(manifest.find("dpiAware"), std::string::npos) << "Windows scales the window as a whole";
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

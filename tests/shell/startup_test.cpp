// Start-up before the window: its log lines in order, the refusal without the Unicode layer, a string base
// that cannot be opened, a missing layout file, a missing Settings.ini.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "kit/game_lock.h"
#include "framework/preferences.h"
#include "shell/startup.h"
#include "platform/app.h"
#include "platform/unicode_layer.h"
#include "framework/string_base.h"
#include "kit/md5.h"
#include "kit/text_codec.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

// Runs StartUpBeforeWindow in a temporary game folder and checks what it logs, which fatal line it
// ends with and what it leaves on disk. SetUp makes that folder the working directory and puts a
// string base there with its digest registered; a test then adds the layout and settings its case
// needs. The lock, the callbacks, the settings, the Unicode flag and the working directory belong
// to the whole process, so TearDown puts them back. A test that starts more than once must release
// the lock and callbacks itself between the starts.
class StartUp : public ::testing::Test {
protected:
    void SetUp() override {
        // Read before the change of folder: TearDown returns here, and it runs before dir_ is
        // destroyed, so the temporary folder is no longer the working directory by then.
        previous_ = fs::current_path();
        fs::current_path(dir_.path());
        // ShipLayout copies into this folder, and copy_file does not create missing parent
        // folders.
        fs::create_directories("data");
        // The game folder's string base, read before the layout: fatal lines are its English text, not keys.
        fs::copy_file(fs::path(BRV_GAME_DIR) / "lang_ENG.db", "lang_ENG.db");
        // The digest is taken from the copy just made, so the expectation follows whatever string
        // base the game folder holds.
        cStringBase::SetExpectedDigest(Md5Hex(ReadBytes("lang_ENG.db")));
        Settings::ResetToBuiltIns();
    }
    void TearDown() override {
        SetUnicodeLayerMissing(false);
        DestroyGameLock();
        ClearAppCallbacks();
        fs::current_path(previous_);
        Settings::ResetToBuiltIns();
    }
    // The frame limit is fixed at 50, which the frame pause test relies on. The stream is a
    // temporary, so the file is flushed and closed when the statement ends, before a start reads
    // it.
    static void WriteSettings(int width, int height) {
        std::ofstream("Settings.ini", std::ios::binary)
            << "\r\n[Main]\r\nFPSLimit = 50\r\nFullscreen = false\r\nResolutionX = " << width
            << "\r\nResolutionY = " << height << "\r\n";
    }
    // Only the 1280x720 layout is provided, so settings naming another size find no file. A second
    // call in one test would throw, because copy_file refuses an existing target.
    static void ShipLayout() {
        fs::copy_file(fs::path(BRV_SOURCE_DIR) / "data" / "GUI_1280x720.csv", "data/GUI_1280x720.csv");
    }
    TempDir dir_;
    fs::path previous_;
};

// The lines in this order, others between them allowed.
::testing::AssertionResult InOrder(const std::vector<std::wstring>& lines, const std::vector<std::wstring>& wanted) {
    // Both the number of wanted texts found so far and the index of the next one.
    size_t at = 0;
    // One pass, and a line can satisfy only one wanted text. With A and B wanted, the lines B, A
    // leave the index at 1, and B is reported missing.
    for (const std::wstring& line : lines)
        if (at < wanted.size() && line.find(wanted[at]) != std::wstring::npos) ++at;
    if (at == wanted.size()) return ::testing::AssertionSuccess();
    // Copies each wide character into one byte, which is enough for the ASCII texts wanted here.
    std::string missing(wanted[at].begin(), wanted[at].end());
    return ::testing::AssertionFailure() << "missing in order: " << missing;
}

}  // namespace

TEST_F(StartUp, WithoutTheUnicodeLayerItWritesErrorTxtAndFails) {
    ShipLayout();
    WriteSettings(1280, 720);
    SetUnicodeLayerMissing(true);
    CapturedLog log;
    FatalAsException fatal;
    try {
        StartUpBeforeWindow();
        FAIL() << "started without the Unicode layer";
    } catch (const FatalError& error) {
        EXPECT_EQ(error.code, 1) << "a failure never reports success";
        EXPECT_EQ(error.line, L"unicows.dll_not_found,_cannot_start_application");
    }
    EXPECT_EQ(ReadBytes("error.txt"), "unicows.dll not found! cannot load game");
    EXPECT_TRUE(InOrder(log.Lines(), {L"Running Brinevale v1.14", L"unicows.dll_not_found,_cannot_start_application"}));
    EXPECT_FALSE(log.Contains(L"Loading settings")) << "it stops before the preferences";
    EXPECT_FALSE(HasAppWindow());
}

// With neither the named layout nor the default one in the folder, the fatal line names the
// 800x600 file from the settings.
TEST_F(StartUp, WithoutTheLayoutFileItEndsWithItsFailedLine) {
    WriteSettings(800, 600);
    CapturedLog log;
    FatalAsException fatal;
    try {
        StartUpBeforeWindow();
        FAIL() << "started without a layout";
    } catch (const FatalError& error) {
        EXPECT_EQ(error.code, 1);
        EXPECT_EQ(error.line, L"Loading GUI coordinates from \"data\\GUI_800x600.csv\"... FAILED");
    }
    EXPECT_FALSE(fs::exists("error.txt"));
}

// Without its string base every label would show its key: the start ends before the layout, naming the file
// and what is wrong with it.
TEST_F(StartUp, AStringBaseThatCannotBeOpenedEndsTheStartNamingIt) {
    // Layout and settings are in order, so the string base is the only thing that can stop the
    // start.
    ShipLayout();
    WriteSettings(1280, 720);
    // `fault` is the text expected right after the file name in the fatal line. The FIFO has no
    // writer, so a plain blocking open for reading would hang there.
    const struct {
        const char* what;
        std::function<void()> make;
        std::wstring fault;
    } cases[] = {
        {"missing", [] {}, L"is missing"},
        {"a folder", [] { fs::create_directory("lang_ENG.db"); }, L"is a folder"},
        {"a FIFO", [] { ASSERT_EQ(::mkfifo("lang_ENG.db", 0600), 0); }, L"is no plain file"},
        {"empty", [] { WriteBytes("lang_ENG.db", ""); }, L"holds no text"},
        {"damaged", [] { WriteBytes("lang_ENG.db", std::string(100, '\x5a')); }, L"holds no text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // remove_all copes with whatever the last case left, be it a file, folder or FIFO, and a
        // missing path is no error.
        fs::remove_all("lang_ENG.db");
        c.make();
        CapturedLog log;
        FatalAsException fatal;
        try {
            StartUpBeforeWindow();
            ADD_FAILURE() << "started without its texts";
        } catch (const FatalError& error) {
            EXPECT_EQ(error.code, 1);
            EXPECT_TRUE(error.line.starts_with(L"ERROR: lang_ENG.db " + c.fault)) << EncodeUtf8(error.line);
        }
        // Files that open but hold no text are not required to log the "Failed opening" line; the
        // other faults are.
        if (c.fault == L"holds no text") {
            EXPECT_TRUE(InOrder(log.Lines(), {L"Loading string base", L"ERROR: lang_ENG.db"}));
        } else {
            EXPECT_TRUE(InOrder(log.Lines(), {L"Loading string base", L"Failed opening string base", L"ERROR: lang_ENG.db"}));
        }
        EXPECT_FALSE(log.Contains(L"Loading GUI coordinates")) << "it stops before the layout";
        // TearDown runs only after the last case, so each case drops the lock and callbacks its
        // start may have left.
        DestroyGameLock();
        ClearAppCallbacks();
    }
}

TEST_F(StartUp, WithoutSettingsItStartsAtTheDefaults) {
    ShipLayout();
    CapturedLog log;
    StartUpBeforeWindow();
    EXPECT_EQ(gResolutionX, 1280);
    EXPECT_EQ(gResolutionY, 720);
    EXPECT_TRUE(InOrder(log.Lines(), {L"Running Brinevale v1.14", L"Settings.ini",
                                      L"Loading GUI coordinates nad fonts from \"data\\GUI_1280x720.csv\"... OK"}));
}

// A missing size key counts as 1024 or 768, so the file cut after "ResolutionX = 12" asks for
// GUI_12x768.csv. The start then falls back to the 1280x720 layout.
TEST_F(StartUp, ASettingsIniNamingAScreenWithoutLayoutStartsAtTheDefaultLayout) {
    struct Case {
        const char* name;
        std::string bytes;
        const wchar_t* missing;  // the layout file the settings name
    } cases[] = {
        {"empty", "", L"data\\GUI_1024x768.csv"},
        {"without the size keys", "\r\n[Main]\r\nFPSLimit = 50\r\nFullscreen = false\r\n", L"data\\GUI_1024x768.csv"},
        {"cut in the middle", "\r\n[Main]\r\nFPSLimit = 50\r\nResolutionX = 12", L"data\\GUI_12x768.csv"},
        {"a screen we ship no layout for", "[Main]\r\nResolutionX = 800\r\nResolutionY = 600\r\n",
         L"data\\GUI_800x600.csv"},
        {"an absurd screen", "[Main]\r\nResolutionX = 2147483647\r\nResolutionY = 300000000\r\n",
         L"data\\GUI_2147483647x300000000.csv"},
        {"no screen", "[Main]\r\nResolutionX = -2147483648\r\nResolutionY = -1\r\n", nullptr},
    };
    ShipLayout();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Otherwise a key absent from this case's file could keep the value the case before it
        // loaded.
        Settings::ResetToBuiltIns();
        std::ofstream("Settings.ini", std::ios::binary | std::ios::trunc) << c.bytes;
        CapturedLog log;
        FatalAsException fatal;
        EXPECT_NO_THROW(StartUpBeforeWindow());
        EXPECT_EQ(gResolutionX, 1280);
        EXPECT_EQ(gResolutionY, 720);
        // A null name means that no warning is checked for this case, only the resulting size.
        if (c.missing) {
            EXPECT_TRUE(InOrder(log.Lines(), {std::wstring(L"WARNING: no layout file ") + c.missing,
                                              L"Loading GUI coordinates nad fonts from \"data\\GUI_1280x720.csv\"... OK"}));
        }
        // The file then names the screen the game runs at.
        ASSERT_TRUE(Settings::SaveZoom());
        std::string saved = ReadBytes("Settings.ini");
        EXPECT_NE(saved.find("ResolutionX = 1280\r\nResolutionY = 720\r\n"), std::string::npos) << saved;
        DestroyGameLock();
        ClearAppCallbacks();
    }
}

TEST_F(StartUp, TheSettingsChooseTheLayoutAndTheFramePause) {
    ShipLayout();
    WriteSettings(1280, 720);
    CapturedLog log;
    StartUpBeforeWindow();
    EXPECT_TRUE(InOrder(log.Lines(), {L"Running Brinevale v1.14", L"Loading INI file Settings.ini",
                                      L"Loading GUI coordinates nad fonts from \"data\\GUI_1280x720.csv\"... OK"}));
    // WriteSettings sets the limit to 50, and 1000 / 50 = 20.
    EXPECT_EQ(FramePause(), 20) << "1000 / FPSLimit";
    EXPECT_TRUE(gLockEnabled);
}

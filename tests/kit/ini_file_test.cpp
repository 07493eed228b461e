// The INI store: parsing, lookups, default insertion and byte-exact saving.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "kit/ini_file.h"
#include "kit/text_codec.h"
#include "test_support.h"

namespace {

// Writes INI text to a temporary file, loads it into a cIniFile, and checks the lookups and the
// exact bytes that a save leaves on disk. The fixture's constructor writes and loads, a test then
// reads or changes the store, and Saved writes it back and returns the file's bytes. Several tests
// feed those bytes to a second fixture, to show that saved text loads to the same entries and
// saves unchanged. The members depend on their order: path is built from dir, so dir must be
// declared first.
struct IniFixture {
    TempDir dir;
    std::string path = dir / "Settings.ini";
    cIniFile ini;

    explicit IniFixture(const std::string& bytes) {
        WriteBytes(path, bytes);
        EXPECT_TRUE(ini.Load(DecodeUtf8(path)));
    }
    std::string Saved() {
        EXPECT_TRUE(ini.Save());
        return ReadBytes(path);
    }
};

}  // namespace

TEST(IniFile, MissingKeyOfEmptyFileIsAddedAndSaved) {
    IniFixture f("");
    // The lookup itself inserts the default, together with an entry for its section, so the save
    // below writes a header and a key that nobody set.
    EXPECT_EQ(f.ini.GetInteger("Main/FPSLimit", 60), 60);
    EXPECT_TRUE(f.ini.Entries().at("Main").isSection);
    EXPECT_EQ(f.Saved(), "\r\n[Main]\r\nFPSLimit = 60\r\n");
}

TEST(IniFile, CommentsEmptyLinesAndCrLfSaveByteExactly) {
    IniFixture f("; top comment\r\n\r\n[Main]\r\n# about x\r\n   x   =  a b ; c  \r\n\r\n; lost at the end\r\n");
    // The two entries are Main and Main/x; comments and empty lines are not entries of their own.
    EXPECT_EQ(f.ini.Entries().size(), 2u);
    EXPECT_EQ(f.ini.GetNarrowString("Main/x", ""), "a b ; c");
    // A comment is saved with the entry that follows it, so the last one, with no entry after it,
    // is dropped. The empty line before a header comes from the save and goes above the header's
    // comment. The "; c" after the value is part of the value.
    EXPECT_EQ(f.Saved(), "\r\n; top comment\r\n[Main]\r\n# about x\r\nx = a b ; c\r\n");
    // Saving what was saved changes nothing.
    IniFixture again(ReadBytes(f.path));
    EXPECT_EQ(again.Saved(), ReadBytes(f.path));
}

TEST(IniFile, CrLfLfAndCrFilesReadAlike) {
    const std::string crLf = "; about A\r\n[A]\r\nk=1\r\n\r\n[B]\r\nk=2\r\nv = x y\r\n";
    std::string saved;
    for (std::string end : {"\r\n", "\n", "\r"}) {
        std::string text = crLf;
        // Stepping by the size of the new line end passes the text just written; without it the
        // "\r\n" case would find the same spot forever.
        for (size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; at += end.size())
            text.replace(at, 2, end);
        IniFixture f(text);
        // Five entries: A, A/k, B, B/k and B/v.
        EXPECT_EQ(f.ini.Entries().size(), 5u) << testing::PrintToString(end);
        EXPECT_EQ(f.ini.GetInteger("A/k", 0), 1);
        EXPECT_EQ(f.ini.GetInteger("B/k", 0), 2);
        EXPECT_EQ(f.ini.GetNarrowString("B/v", ""), "x y");
        // The comment is kept with CR LF whichever line end the file used, which lets all three
        // inputs save to the same bytes.
        EXPECT_EQ(f.ini.Entries().at("A").comment, "; about A\r\n");
        // The first pass sets the reference; the check below then saves the same store a second
        // time, so repeated saves must agree too.
        if (saved.empty()) saved = f.Saved();
        EXPECT_EQ(f.Saved(), saved) << testing::PrintToString(end);
    }
}

TEST(IniFile, ValuesWithLineBreaksStayOneLine) {
    IniFixture f("[Main]\r\nFPSLimit = 60\r\n");
    // Each would plant a header or a key of its own if written raw.
    f.ini.SetString("Main/Name", L"Bob\r\n[Evil]\r\nFPSLimit = 1");
    f.ini.SetString("Main/Lf", L"a\nFPSLimit=2");
    f.ini.SetString("Main/Cr", L"b\rFPSLimit=3");
    f.ini.GetNarrowString("Main/Default", "c\nFPSLimit=4");
    // CR and LF each become one space, so a CR LF pair leaves two.
    EXPECT_EQ(f.ini.GetNarrowString("Main/Name", ""), "Bob  [Evil]  FPSLimit = 1");
    std::string saved = f.Saved();
    IniFixture reloaded(saved);
    EXPECT_EQ(reloaded.ini.Entries().size(), f.ini.Entries().size());
    EXPECT_FALSE(reloaded.ini.Entries().contains("Evil"));
    EXPECT_EQ(reloaded.ini.GetInteger("Main/FPSLimit", 0), 60);
    EXPECT_EQ(reloaded.ini.GetNarrowString("Main/Lf", ""), "a FPSLimit=2");
    EXPECT_EQ(reloaded.ini.GetNarrowString("Main/Cr", ""), "b FPSLimit=3");
    EXPECT_EQ(reloaded.ini.GetNarrowString("Main/Default", ""), "c FPSLimit=4");
    EXPECT_EQ(reloaded.Saved(), saved);
}

TEST(IniFile, SavingReplacesTheFileOnlyWhenTheNewOneIsWhole) {
    const std::string old = "\r\n[Main]\r\nFPSLimit = 60\r\n";
    IniFixture f(old);
    // The added keys make the new file far longer than the 16 bytes the child may write.
    for (int i = 0; i < 200; ++i) f.ini.SetInteger("Delay/Key" + std::to_string(i), i);
    // A child process dies in the middle of writing: a file-size limit stops it after a few bytes.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The limit applies to the child alone, and so does its copy of the store; the parent can
    // still save normally afterwards. Passing the limit raises SIGXFSZ, whose default action kills
    // the process.
    if (child == 0) {
        rlimit limit{16, 16};
        setrlimit(RLIMIT_FSIZE, &limit);
        f.ini.Save();
        // Reached only if the save was not killed; the parent then sees a normal exit and fails
        // the signal check. _exit skips the exit handlers and the stdio buffers inherited from the
        // parent.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the write was not interrupted";
    EXPECT_EQ(ReadBytes(f.path), old) << "an interrupted save damaged the old file";

    // An ordinary save replaces it whole and leaves nothing beside it.
    std::string saved = f.Saved();
    EXPECT_NE(saved.find("Key199 = 199"), std::string::npos);
    // The one entry is the INI file, so anything the killed child left behind must be gone by now
    // as well.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(f.dir.path()), {}), 1);
}

TEST(IniFile, LineShapes) {
    IniFixture f("top = 1\r\n[Mai\r\na = b = c\r\njunk line\r\n[S]\r\nk = 1\r\nk = 2\r\nK = 3\r\n");
    EXPECT_EQ(f.ini.GetInteger("top", 0), 1);  // before any header: the bare key
    // A header loses its last character whether or not it is a bracket: "[Mai" becomes "Ma".
    EXPECT_TRUE(f.ini.Entries().at("Ma").isSection);
    // Only the first '=' splits the line; later ones belong to the value.
    EXPECT_EQ(f.ini.GetNarrowString("Ma/a", ""), "b = c");
    // A repeated key keeps the last value, 2 here, while "K" is a separate key because case
    // counts.
    EXPECT_EQ(f.ini.GetInteger("S/k", 0), 2);
    EXPECT_EQ(f.ini.GetInteger("S/K", 0), 3);
}

TEST(IniFile, Conversions) {
    IniFixture f("[V]\r\nt=true\r\ny=yes\r\nT=TRUE\r\nY=Yes\r\nn=12abc\r\nl=abc\r\nm=  -7\r\nh=99999999999\r\n"
                 "w=Caf\xE9\r\n");
    EXPECT_TRUE(f.ini.GetBoolean("V/t", false));
    EXPECT_TRUE(f.ini.GetBoolean("V/y", false));
    // Only lower-case words count as true. The default is true here, so a false result shows that
    // the stored text was used.
    EXPECT_FALSE(f.ini.GetBoolean("V/T", true));
    EXPECT_FALSE(f.ini.GetBoolean("V/Y", true));
    // Leading digits are enough, so "12abc" gives 12. Text without digits gives 0, not the
    // default, and a number too large for an int stops at the largest one.
    EXPECT_EQ(f.ini.GetInteger("V/n", 5), 12);
    EXPECT_EQ(f.ini.GetInteger("V/l", 5), 0);
    EXPECT_EQ(f.ini.GetInteger("V/m", 5), -7);
    EXPECT_EQ(f.ini.GetInteger("V/h", 5), 2147483647);
    EXPECT_EQ(f.ini.GetString("V/w", L""), L"Caf\u00E9");
    f.ini.SetString("V/w", L"\u00C9t\u00E9");
    EXPECT_EQ(f.ini.GetNarrowString("V/w", ""), "\xC9t\xE9");
    f.ini.SetInteger("V/neg", -42);
    f.ini.SetBoolean("V/b", false);
    EXPECT_EQ(f.ini.GetNarrowString("V/neg", ""), "-42");
    EXPECT_EQ(f.ini.GetNarrowString("V/b", ""), "false");
    EXPECT_FALSE(f.ini.GetBoolean("Other/flag", false));
    EXPECT_EQ(f.ini.GetString("Other/name", L"Normal"), L"Normal");
    // The lookup above stored its default as text, so it can be read back as a string.
    EXPECT_EQ(f.ini.GetNarrowString("Other/flag", ""), "false");
    EXPECT_EQ(f.ini.GetNarrowString("Other/name", ""), "Normal");
}

TEST(IniFile, SectionWhoseNameExtendsAnotherKeepsItsKeys) {
    // '-' and '.' come before '/' in character order, so a plain sort puts "Main-2" and "Main.3"
    // between "Main" and "Main/FPSLimit". Saved in that order, FPSLimit would end up under another
    // section's header.
    IniFixture f("[Main]\r\nFPSLimit = 60\r\n[Main-2]\r\nx = 1\r\n[Main.3]\r\ny = 2\r\n");
    std::string saved = f.Saved();
    EXPECT_EQ(saved, "\r\n[Main]\r\nFPSLimit = 60\r\n\r\n[Main-2]\r\nx = 1\r\n\r\n[Main.3]\r\ny = 2\r\n");
    IniFixture reloaded(saved);
    EXPECT_EQ(reloaded.ini.GetInteger("Main/FPSLimit", 0), 60);
    EXPECT_EQ(reloaded.ini.GetInteger("Main-2/x", 0), 1);
    EXPECT_EQ(reloaded.ini.Entries().size(), 6u);
    EXPECT_EQ(reloaded.Saved(), saved);
}

TEST(IniFile, BareKeysStayBeforeTheFirstHeader) {
    // "zz" sorts after "A/k"; "A/ x" looks like a key of A but was read before any header.
    IniFixture f("zz = 5\r\nA/ x = 2\r\n[A]\r\nk = 1\r\n");
    std::string saved = f.Saved();
    // Bare keys written below [A] would be read back as keys of A, so they come first, sorted
    // among themselves.
    EXPECT_EQ(saved, "A/ x = 2\r\nzz = 5\r\n\r\n[A]\r\nk = 1\r\n");
    IniFixture reloaded(saved);
    EXPECT_EQ(reloaded.ini.GetInteger("zz", 0), 5);
    EXPECT_EQ(reloaded.Saved(), saved);
}

TEST(IniFile, MissingFileLogsAndNeverSaves) {
    CapturedLog log;
    TempDir dir;
    std::string path = dir / "Settings.ini";
    cIniFile ini;
    ini.SetInteger("Main/x", 1);
    EXPECT_FALSE(ini.Save());  // never loaded
    EXPECT_FALSE(ini.Load(DecodeUtf8(path)));
    EXPECT_TRUE(log.Contains(L"Loading INI file " + DecodeUtf8(path) + L" ..."));
    EXPECT_TRUE(log.Contains(L"ERROR during opening INI file " + DecodeUtf8(path)));
    // The failed load also dropped the Main/x set before it, which is why the next lookup gets its
    // default of 7.
    EXPECT_TRUE(ini.Entries().empty());
    EXPECT_EQ(ini.GetInteger("Main/x", 7), 7);
    EXPECT_FALSE(ini.Save());
    EXPECT_FALSE(std::filesystem::exists(path));

    WriteBytes(path, "[A]\r\n");
    EXPECT_TRUE(ini.Load(DecodeUtf8(path)));
    EXPECT_TRUE(log.Contains(L"Loaded"));
    std::filesystem::remove(path);
    // A directory in the file's place makes the save fail for any user, while removed write
    // permission would not stop root.
    std::filesystem::create_directory(path);  // cannot be written as a file now
    EXPECT_FALSE(ini.Save());
    EXPECT_TRUE(log.Contains(L"ERROR during saving INI file " + DecodeUtf8(path)));
}

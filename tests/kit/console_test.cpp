// The diagnostic log file: encoding, byte-order mark, whole lines under two threads.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include "kit/console.h"
#include "kit/fatal.h"
#include "kit/game_lock.h"
#include "kit/text_codec.h"
#include "test_support.h"

TEST(Console, FreshFileHasNoBomAndCrLfLines) {
    CapturedLog log;
    gConsole.Write(L"Hi");
    gConsole.Write(L"");
    gConsole.Flush();
    EXPECT_EQ(ReadBytes(log.path()), std::string("H\0i\0\r\0\n\0\r\0\n\0", 12));
}

TEST(Console, ReopenStartsAnewWithBom) {
    CapturedLog log;
    gConsole.Write(L"before");
    gConsole.Reopen();
    gConsole.Write(L"after");
    gConsole.Flush();
    std::string bytes = ReadBytes(log.path());
    EXPECT_EQ(bytes, "\xFF\xFE" + EncodeUtf16le(L"after\r\n"));
}

TEST(Console, AWholeRunsLogOutlivesReopen) {
    CapturedLog log;  // gives the log back to its file afterwards
    TempDir dir;
    const std::string path = dir / "run.txt";
    gConsole.OpenAt(path, true);
    gConsole.Write(L"before");
    gConsole.Reopen();
    gConsole.Write(L"after");
    gConsole.OpenAt(log.path());
    EXPECT_EQ(ReadBytes(path), EncodeUtf16le(L"before\r\nafter\r\n"));
}

TEST(Console, LiteralTextsKeepTheirExactCodePoints) {
    CapturedLog log;
    SetSleepFunction([](std::chrono::milliseconds) {});
    gConsole.Write(L"\U0001F600");
    SleepLogged(11001, "gra_endturn", 7);
    SetSleepFunction(nullptr);
    auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(ReadBytes(log.path()).substr(0, 4), std::string("\x3D\xD8\x00\xDE", 4));
    // The warning's Polish letter reaches the file as one UTF-16 unit (U+0119), not as two mis-read bytes.
    EXPECT_EQ(lines[1], L"Oj chyba b\u0119dzie zwis");
    EXPECT_NE(ReadBytes(log.path()).find(EncodeUtf16le(L"Oj chyba b\u0119dzie zwis\r\n")), std::string::npos);
    EXPECT_EQ(lines[2], L"S: gra_endturn : 7 : 11001 ms");
}

TEST(Console, LettersBeyondAsciiReachTheFileAsWritten) {
    // Polish, German and French letters, and one beyond the first plane: each UTF-16LE, read back the same.
    const std::wstring lines[] = {
        L"Pole jest poza zasi\u0119giem ruchu jednostki",
        L"Dow\u00F3dcy w drodze do sztabu",
        L"W\u0142asne jednostki \u017C\u00F3\u0142w \u0104\u0106\u0118\u0141\u0143\u00D3\u015A\u0179\u017B",
        L"Flugzeugtr\u00E4ger \u00DF \u00E9t\u00E9",
        L"\U0001F6A2 ahoy",
    };
    CapturedLog log;
    for (const std::wstring& line : lines) Log(L"%s", line);
    std::wstring expected;
    for (const std::wstring& line : lines) expected += line + L"\r\n";
    gConsole.Flush();
    EXPECT_EQ(ReadBytes(log.path()), EncodeUtf16le(expected));
    const auto read = log.Lines();
    ASSERT_EQ(read.size(), std::size(lines));
    for (size_t i = 0; i < read.size(); ++i) EXPECT_EQ(read[i], lines[i]) << i;
}

TEST(Console, TwoThreadsNeverInterleaveWithinALine) {
    CapturedLog log;
    constexpr int kLines = 2000;
    auto writer = [](wchar_t c) {
        std::wstring line(97, c);
        for (int i = 0; i < kLines; ++i) gConsole.Write(line);
    };
    std::thread a(writer, L'a'), b(writer, L'b');
    a.join();
    b.join();
    auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 2u * kLines);
    for (const auto& line : lines) {
        ASSERT_EQ(line.size(), 97u);
        EXPECT_EQ(line.find_first_not_of(line[0]), std::wstring::npos);
    }
}

TEST(Console, UncreatableFileIsSkippedSilently) {
    TempDir dir;
    std::string previous = gConsole.path();
    gConsole.OpenAt(dir.path().string());  // a folder cannot be created as a file
    EXPECT_FALSE(gConsole.IsOpen());
    gConsole.Write(L"nowhere");
    gConsole.OpenAt(previous);
}

TEST(Console, StandardErrorTakesUtf8Lines) {
    CapturedLog log;  // gives the log back to its file afterwards
    TempDir dir;
    std::string path = dir / "err.txt";
    std::fflush(stderr);
    int saved = ::dup(STDERR_FILENO);
    int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(file, 0);
    ::dup2(file, STDERR_FILENO);
    ::close(file);
    gConsole.OpenStandardError();
    gConsole.Write(L"Caf\u00e9");
    gConsole.Reopen();  // standard error is not started over
    gConsole.Write(L"second");
    gConsole.Flush();
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    gConsole.OpenAt(log.path());
    EXPECT_EQ(ReadBytes(path), "Caf\xc3\xa9\nsecond\n");
}

// Lines wait in memory and reach the file in blocks: at a flush, when a block is full, and when the block's
// first line has waited long enough. A block holds whole lines only.
TEST(Console, LinesReachTheFileAtAFlushWhenABlockFillsOrAfterAWhile) {
    CapturedLog log;
    gConsole.Write(L"first");
    EXPECT_EQ(ReadBytes(log.path()), "") << "no write a line";
    gConsole.Flush();
    const std::string first = EncodeUtf16le(L"first\r\n");
    EXPECT_EQ(ReadBytes(log.path()), first);

    // Two blocks' worth without a flush: at most one block waits, and the file holds whole lines only.
    const std::wstring line(99, L'x');  // 202 bytes with its end
    const size_t lines = 2 * cConsole::kBlockBytes / 202 + 1;
    for (size_t i = 0; i < lines; ++i) gConsole.Write(line);
    const std::string block = ReadBytes(log.path());
    EXPECT_GE(block.size() - first.size() + cConsole::kBlockBytes, lines * 202);
    EXPECT_EQ((block.size() - first.size()) % 202, 0u) << "a line cut at the block's end";
    gConsole.Flush();
    EXPECT_EQ(ReadBytes(log.path()).size(), first.size() + lines * 202);

    const std::string all = ReadBytes(log.path());
    gConsole.Write(L"waits");
    std::this_thread::sleep_for(cConsole::kFlushAfter + std::chrono::milliseconds(20));
    gConsole.Write(L"then goes with the next");
    EXPECT_EQ(ReadBytes(log.path()), all + EncodeUtf16le(L"waits\r\nthen goes with the next\r\n"));
}

// What a process leaves in its log however it ends: every line at an orderly exit; its own line before a
// fatal error ends it at once (brv's way out); every line up to the last flush when it dies; its own line
// before a programming error aborts it; and a child made by fork writes none of its parent's waiting lines.
TEST(ConsoleDeathTest, TheLogKeepsItsLinesHoweverTheProcessEnds) {
    CapturedLog log;
    auto text = [&log] { return DecodeUtf16le(ReadBytes(log.path())); };

    gConsole.Write(L"the parent's line");
    EXPECT_EXIT(
        {
            gConsole.Write(L"at exit");
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
    gConsole.Flush();
    EXPECT_EQ(text(), L"at exit\r\nthe parent's line\r\n");

    EXPECT_EXIT(
        {
            SetFatalHandler([](const std::wstring&, int code) { std::_Exit(code); });
            gConsole.Write(L"before the error");
            FatalExit(L"ERROR: a table is missing", 1);
        },
        testing::ExitedWithCode(1), "");
    EXPECT_TRUE(text().ends_with(L"before the error\r\nERROR: a table is missing\r\n"));

    EXPECT_EXIT(
        {
            gConsole.Write(L"flushed");
            gConsole.Flush();
            gConsole.Write(L"lost with the crash");
            std::abort();
        },
        testing::KilledBySignal(SIGABRT), "");
    EXPECT_TRUE(text().ends_with(L"ERROR: a table is missing\r\nflushed\r\n"));

    // A programming error stops the program at once, and the line that says why is kept with those before it.
    EXPECT_EXIT(
        {
            gConsole.Write(L"the worker waits");
            AbortProgram(L"ASSERTION FAILED: Pause waits with the game lock held");
        },
        testing::KilledBySignal(SIGABRT), "ASSERTION FAILED: Pause waits with the game lock held");
    EXPECT_TRUE(text().ends_with(L"flushed\r\nthe worker waits\r\nASSERTION FAILED: Pause waits with the game lock held\r\n"));
}

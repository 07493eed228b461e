// Random generator, hex distance, square fitting, file test, paths, fatal exit, memory manager.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "kit/fatal.h"
#include "kit/helpers.h"
#include "kit/memory_manager.h"
#include "kit/paths.h"
#include "kit/text_codec.h"
#include "test_support.h"

// Seeding fixes the whole sequence, so the draws are compared one by one with known values. The
// second half shows that the generator's state belongs to the thread.
TEST(Random, KnownSequencePerThread) {
    SeedRandom(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724};
    for (int e : expected) EXPECT_EQ(RandomDraw(), e);

    // Another thread's draws do not disturb this thread's sequence.
    SeedRandom(1);
    // This takes the 41, so the draw after the join must be 18467, the second value. With one
    // state for all threads, the other's seed and its 1000 draws would move it elsewhere.
    RandomDraw();
    std::thread other([] {
        SeedRandom(999);
        for (int i = 0; i < 1000; ++i) RandomDraw();
    });
    other.join();
    EXPECT_EQ(RandomDraw(), 18467);
}

TEST(Random, RangeEdgeCases) {
    SeedRandom(7);
    for (int i = 0; i < 1000; ++i) EXPECT_EQ(RandomRange(5, 5), 5);
    // Both start outside the range on the wrong side, so the first draw replaces them. The bounds
    // are given high first, and both ends, 0 and 3, must turn up.
    int lo = 100, hi = -100;
    for (int i = 0; i < 5000; ++i) {
        int v = RandomRange(3, 0);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 3);
    // A first argument of zero or below gives 0, although one draw from 1 to 6 would give at least
    // 1.
    EXPECT_EQ(RandomSum(0, 1, 6), 0);
    EXPECT_EQ(RandomSum(-3, 1, 6), 0);
    float u = RandomUnit();
    EXPECT_GE(u, 0.0f);
    EXPECT_LE(u, 1.0f);
}

// Every value of the range is equally likely, both ways round (chi-square, 5 degrees of freedom).
TEST(Random, RangeIsUniformBothWays) {
    for (auto [a, b] : {std::pair{1, 6}, std::pair{6, 1}}) {
        SeedRandom(12345);
        std::array<int, 6> counts{};
        constexpr int kDraws = 60000;
        for (int i = 0; i < kDraws; ++i) {
            int v = RandomRange(a, b);
            // These must be ASSERTs: v - 1 is an index into counts, and a value outside 1 to 6
            // would write past the array if the test went on.
            ASSERT_GE(v, 1);
            ASSERT_LE(v, 6);
            ++counts[v - 1];
        }
        double chi = 0;
        // Each value is expected 60000 / 6 = 10000 times. A count of 10100, for example, adds 100
        // * 100 / 10000 = 1 to the sum.
        for (int c : counts) chi += (c - kDraws / 6.0) * (c - kDraws / 6.0) / (kDraws / 6.0);
        EXPECT_LT(chi, 20.5) << a << ".." << b;  // p < 0.001 would be 20.5
    }
    // The last of n choices is picked as often as the others.
    SeedRandom(3);
    int last = 0;
    for (int i = 0; i < 32768; ++i) last += RandomRange(0, 1);
    // Half of 32768 is 16384 and the standard deviation is about 90, so 600 allows for chance but
    // not for a last choice that is favoured or starved.
    EXPECT_NEAR(last, 16384, 600);
}

TEST(HexDistance, KnownCases) {
    // The step to the next column depends on the column's parity: (2,5) to (3,6) is one step from
    // an even column, while (3,5) to (4,6) is two from an odd one.
    struct Case {
        int x1, y1, x2, y2, d;
    } cases[] = {
        {2, 5, 3, 5, 1}, {2, 5, 3, 6, 1}, {3, 5, 4, 4, 1}, {3, 5, 4, 6, 2},
        {0, 0, 4, 0, 4}, {0, 0, 0, 3, 3}, {0, 0, 2, 4, 5}, {7, 7, 7, 7, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(HexDistance(c.x1, c.y1, c.x2, c.y2), c.d);
}

TEST(HexDistance, EqualsCubeDistanceOnA20x20Grid) {
    auto cube = [](int x1, int y1, int x2, int y2) {
        // Turns a column and row into a slanted axis on which distance is a plain maximum. Odd
        // columns are rounded up: (3,5) gives 5 - 2 = 3 and (4,6) gives 6 - 2 = 4, so dq = 1, dr =
        // 1 and the distance is 2.
        auto r = [](int x, int y) { return y - (x + (x & 1)) / 2; };
        int dq = x2 - x1, dr = r(x2, y2) - r(x1, y1);
        return std::max({std::abs(dq), std::abs(dr), std::abs(dq + dr)});
    };
    for (int x1 = 0; x1 < 20; ++x1)
        for (int y1 = 0; y1 < 20; ++y1)
            for (int x2 = 0; x2 < 20; ++x2)
                for (int y2 = 0; y2 < 20; ++y2)
                    ASSERT_EQ(HexDistance(x1, y1, x2, y2), cube(x1, y1, x2, y2))
                        << x1 << "," << y1 << " " << x2 << "," << y2;
}

TEST(FitSquareInRect, Cases) {
    // The square's side is the shorter one, and the factor is the new width over the old, 40 / 100
    // = 0.4. Alignment 0 keeps the start, 1 centres (10 + 60 / 2 = 40), 2 goes to the far end (20
    // + 60 = 80), and 7 centres like 1.
    struct Case {
        sIntRect in;
        int h, v;
        sIntRect out;
        float factor;
    } cases[] = {
        {{10, 20, 100, 40}, 1, 1, {40, 20, 40, 40}, 0.4f},
        {{10, 20, 100, 40}, 0, 0, {10, 20, 40, 40}, 0.4f},
        {{10, 20, 40, 100}, 2, 2, {10, 80, 40, 40}, 1.0f},
        {{0, 0, 100, 40}, 7, 7, {30, 0, 40, 40}, 0.4f},
    };
    // The copy is needed because the function writes the square back into the rectangle passed to
    // it.
    for (auto c : cases) {
        EXPECT_FLOAT_EQ(FitSquareInRect(c.in, c.h, c.v), c.factor);
        EXPECT_EQ(c.in, c.out);
    }
}

TEST(Paths, ResolverFindsNamesCaseBlind) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "data" / "music");
    WriteBytes(dir / "data/music/x.wav", "RIFF");
    std::string resolved = ResolvePath(std::wstring(L"") + dir.path().wstring() + L"\\DATA\\Music\\X.wav");
    EXPECT_EQ(resolved, (dir.path() / "data/music/x.wav").string());
    EXPECT_TRUE(FileExists(std::wstring(dir.path().wstring()) + L"\\data\\Music\\x.WAV"));
    EXPECT_FALSE(FileExists(dir.path().wstring() + L"/data/music"));  // a folder is no file
    EXPECT_FALSE(FileExists(dir.path().wstring() + L"/data/music/none.wav"));
    // A missing tail keeps the name as given.
    EXPECT_EQ(ResolvePath(dir.path().string() + "/Data/new\\File.txt"), (dir.path() / "data/new/File.txt").string());

    // Relative paths, from inside the folder: each component as named, found case-blind, or kept when missing.
    std::filesystem::create_directories(dir.path() / "data" / "Save");
    std::filesystem::create_symlink(dir.path() / "nowhere", dir.path() / "data" / "music" / "gone");
    const std::filesystem::path before = std::filesystem::current_path();
    // The working directory belongs to the whole process. The checks below are EXPECTs, which do
    // not return early, so the line that restores it is reached even after a mismatch.
    std::filesystem::current_path(dir.path());
    // Empty and "." components are dropped, but ".." stays in the result rather than being folded
    // away.
    const struct {
        const char* asked;
        const char* resolved;
    } cases[] = {
        {"data/music/x.wav", "data/music/x.wav"},
        {"./data//music/./x.wav", "data/music/x.wav"},
        {"DATA/MUSIC/X.WAV", "data/music/x.wav"},
        {"data\\save\\.tmp\\Info.ini", "data/Save/.tmp/Info.ini"},
        {"data/SAVE/new.csv", "data/Save/new.csv"},
        {"Data/Music/../SAVE", "data/music/../Save"},
        {"data/music/GONE/x", "data/music/gone/x"},  // a dangling link is taken by name, nothing below it searched
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ResolvePath(std::string_view(c.asked)), c.resolved) << c.asked;
    std::filesystem::current_path(before);
}

TEST(Paths, NameCheckRefusesEscapes) {
    for (const wchar_t* bad : {L"", L"..", L".", L"../x", L"a/b", L"a\\b", L"C:", L"c:\\x", L"/abs", L".hidden",
                               L"a..b", L"tab\tname", L"del\u007F", L"c1\u0080", L"c1\u009F", L"zw\u200B",
                               L"rlo\u202E", L"lri\u2066", L"bom\uFEFF", L"vs\uFE0F", L"tag\U000E0001"})
        EXPECT_FALSE(IsSafeComponent(bad)) << EncodeUtf8(bad);
    // A single inner dot, spaces, letters of other scripts, right-to-left ones included, and emoji
    // pass. U+00A0 comes directly after the last refused control, U+009F.
    for (const wchar_t* good : {L"My save", L"campaign_1939", L"Pi\u0142sudski", L"a.b", L"\u00A0no-break", L"caf\u00E9",
                                L"\u0410\u0411", L"\u05D0\u05D1", L"\U0001F600"})
        EXPECT_TRUE(IsSafeComponent(good));
}

TEST(Fatal, HandlerSeesTheLineAndAFailureCode) {
    FatalAsException guard;
    CapturedLog log;
    try {
        FatalExit(L"ERROR: broken table", 0);
        FAIL();
    } catch (const FatalError& e) {
        EXPECT_EQ(e.code, 1);  // never success
        EXPECT_EQ(e.line, L"ERROR: broken table");
    }
    EXPECT_TRUE(log.Contains(L"ERROR: broken table"));
}

// No guard is set here, so the process really exits. Each statement runs in its own child, which
// lets the test go on to the second, where code 0 becomes 1.
TEST(FatalDeathTest, EndsTheProcessWithTheCode) {
    EXPECT_EXIT(FatalExit(L"bye", 3), testing::ExitedWithCode(3), "");
    EXPECT_EXIT(FatalExit(L"bye", 0), testing::ExitedWithCode(1), "");
}

namespace {
struct Counted {
    static inline int built = 0;
    Counted() { ++built; }
};
}  // namespace

TEST(MemoryManager, CreationYieldsNullWhenTheHeapFails) {
    // Only one allocation is made to fail, so the second creation below succeeds without any
    // reset.
    XMEMORY_MANAGER::FailNextAllocations(1);
    EXPECT_EQ(CreateObject<Counted>(), nullptr);
    EXPECT_EQ(Counted::built, 0);  // no constructor ran
    Counted* c = CreateObject<Counted>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(Counted::built, 1);
    DestroyObject(c);
    // Null is accepted by both the destroying and the freeing call, whatever size is given.
    DestroyObject<Counted>(nullptr);
    XMEMORY_MANAGER::Deallocate(nullptr, 0);
    XMEMORY_MANAGER::Deallocate(nullptr, 1);
}

// A block of a save's size freed goes back to the heap, not to the system: the next one is made of the same
// pages and faults none of them in anew.
TEST(MemoryManager, FreedBlocksOfASavesSizeAreReusedWithoutFaultingPagesIn) {
    if (!KeepFreedBlocksForReuse()) GTEST_SKIP() << "this heap (a sanitizer's) takes no such setting";
    constexpr size_t kBlock = 2 << 20;  // 512 pages
    auto faults = [] {
        rusage usage {};
        ::getrusage(RUSAGE_THREAD, &usage);
        return usage.ru_minflt;
    };
    auto useBlock = [] {
        char* block = static_cast<char*>(std::malloc(kBlock));
        // ASSERT leaves only the lambda, which therefore has to return void.
        ASSERT_NE(block, nullptr);
        std::memset(block, 1, kBlock);
        asm volatile("" : : "r"(block) : "memory");  // the pages are touched, not optimised away
        std::free(block);
    };
    // The first round faults the pages in and is not counted. Were the block returned to the
    // system, the second would cost about 512 faults; 64 leaves room for unrelated ones.
    useBlock();
    const long before = faults();
    useBlock();
    EXPECT_LT(faults() - before, 64);
}

// Textures and fonts asked for on another thread: valid at once, made on the main thread, drawn next frame;
// text measured or drawn off the main thread is refused; the main-thread check itself.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

#include "platform/text.h"
#include "platform/thread_check.h"
#include "platform_fixture.h"
#include "test_support.h"

namespace {

TEST(ThreadTest, TextureAskedForOnTheWorkerIsMadeOnTheMainThread) {
    cRecordingBackend& recorder = UseRecordingBackend();
    int wrongBefore = WrongThreadUses();
    int backingsBefore = recorder.liveTextures;
    TextureId texture = 0;
    int width = 0, height = 0;
    FontId font = 0;
    sRect measured;
    std::thread worker([&] {
        texture = SolidTexture(4, 2, 0xFFFF0000);
        GetTextureSize(texture, &width, &height);
        font = CreateFont(L"Arial", 12, 400);
    });
    worker.join();
    EXPECT_NE(texture, 0u);
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 2);
    EXPECT_NE(font, 0u);  // valid at once; measured on the main thread
    measured = MeasureText(font, L"worker text", -1, {0, 0, 200, 50}, DT_WORDBREAK);
    EXPECT_EQ(measured.Width(), 11 * 6);
    EXPECT_EQ(recorder.liveTextures, backingsBefore);  // nothing made on the worker
    ASSERT_EQ(BeginScene(), S_OK);                     // the next frame makes it...
    EXPECT_EQ(recorder.liveTextures, backingsBefore + 1);
    DrawTexture(texture, nullptr, {0, 0, 4, 2});  // ...and draws it
    EndScene();
    ASSERT_EQ(recorder.Quads().size(), 1u);
    EXPECT_EQ(recorder.Quads()[0].texture, texture);
    // Released on the worker: the backing goes on the main thread at the next frame.
    std::thread([&] { ReleaseTexture(texture); }).join();
    EXPECT_FALSE(IsTextureAlive(texture));
    EXPECT_EQ(recorder.liveTextures, backingsBefore + 1);
    ProcessPendingTextures();
    EXPECT_EQ(recorder.liveTextures, backingsBefore);
    EXPECT_EQ(WrongThreadUses(), wrongBefore);
    DropBackend();
}

class WorkerTextureOnWindow : public WindowTest {};

TEST_F(WorkerTextureOnWindow, DrawnInTheNextFrame) {
    int wrongBefore = WrongThreadUses();
    TextureId texture = 0;
    std::thread([&] { texture = SolidTexture(8, 8, 0xFF00FF00); }).join();
    ASSERT_EQ(BeginScene(), S_OK);
    ClearScene(0xFF000000);
    DrawTexture(texture, nullptr, {10, 10, 18, 18});
    EXPECT_EQ(Pixel(12, 12), 0xFF00FF00u);
    EndScene();
    ReleaseTexture(texture);
    EXPECT_EQ(WrongThreadUses(), wrongBefore);
}

// Every text call that needs the face, made on a worker: refused with an ERROR line naming it, answering
// nothing and drawing nothing. The face is opened on the main thread only.
TEST(ThreadTest, TextIsMeasuredAndDrawnOnTheMainThreadOnly) {
    cRecordingBackend& recorder = UseRecordingBackend();
    FontId font = CreateFont(L"Arial", 14, 400);
    const std::wstring text = L"worker text";
    struct Case {
        const char* call;
        std::function<int()> run;  // what the call answered, as a number
    };
    const Case cases[] = {
        {"MeasureText", [&] { return MeasureText(font, text, -1, {0, 0, 200, 50}, DT_WORDBREAK).Width(); }},
        {"LayoutText", [&] { return static_cast<int>(LayoutText(font, text, -1, {0, 0, 200, 50}, 0).lines.size()); }},
        {"TextWidth", [&] { return TextWidth(font, text); }},
        {"DrawText", [&] { return DrawText(font, text, -1, {0, 0, 200, 50}, 0, kOpaqueWhite); }},
    };
    ASSERT_EQ(BeginScene(), S_OK);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        CapturedLog log;
        int answer = -1;
        ExpectWrongThreadUses(1);
        std::thread([&] { answer = c.run(); }).join();
        EXPECT_EQ(answer, 0);
        EXPECT_TRUE(log.Contains(L"ERROR: " + std::wstring(c.call, c.call + std::char_traits<char>::length(c.call)) +
                                 L" called off the main thread"));
        CheckWrongThreadUses();
        EXPECT_GT(c.run(), 0) << "the same call on the main thread";
    }
    EndScene();
    EXPECT_EQ(recorder.TextOps().size(), 1u) << "only the main thread's DrawText drew";
    DropBackend();
}

TEST(ThreadTest, AWrongThreadUseIsLoggedCountedAndFailsTheTest) {
    CapturedLog log;
    int before = WrongThreadUses();
    std::thread([] { BRV_ASSERT_MAIN_THREAD("SDL_RenderPresent"); }).join();
    BRV_ASSERT_MAIN_THREAD("SDL_RenderPresent");  // the main thread may
    EXPECT_EQ(WrongThreadUses(), before + 1);
    EXPECT_TRUE(log.Contains(L"ERROR: SDL_RenderPresent called off the main thread"));
    // Unannounced, the use fails the test it happened in.
    EXPECT_NONFATAL_FAILURE(CheckWrongThreadUses(), "off the main thread");
}

class WorkerFontOnWindow : public WindowTest {};

TEST_F(WorkerFontOnWindow, AFontAskedForOnTheWorkerIsOpenedOnTheMainThread) {
    FontId font = 0;
    std::thread([&] { font = CreateFont(L"DejaVu Sans", 17, 700); }).join();
    ASSERT_NE(font, 0u);
    EXPECT_EQ(FontHeight(font), 17);
    ASSERT_EQ(BeginScene(), S_OK);  // the frame opens the queued face
    ClearScene(0xFF000000);
    EXPECT_GT(DrawText(font, L"Ready", -1, {0, 0, 200, 40}, DT_NOCLIP, kOpaqueWhite), 0);
    EndScene();
    EXPECT_GT(TextWidth(font, L"Ready"), 0);
}

}  // namespace

// The GUI belongs to the main thread: a capture asked for by the worker is refused and logged.
TEST(ThreadTest, MouseCaptureOffTheMainThreadIsRefusedWithAnError) {
    SetMainThread();
    CapturedLog log;
    std::thread([] { SetMouseCapture(true); }).join();
    EXPECT_TRUE(log.Contains(L"ERROR: mouse capture asked for off the main thread, refused"));
    SetMouseCapture(false);  // the main thread's own call is no error
    EXPECT_EQ(log.Lines().size(), 1u);
}

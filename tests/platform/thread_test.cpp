// Textures and fonts asked for on another thread: valid at once, made on the main thread, drawn next frame.
#include <gtest/gtest.h>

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
        measured = MeasureText(font, L"worker text", -1, {0, 0, 200, 50}, DT_WORDBREAK);
    });
    worker.join();
    EXPECT_NE(texture, 0u);
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 2);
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

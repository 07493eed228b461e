// The hosts the game talks to: the recorder of the tests and the headless host of the tools.
#include <gtest/gtest.h>

#include "game/game_host.h"
#include "test_support.h"

// Drives the recorder through a reference to the host interface, so the virtual overrides are what
// run, and compares the whole list, so a missing, extra or swapped call fails. The strings fixed
// here are the ones the game tests expect. Neither the message box icon nor the time passed to
// RenderPanels appears in them.
TEST(GameHost, TheRecorderKeepsEveryCallInOrder) {
    cRecordingHost host;
    cGameHost& seen = host;
    seen.SetLoadingProgress(5);
    seen.CreateGamePanels();
    seen.ShowMessageBox(L"Invalid ctr ids on hexes", L"Logged invalid controllers/owners/orig owners of hexes",
                        cGameHost::eMessageIcon::kInformation);
    seen.ShowNextScreen();
    seen.EnterGameScreen();
    seen.SetInterfaceForComputerTurn();
    seen.SetInterfaceForHumanTurn();
    seen.InstallMenuInput();
    seen.InstallGameInput();
    seen.RenderPanels(0.1f);
    EXPECT_EQ(host.calls, (std::vector<std::wstring>{
                              L"progress 5", L"panels",
                              L"message box: Invalid ctr ids on hexes | Logged invalid controllers/owners/orig owners of hexes",
                              L"next screen", L"game screen", L"computer turn", L"human turn", L"menu input", L"game input",
                              L"render panels"}));
}

// The percent sign matters: the text must reach the log as data, since a formatter given it as a
// pattern would read "% t" as a conversion.
TEST(GameHost, HeadlessMessageBoxesGoToTheLog) {
    CapturedLog log;
    cHeadlessHost host;
    host.ShowMessageBox(L"Caption", L"100% text", cGameHost::eMessageIcon::kWarning);
    EXPECT_TRUE(log.Contains(L"MESSAGE BOX: Caption: 100% text"));
}

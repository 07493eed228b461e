// The brv program from the shell: its subcommands, exit codes and messages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>

#include "test_support.h"

namespace {

struct sRun {
    int code = -1;
    std::string out;
    std::string err;
};

sRun RunBrv(const std::string& arguments) {
    TempDir dir;
    const std::string tool = std::string(BRV_TOOLS_DIR) + "/brv";
    int status = std::system((tool + " " + arguments + " >" + (dir / "out") + " 2>" + (dir / "err")).c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadBytes(dir / "out"), ReadBytes(dir / "err")};
}

}  // namespace

TEST(BrvTool, SubcommandsAndExitCodes) {
    if (!std::filesystem::exists(std::string(BRV_TOOLS_DIR) + "/brv")) GTEST_SKIP() << "brv is not built";
    const struct {
        std::string arguments;
        int code;
        std::string errorText;
    } cases[] = {
        {"", 2, "usage: brv"},
        {"frob", 2, "brv: unknown subcommand frob"},
        {"load", 2, "brv: load: a folder is needed"},
        {"load --saved", 2, "brv: load: a folder is needed"},
        {"load a b", 2, "brv: load: unexpected argument b"},
        {"load --bogus a", 2, "brv: load: unexpected argument --bogus"},
        // The game object comes later: the load is refused as not yet there.
        {"load --saved data/save/x", 2, "brv: load: not yet"},
    };
    for (const auto& c : cases) {
        sRun run = RunBrv(c.arguments);
        EXPECT_EQ(run.code, c.code) << c.arguments;
        EXPECT_NE(run.err.find(c.errorText), std::string::npos) << c.arguments << ": " << run.err;
        EXPECT_TRUE(run.out.empty()) << c.arguments;
    }
    sRun help = RunBrv("--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("brv load [--saved] <folder>"), std::string::npos);
}

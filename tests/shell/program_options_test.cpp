// The program's command line: "--demo" starts the demo game; anything else is the ordinary start.
#include <gtest/gtest.h>

#include <vector>

#include "shell/startup.h"

TEST(ProgramOptions, OnlyDemoStartsTheDemo) {
    const struct {
        std::vector<const char*> argv;
        bool demo;
    } cases[] = {
        {{"brinevale"}, false},
        {{"brinevale", "--demo"}, true},
        {{"brinevale", "--other", "--demo"}, true},
        {{"brinevale", "--demos"}, false},
        {{"brinevale", "demo"}, false},
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv = c.argv;
        argv.push_back(nullptr);
        EXPECT_EQ(ParseProgramOptions(static_cast<int>(c.argv.size()), argv.data()).startDemo, c.demo) << c.argv.size();
    }
}

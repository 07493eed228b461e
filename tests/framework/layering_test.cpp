// The layering rules of the code: only platform/ sees SDL, FFmpeg and fontconfig; the rules never see the UI.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "test_support.h"

namespace fs = std::filesystem;

namespace {
std::vector<std::string> Violations(const std::vector<std::string>& folders, const std::regex& forbidden) {
    std::vector<std::string> found;
    for (const auto& folder : folders) {
        fs::path root = fs::path(BRV_SOURCE_DIR) / folder;
        if (!fs::exists(root)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            auto ext = entry.path().extension();
            if (ext != ".h" && ext != ".cpp") continue;
            std::string text = ReadBytes(entry.path().string());
            if (std::regex_search(text, forbidden)) found.push_back(entry.path().string());
        }
    }
    return found;
}
}  // namespace

TEST(Layering, OnlyThePlatformLayerIncludesSdlFfmpegOrFontconfig) {
    std::regex forbidden(R"(#\s*include\s*[<"](SDL|SDL2/|libav|libsw|fontconfig/))");
    auto found = Violations({"framework", "map", "countries", "units", "game", "ai", "events", "gui", "ui"}, forbidden);
    EXPECT_TRUE(found.empty()) << found.front();
}

TEST(Layering, GameRulesIncludeNothingOfTheInterface) {
    std::regex forbidden(R"(#\s*include\s*"(gui|ui)/)");
    auto found = Violations({"map", "countries", "units", "game", "ai", "events"}, forbidden);
    EXPECT_TRUE(found.empty()) << found.front();
}

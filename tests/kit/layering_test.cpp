// The layering rules of the code: the folders form one stack and each includes only those below it; only
// platform/ sees SDL, FFmpeg and fontconfig.
#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>

#include "kit/text_codec.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {
// Bottom first. The rules share one level: they reach each other freely but nothing of the interface.
const std::vector<std::vector<std::string>> kLayers = {
    {"kit"},
    {"platform"},
    {"framework"},
    {"map", "countries", "units", "game", "ai", "events"},
    {"gui"},
    {"ui"},
    {"shell"},
};

// The targets of the file's #include "..." and <...> lines.
std::vector<std::string> Includes(const std::string& text) {
    std::vector<std::string> targets;
    for (std::string_view line : SplitLines(std::string_view(text))) {
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string_view::npos || line[start] != '#') continue;
        line.remove_prefix(start + 1);
        size_t word = line.find_first_not_of(" \t");
        if (word == std::string_view::npos || line.substr(word, 7) != "include") continue;
        size_t open = line.find_first_of("<\"", word + 7);
        if (open == std::string_view::npos) continue;
        std::string_view target = line.substr(open + 1);
        size_t close = target.find_first_of(">\"");
        targets.emplace_back(target.substr(0, close));
    }
    return targets;
}

bool StartsWithAny(const std::string& target, const std::vector<std::string>& prefixes) {
    for (const auto& prefix : prefixes)
        if (target.compare(0, prefix.size(), prefix) == 0) return true;
    return false;
}

// Every "file: include" pair of the folders' sources whose include starts with one of the prefixes.
std::vector<std::string> Violations(const std::vector<std::string>& folders, const std::vector<std::string>& forbidden) {
    std::vector<std::string> found;
    for (const auto& folder : folders) {
        fs::path root = fs::path(BRV_SOURCE_DIR) / folder;
        if (!fs::exists(root)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            auto ext = entry.path().extension();
            if (ext != ".h" && ext != ".cpp") continue;
            for (const std::string& target : Includes(ReadBytes(entry.path().string())))
                if (StartsWithAny(target, forbidden)) found.push_back(entry.path().string() + ": " + target);
        }
    }
    return found;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text;
}
}  // namespace

TEST(Layering, OnlyThePlatformLayerIncludesSdlFfmpegOrFontconfig) {
    std::vector<std::string> forbidden = {"SDL", "libav", "libsw", "fontconfig/"};
    std::vector<std::string> above;
    for (size_t level = 2; level < kLayers.size(); ++level)
        above.insert(above.end(), kLayers[level].begin(), kLayers[level].end());
    above.push_back("kit");
    auto found = Violations(above, forbidden);
    EXPECT_TRUE(found.empty()) << Joined(found);
}

TEST(Layering, EveryFolderIncludesOnlyTheFoldersBelowIt) {
    for (size_t level = 0; level < kLayers.size(); ++level) {
        std::vector<std::string> higher;
        for (size_t up = level + 1; up < kLayers.size(); ++up)
            for (const auto& folder : kLayers[up]) higher.push_back(folder + "/");
        auto found = Violations(kLayers[level], higher);
        EXPECT_TRUE(found.empty()) << "includes against the stack:\n" << Joined(found);
    }
}

TEST(Layering, TheCheckSeesAnIncludeAgainstTheStack) {
    auto targets = Includes("#include \"ui/menu.h\"\n  #  include <SDL2/SDL.h>\r\n// #include \"x.h\"\n");
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_TRUE(StartsWithAny(targets[0], {"ui/"}));
    EXPECT_TRUE(StartsWithAny(targets[1], {"SDL"}));
}

// The layering rules of the code: only platform/ sees SDL, FFmpeg and fontconfig; the rules never see the UI.
#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>

#include "framework/text_codec.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {
// True when one of the file's #include lines names a header starting with one of the prefixes.
bool IncludesAny(const std::string& text, const std::vector<std::string>& prefixes) {
    // Works on the text of single lines: a '#' after optional blanks, the word include after more
    // blanks, then the first '<' or quote. Conditional compilation is not evaluated, so an include
    // inside an #if counts as well.
    for (std::string_view line : SplitLines(std::string_view(text))) {
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string_view::npos || line[start] != '#') continue;
        line.remove_prefix(start + 1);
        size_t word = line.find_first_not_of(" \t");
        if (word == std::string_view::npos || line.substr(word, 7) != "include") continue;
        size_t open = line.find_first_of("<\"", word + 7);
        if (open == std::string_view::npos) continue;
        // The target begins right after the bracket or quote, so a prefix has to match the start
        // of the path: "ui/" does not catch "gui/x.h", which needs a prefix of its own.
        std::string_view target = line.substr(open + 1);
        for (const auto& prefix : prefixes)
            if (target.substr(0, prefix.size()) == prefix) return true;
    }
    return false;
}

std::vector<std::string> Violations(const std::vector<std::string>& folders, const std::vector<std::string>& forbidden) {
    std::vector<std::string> found;
    for (const auto& folder : folders) {
        fs::path root = fs::path(BRV_SOURCE_DIR) / folder;
        if (!fs::exists(root)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            auto ext = entry.path().extension();
            if (ext != ".h" && ext != ".cpp") continue;
            std::string text = ReadBytes(entry.path().string());
            if (IncludesAny(text, forbidden)) found.push_back(entry.path().string());
        }
    }
    return found;
}
}  // namespace

TEST(Layering, OnlyThePlatformLayerIncludesSdlFfmpegOrFontconfig) {
    // Plain prefixes, not folder names: "SDL" matches SDL.h as well as SDL2/SDL.h, and "libav"
    // matches both libavcodec/ and libavformat/. The platform folder is left out of the list below
    // because it may include them.
    std::vector<std::string> forbidden = {"SDL", "libav", "libsw", "fontconfig/"};
    auto found = Violations({"framework", "map", "countries", "units", "game", "ai", "events", "gui", "ui"}, forbidden);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(found.empty()) << found.front();
}

TEST(Layering, GameRulesIncludeNothingOfTheInterface) {
    std::vector<std::string> forbidden = {"gui/", "ui/"};
    auto found = Violations({"map", "countries", "units", "game", "ai", "events"}, forbidden);
    EXPECT_TRUE(found.empty()) << found.front();
}

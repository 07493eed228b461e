// The layering rules of the code: the folders form one stack and each includes only those below it; only
// platform/ sees SDL, FFmpeg and fontconfig.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string_view>

#include "kit/text_codec.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {
// Bottom first. Each rule folder is a level of its own: the map, the countries on it, their units, the
// scenario and save tables, the game; the computer opponent and the scripted events play the game from
// above and share the top level. A folder that does not exist yet is skipped.
const std::vector<std::vector<std::string>> kLayers = {
    {"kit"},
    {"platform"},
    {"framework"},
    {"map"},
    {"countries"},
    {"units"},
    {"files"},
    {"game"},
    {"ai", "events"},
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

// The rule folders: a class declared in a header of one of them has its members defined in that folder.
const std::vector<std::string> kRuleFolders = {"map", "countries", "units", "files", "game", "ai", "events"};

// The sources of the folder (not below it) with the extension.
std::vector<fs::path> SourcesOf(const std::string& folder, const char* extension) {
    std::vector<fs::path> files;
    fs::path root = fs::path(BRV_SOURCE_DIR) / folder;
    if (!fs::exists(root)) return files;
    for (const auto& entry : fs::directory_iterator(root))
        if (entry.path().extension() == extension) files.push_back(entry.path());
    return files;
}

// The classes and structs a header defines (a body follows the name), nested ones too.
std::vector<std::string> ClassesDefinedIn(const std::string& text) {
    static const std::regex kClass(R"(^\s*(?:class|struct)\s+(\w+)(?:\s+final)?\s*(?::[^;{]*)?\{)");
    std::vector<std::string> names;
    for (std::string_view line : SplitLines(std::string_view(text))) {
        std::match_results<std::string_view::const_iterator> match;
        if (std::regex_search(line.begin(), line.end(), match, kClass)) names.push_back(match[1].str());
    }
    return names;
}

// The classes whose members the source defines: a line at the left margin naming Class::Member(.
std::set<std::string> MemberOwnersDefinedIn(const std::string& text) {
    static const std::regex kDefinition(R"(^(?=[A-Za-z_])[\w:<>*&, ]*?\b(\w+)::~?\w+\s*\()");
    std::set<std::string> owners;
    for (std::string_view line : SplitLines(std::string_view(text))) {
        if (line.empty() || line.back() == ';') continue;
        std::match_results<std::string_view::const_iterator> match;
        if (std::regex_search(line.begin(), line.end(), match, kDefinition)) owners.insert(match[1].str());
    }
    return owners;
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

TEST(Layering, AHeaderOfTheRulesPromisesOnlyCodeOfItsOwnFolder) {
    std::map<std::string, std::set<std::string>> declaredIn;  // class -> folders whose headers define it
    for (const auto& folder : kRuleFolders)
        for (const fs::path& header : SourcesOf(folder, ".h"))
            for (const std::string& name : ClassesDefinedIn(ReadBytes(header.string()))) declaredIn[name].insert(folder);
    std::vector<std::string> found;
    for (const auto& layer : kLayers)
        for (const auto& folder : layer)
            for (const fs::path& source : SourcesOf(folder, ".cpp"))
                for (const std::string& owner : MemberOwnersDefinedIn(ReadBytes(source.string()))) {
                    auto it = declaredIn.find(owner);
                    if (it != declaredIn.end() && !it->second.contains(folder))
                        found.push_back(source.string() + ": members of " + owner + " (declared in " +
                                        *it->second.begin() + "/)");
                }
    EXPECT_TRUE(found.empty()) << "members defined outside their class's folder:\n" << Joined(found);
}

// Only the libraries our code uses are required and linked: each package the build asks for has a header some
// source of ours includes. A package added to the build needs its row here.
TEST(Layering, EveryLibraryTheBuildRequiresIsIncludedBySomeSource) {
    const std::map<std::string, std::vector<std::string>> kHeadersOf = {
        {"Threads", {"pthread.h", "thread"}},
        {"PkgConfig", {}},  // finds the pkg-config packages below
        {"PNG", {"png.h"}},
        {"ZLIB", {"png.h"}},  // libpng's compression, reached through it
        {"SDL2", {"SDL.h"}},
        {"SDL2_TTF", {"SDL_ttf.h"}},
        {"SDL2_MIXER", {"SDL_mixer.h"}},
        {"FONTCONFIG", {"fontconfig/"}},
        {"FFMPEG", {"libavformat/", "libavcodec/", "libswscale/", "libswresample/", "libavutil/"}},
        {"LIBXML2", {"libxml/"}},
        {"GTest", {"gtest/", "gmock/"}},
        {"benchmark", {"benchmark/"}},
    };
    std::set<std::string> included;
    for (const char* folder : {"kit", "platform", "framework", "map", "countries", "units", "files", "game", "ai",
                               "events", "gui", "ui", "shell", "tools", "tests", "bench"}) {
        const fs::path root = fs::path(BRV_SOURCE_DIR) / folder;
        if (!fs::exists(root)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const auto ext = entry.path().extension();
            if (ext != ".h" && ext != ".cpp") continue;
            for (std::string& target : Includes(ReadBytes(entry.path().string()))) included.insert(std::move(target));
        }
    }
    std::vector<std::string> found;
    const std::string build = ReadBytes(std::string(BRV_SOURCE_DIR) + "/CMakeLists.txt");
    for (std::string_view line : SplitLines(std::string_view(build))) {
        line.remove_prefix(std::min(line.size(), line.find_first_not_of(" \t")));
        std::string_view rest;
        for (std::string_view command : {"find_package(", "pkg_check_modules("})
            if (line.starts_with(command)) rest = line.substr(command.size());
        if (rest.empty()) continue;
        const std::string package(rest.substr(0, rest.find_first_of(" )")));
        const auto headers = kHeadersOf.find(package);
        if (headers == kHeadersOf.end()) {
            found.push_back(package + ": not in this test's table");
            continue;
        }
        if (headers->second.empty()) continue;
        bool used = false;
        for (const std::string& target : included) used = used || StartsWithAny(target, headers->second);
        if (!used) found.push_back(package + ": no source includes " + headers->second.front());
    }
    EXPECT_TRUE(found.empty()) << "libraries the build requires and no source uses:\n" << Joined(found);
}

// A program that aborts keeps the line that says why in its log: every abort goes through AbortProgram (kit/
// fatal.cpp), which flushes the log first; assert's own abort would lose its line.
TEST(Layering, EveryAbortGoesThroughTheOneThatFlushesTheLog) {
    // A call of abort or assert: the name, not part of a longer one (static_assert), then its '('.
    auto callsAbort = [](std::string_view line) {
        for (std::string_view name : {"abort", "assert"})
            for (size_t at = line.find(name); at != std::string_view::npos; at = line.find(name, at + 1)) {
                const bool alone = at == 0 || !(std::isalnum(static_cast<unsigned char>(line[at - 1])) || line[at - 1] == '_');
                const size_t open = line.find_first_not_of(" \t", at + name.size());
                if (alone && open != std::string_view::npos && line[open] == '(') return true;
            }
        return false;
    };
    std::vector<std::string> found;
    for (const auto& layer : kLayers)
        for (const auto& folder : layer) {
            const fs::path root = fs::path(BRV_SOURCE_DIR) / folder;
            if (!fs::exists(root)) continue;
            for (const auto& entry : fs::recursive_directory_iterator(root)) {
                const auto ext = entry.path().extension();
                if ((ext != ".h" && ext != ".cpp") || entry.path().filename() == "fatal.cpp") continue;
                const std::string text = ReadBytes(entry.path().string());
                int number = 0;
                for (std::string_view line : SplitLines(std::string_view(text))) {
                    ++number;
                    const size_t comment = line.find("//");
                    if (comment != std::string_view::npos) line = line.substr(0, comment);
                    if (callsAbort(line))
                        found.push_back(entry.path().string() + ":" + std::to_string(number));
                }
            }
        }
    EXPECT_TRUE(found.empty()) << "aborts that bypass AbortProgram:\n" << Joined(found);
}

TEST(Layering, TheMemberCheckSeesClassesAndDefinitions) {
    auto classes = ClassesDefinedIn("class cA {\n  struct sB : cBase {\nclass cC;\nstruct sD final {\n");
    EXPECT_EQ(classes, (std::vector<std::string>{"cA", "sB", "sD"}));
    auto owners = MemberOwnersDefinedIn("void cA::Run(int x) {\nbool cB::Check() const {\n    cC::Static(1);\n"
                                        "int cD::Count();\ncE::~cE() {}\n");
    EXPECT_EQ(owners, (std::set<std::string>{"cA", "cB", "cE"}));
}

TEST(Layering, TheCheckSeesAnIncludeAgainstTheStack) {
    auto targets = Includes("#include \"ui/menu.h\"\n  #  include <SDL2/SDL.h>\r\n// #include \"x.h\"\n");
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_TRUE(StartsWithAny(targets[0], {"ui/"}));
    EXPECT_TRUE(StartsWithAny(targets[1], {"SDL"}));
}

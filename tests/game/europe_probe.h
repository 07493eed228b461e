// What the brv probe tests of Europe 1939 share: running a probe and reading its "key=value" answers.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

#include "test_support.h"

namespace europe_probe {

inline bool Built() { return std::filesystem::exists(std::string(BRV_TOOLS_DIR) + "/brv"); }

// In the built game folder, or in another (one with a fog of war of its own, say).
inline sToolRun Probe(const std::string& arguments, const std::string& folder = BRV_GAME_DIR) {
    return RunBrv("probe data/scenarios/Europe1939 " + arguments, folder);
}

// The value of "key=" in the line that starts with it; empty when there is none.
inline std::string Value(const std::string& text, const std::string& key) {
    for (const std::string& line : Lines(text))
        if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    return {};
}

// The number after " key=" in a line; -1 when there is none.
inline int Field(const std::string& line, const std::string& key) {
    const size_t at = line.find(" " + key + "=");
    return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + key.size() + 2);
}

}  // namespace europe_probe

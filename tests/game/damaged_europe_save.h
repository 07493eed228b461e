// A saved game of Europe 1939 made by the game itself, and copies of it damaged in one file each.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "files/save_set.h"
#include "framework/string_base.h"
#include "kit/text_codec.h"
#include "game_fixture.h"
#include "scenario_fixture.h"

// A game folder of its own holding the built scenario and data/save/Base, the scenario saved as a new game.
// Build it once per test suite: the load and the save of the whole scenario take a few seconds.
class cEuropeSaves {
public:
    using Edit = std::function<std::string(const std::string& bytes)>;

    cEuropeSaves() {
        namespace fs = std::filesystem;
        const fs::path game = BRV_GAME_DIR;
        for (const char* dir : {"data/scenarios/Europe1939", "data/gfx/[UnitsSkin]Counters"}) {
            folder_.MakeFolder(dir);
            fs::copy(game / dir, folder_.Path(dir), fs::copy_options::recursive);
        }
        FatalAsException fatal;
        CapturedLog log;
        cLoadedGame base;
        base.Load(MakeFolderPattern(eGameFolder::kScenarios, L"Europe1939"), false);
        EXPECT_TRUE(base.Save(L"data\\save\\Base")) << "Europe 1939 does not save";
        // A free sea hex, for units put where they cannot stand.
        const cMap& map = *base->map;
        for (int column = 0; column < map.GetWidth() && seaColumn < 0; ++column)
            for (int row = 0; row < map.GetHeight() && seaColumn < 0; ++row)
                if (map.GetHex(column, row).IsWater() && !map.GetHex(column, row).unit) {
                    seaColumn = column;
                    seaRow = row;
                }
        // A free land hex of each country, for units put on ground they may not stand on.
        for (int column = 0; column < map.GetWidth(); ++column)
            for (int row = 0; row < map.GetHeight(); ++row) {
                const sHex& hex = map.GetHex(column, row);
                if (!hex.IsWater() && !hex.unit && !hex.city && hex.controller == hex.owner)
                    freeLand.emplace(int{hex.controller}, std::pair{column, row});
            }
    }

    // A file of the base save.
    std::string Read(const std::string& file) const { return folder_.Read("data/save/Base/" + file); }
    const GameFolder& Folder() const { return folder_; }

    // data/save/<name>, a copy of the base save with `file` rewritten by `edit`; the load pattern of the copy.
    std::wstring Damage(const std::string& name, const std::string& file, const Edit& edit) const {
        const std::string copy = Copy(name);
        if (!file.empty()) folder_.Put(copy + "/" + file, edit(Read(file)));
        return Pattern(name);
    }
    // The copy made by Damage or Remove without its manifest, as a save of an older program: each reader then
    // holds on its own.
    void RemoveManifest(const std::string& name) const {
        std::filesystem::remove(folder_.Path("data/save/" + name + "/" + EncodeUtf8(kSaveManifestName)));
    }
    // The copy without the file; with `asFolder`, a folder stands in its place.
    std::wstring Remove(const std::string& name, const std::string& file, bool asFolder) const {
        const std::string copy = Copy(name);
        std::filesystem::remove(folder_.Path(copy + "/" + file));
        if (asFolder) folder_.MakeFolder(copy + "/" + file);
        return Pattern(name);
    }

    static std::wstring Pattern(const std::string& name) {
        return MakeFolderPattern(eGameFolder::kSaves, DecodeUtf8(name));
    }
    // The fatal line of loading the save as a saved game; "" when it loaded.
    static std::wstring LoadLine(const std::wstring& pattern) {
        FatalAsException fatal;
        return FatalLineOf([&] {
            cLoadedGame game;
            game.Load(pattern, true);
        });
    }

    int seaColumn = -1;
    int seaRow = -1;
    std::map<int, std::pair<int, int>> freeLand;  // by the controlling country

private:
    std::string Copy(const std::string& name) const {
        const std::string copy = "data/save/" + name;
        std::filesystem::remove_all(folder_.Path(copy));
        std::filesystem::copy(folder_.Path("data/save/Base"), folder_.Path(copy), std::filesystem::copy_options::recursive);
        return copy;
    }

    GameFolder folder_;
};

// The lines of a table as the game writes them (CR LF), and back.
inline std::vector<std::string> TableLines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    lines.push_back(bytes.substr(start));
    return lines;
}

inline std::string JoinLines(const std::vector<std::string>& lines) {
    std::string bytes;
    for (size_t i = 0; i < lines.size(); ++i) bytes += (i ? "\r\n" : "") + lines[i];
    return bytes;
}

// A game folder of the test's own for brv: the built game linked, the shipped Settings.ini with the fog of war
// the test names, so that what a probe shows does not follow the shipped preference.
#pragma once

#include <filesystem>
#include <string>

#include "test_support.h"

class cFogGameFolder {
public:
    explicit cFogGameFolder(int fog) {
        namespace fs = std::filesystem;
        // Folders and the programs are linked; the string base is copied, as the game reads no file linked in.
        for (const auto& entry : fs::directory_iterator(BRV_GAME_DIR)) {
            const fs::path name = entry.path().filename();
            if (name == "Settings.ini") continue;
            if (entry.is_directory() || name == "brv" || name == "brinevale")
                fs::create_symlink(entry.path(), dir_.path() / name);
            else
                fs::copy_file(entry.path(), dir_.path() / name);
        }
        std::string settings = ReadBytes(std::string(BRV_GAME_DIR) + "/Settings.ini");
        const size_t at = settings.find("\nFogOfWar = ");
        EXPECT_NE(at, std::string::npos) << "the shipped Settings.ini names the fog of war";
        if (at != std::string::npos) {
            const size_t end = settings.find_first_of("\r\n", at + 1);
            settings.replace(at + 1, end - at - 1, "FogOfWar = " + std::to_string(fog));
        }
        WriteBytes(dir_ / "Settings.ini", settings);
    }
    std::string Path() const { return dir_.path().string(); }

private:
    TempDir dir_;
};

// The demo scenario loaded headless as a new game from a game folder of the benchmarks' own, for the
// benchmarks that time the whole game.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "framework/preferences.h"
#include "game/game.h"
#include "game/game_host.h"
#include "kit/console.h"
#include "shell/player_makers.h"

// A game folder of the benchmarks' own, made once: the built game's files and data linked, Settings.ini and
// data/save its own (an autosave lands there, never in the built game), removed at exit. Empty when the built
// game folder cannot be had.
inline const std::filesystem::path& BenchGameFolder() {
    namespace fs = std::filesystem;
    struct sFolder {
        fs::path path;
        sFolder() {
            std::error_code error;
            const fs::path built = BRV_GAME_DIR;
            if (!fs::is_directory(built / "data", error)) return;
            path = fs::temp_directory_path(error) / ("brv_bench_game_" + std::to_string(::getpid()));
            fs::create_directories(path / "data" / "save", error);
            for (const auto& entry : fs::directory_iterator(built, error)) {
                const std::string name = entry.path().filename().string();
                if (name == "data" || name == "ConsoleOut.txt") continue;
                // Folders and the programs are linked; a plain file is copied, as the game reads no file linked in.
                if (entry.is_directory(error) || name == "brv" || name == "brinevale") fs::create_symlink(entry.path(), path / name, error);
                else fs::copy_file(entry.path(), path / name, error);
            }
            for (const auto& entry : fs::directory_iterator(built / "data", error)) {
                const std::string name = entry.path().filename().string();
                if (name == "save") continue;
                if (entry.is_directory(error)) fs::create_symlink(entry.path(), path / "data" / name, error);
                else fs::copy_file(entry.path(), path / "data" / name, error);
            }
        }
        ~sFolder() {
            std::error_code ignored;
            if (!path.empty()) fs::remove_all(path, ignored);
        }
    };
    static const sFolder folder;
    return folder.path;
}

// Changes into BenchGameFolder(); false when there is none.
inline bool EnterBenchGameFolder() {
    const std::filesystem::path& folder = BenchGameFolder();
    return !folder.empty() && chdir(folder.c_str()) == 0;
}

// The log goes to `logFile`; null when the game folder or the scenario cannot be had. The computer's watching
// pauses are 0 (a benchmark times the work, not the waits); the game leaves Settings.ini alone;
// DeleteCurrentGame ends it.
inline cGame* LoadDemoGame(const char* logFile, std::unique_ptr<cGameHost> host) {
    gConsole.OpenAt(logFile);
    InstallGamePlayers();
    if (!EnterBenchGameFolder()) return nullptr;
    Settings::Load();
    gDelays.fill(0.0f);
    LoadNewScenario({L"data/scenarios/Europe1939/%s", kStartNewGame}, std::move(host));
    cGame* game = CurrentGame();
    if (game) game->saveSettingsOnEnd = false;
    return game;
}

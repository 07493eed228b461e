// Helpers of the game tests: a game folder of its own as the working directory, files written into it.
#pragma once

#include <filesystem>
#include <string>

#include "test_support.h"

// Makes a fresh folder the working directory for the scope, as the program runs in its game folder.
class GameFolder {
public:
    GameFolder() : previous_(std::filesystem::current_path()) { std::filesystem::current_path(dir_.path()); }
    ~GameFolder() {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
    }
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;

    // Writes a file below the folder, creating its folders; `relative` uses '/'.
    void Put(const std::string& relative, const std::string& bytes) const {
        std::filesystem::path path = dir_.path() / relative;
        std::filesystem::create_directories(path.parent_path());
        WriteBytes(path.string(), bytes);
    }
    std::string Read(const std::string& relative) const { return ReadBytes((dir_.path() / relative).string()); }
    std::string Path(const std::string& relative) const { return (dir_.path() / relative).string(); }
    void MakeFolder(const std::string& relative) const { std::filesystem::create_directories(dir_.path() / relative); }

private:
    TempDir dir_;
    std::filesystem::path previous_;
};

// One saved game of Europe 1939 (cEuropeSaves), made once per test suite, and copies of it damaged on purpose
// in several files at once: each copy is loaded as the program loads a saved game, and the load either refuses
// it (the fatal line) or plays it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "damaged_europe_save.h"
#include "files/save_set.h"
#include "kit/md5.h"
#include "kit/text_codec.h"

// A damage: given the save's files (name to bytes), changes them; a file set to nullopt is removed.
using SaveFiles = std::map<std::string, std::optional<std::string>>;
using SaveDamage = std::function<void(SaveFiles& files)>;

// One row of a table of damaged saves: what is done, and the file a refusal must name (empty: the damaged save
// loads, as a save edited by hand with legal values does).
struct sDamagedSaveCase {
    std::string what;
    SaveDamage damage;
    std::string refusedNaming;
    std::string alsoNaming = {};  // what else the refusal must say (the line and the field)
};

class DamagedEuropeSave : public ::testing::Test {
protected:
    // The save is made once: the built scenario loaded as a new game and saved as data/save/Base.
    static void SetUpTestSuite() {
        ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(BRV_GAME_DIR) / "data/scenarios/Europe1939/map.brv"))
            << "the scenario is not built";
        saves_ = new cEuropeSaves;
        base_ = new SaveFiles;
        for (const auto& entry : std::filesystem::directory_iterator(saves_->Folder().Path("data/save/Base")))
            (*base_)[entry.path().filename().string()] = ReadBytes(entry.path().string());
    }
    static void TearDownTestSuite() {
        delete base_;
        base_ = nullptr;
        delete saves_;
        saves_ = nullptr;
    }

    // The save's file as written.
    static const std::string& Saved(const std::string& name) { return *base_->at(name); }

    // Writes the damaged copy as data/save/<name> and loads it as a saved game: the fatal line, or nullopt when
    // the game loaded.
    static std::optional<std::wstring> LoadDamaged(const std::string& name, const SaveDamage& damage) {
        const std::string dir = WriteDamaged(name, damage);
        const GameFolder& folder = saves_->Folder();
        CapturedLog log;
        const std::wstring line = cEuropeSaves::LoadLine(cEuropeSaves::Pattern(name));
        std::filesystem::remove_all(folder.Path(dir));
        if (line.empty()) return std::nullopt;
        return line;
    }

    // Writes the damaged copy as data/save/<name>; its folder below the game folder.
    static std::string WriteDamaged(const std::string& name, const SaveDamage& damage) {
        SaveFiles files = *base_;
        damage(files);
        const GameFolder& folder = saves_->Folder();
        const std::string dir = "data/save/" + name;
        std::filesystem::remove_all(folder.Path(dir));
        folder.MakeFolder(dir);
        for (const auto& [file, bytes] : files)
            if (bytes) folder.Put(dir + "/" + file, *bytes);
        return dir;
    }
    static const GameFolder& Folder() { return saves_->Folder(); }
    static const SaveFiles& Base() { return *base_; }

    // Runs the table: each case is refused with a line naming its file, or loads when it names none.
    static void ExpectOutcomes(const std::vector<sDamagedSaveCase>& cases) {
        int n = 0;
        for (const sDamagedSaveCase& c : cases) {
            SCOPED_TRACE(c.what);
            const std::optional<std::wstring> refusal = LoadDamaged("Damaged" + std::to_string(++n), c.damage);
            if (c.refusedNaming.empty()) {
                EXPECT_FALSE(refusal) << EncodeUtf8(refusal.value_or(L""));
            } else {
                ASSERT_TRUE(refusal) << "loaded";
                EXPECT_NE(refusal->find(DecodeUtf8(c.refusedNaming)), std::wstring::npos) << EncodeUtf8(*refusal);
                EXPECT_NE(refusal->find(DecodeUtf8(c.alsoNaming)), std::wstring::npos) << EncodeUtf8(*refusal);
            }
        }
    }

private:
    static inline cEuropeSaves* saves_ = nullptr;
    static inline SaveFiles* base_ = nullptr;
};

// Damages for the tables: the file cut to a share of its bytes, emptied, removed, one byte changed.
inline SaveDamage CutTo(const std::string& file, double share) {
    return [file, share](SaveFiles& files) {
        std::string& bytes = *files.at(file);
        bytes.resize(static_cast<size_t>(static_cast<double>(bytes.size()) * share));
    };
}
// Cut right after the line break that ends the row at a share of the file: no row is left half.
inline SaveDamage CutAtLineEnd(const std::string& file, double share) {
    return [file, share](SaveFiles& files) {
        std::string& bytes = *files.at(file);
        size_t at = bytes.find('\n', static_cast<size_t>(static_cast<double>(bytes.size()) * share));
        // The last line break ends the file: the one before it loses a line (the end line, in a short file).
        if (at == std::string::npos || at + 1 >= bytes.size()) at = bytes.size() > 1 ? bytes.rfind('\n', bytes.size() - 2) : std::string::npos;
        bytes.resize(at != std::string::npos ? at + 1 : bytes.size() / 2);
    };
}
inline SaveDamage Emptied(const std::string& file) {
    return [file](SaveFiles& files) { files.at(file) = std::string(); };
}
inline SaveDamage Removed(const std::string& file) {
    return [file](SaveFiles& files) { files.at(file) = std::nullopt; };
}
inline SaveDamage FlippedByte(const std::string& file, double share) {
    return [file, share](SaveFiles& files) {
        std::string& bytes = *files.at(file);
        bytes[static_cast<size_t>(static_cast<double>(bytes.size() - 1) * share)] ^= 0x5A;
    };
}
// The first occurrence of `from` in the file made `to`.
inline SaveDamage Replaced(const std::string& file, const std::string& from, const std::string& to) {
    return [file, from, to](SaveFiles& files) {
        std::string& bytes = *files.at(file);
        const size_t at = bytes.find(from);
        ASSERT_NE(at, std::string::npos) << file << " holds no " << from;
        bytes.replace(at, from.size(), to);
    };
}
// Two damages in a row (a save without its manifest, as an older program wrote, and then a damage).
inline SaveDamage Both(SaveDamage first, SaveDamage second) {
    return [first, second](SaveFiles& files) {
        first(files);
        second(files);
    };
}
// A save of an older program: neither a manifest nor end lines.
inline SaveDamage WithoutManifest() {
    return [](SaveFiles& files) {
        files.at(EncodeUtf8(kSaveManifestName)).reset();
        const std::string ends[] = {"#end\r\n", std::string("#\0e\0n\0d\0\r\0\n\0", 12)};
        for (auto& [name, bytes] : files)
            for (const std::string& end : ends)
                if (bytes && bytes->ends_with(end)) bytes->resize(bytes->size() - end.size());
    };
}
// A save of this program whose manifest alone was lost: its text files keep their end lines.
inline SaveDamage ManifestLost() { return Removed(EncodeUtf8(kSaveManifestName)); }
// Field `field` (from 0) of the file's first data row set to `value`.
inline SaveDamage WithFirstRowField(const std::string& file, int field, const std::string& value) {
    return [file, field, value](SaveFiles& files) { files.at(file) = WithField(*files.at(file), 0, field, value); };
}

// Field `field` (from 0) of the row that begins with `rowStart` set to `value`.
inline SaveDamage WithRowField(const std::string& file, const std::string& rowStart, int field, const std::string& value) {
    return [file, rowStart, field, value](SaveFiles& files) {
        std::string& bytes = *files.at(file);
        const size_t row = bytes.find("\n" + rowStart);
        ASSERT_NE(row, std::string::npos) << file << " has no row " << rowStart;
        size_t begin = row + 1;
        for (int k = 0; k < field; ++k) begin = bytes.find(';', begin) + 1;
        const size_t end = bytes.find_first_of(";\r\n", begin);
        bytes.replace(begin, end - begin, value);
    };
}

// The manifest written again for the files as they are now, as a careful editor would: every file of the set
// that is there, in the save order, with its size and digest.
inline SaveDamage ManifestRewritten() {
    return [](SaveFiles& files) {
        std::string manifest = "#Files of this save: name;bytes;MD5 (every text file ends with the line #end)";
        for (const sSaveSetFile& file : SaveSetFiles()) {
            const std::string name = EncodeUtf8(file.name);
            const auto at = files.find(name);
            if (at == files.end() || !at->second) continue;
            manifest += "\r\n" + name + ";" + std::to_string(at->second->size()) + ";" + Md5Hex(*at->second);
        }
        files.at(EncodeUtf8(kSaveManifestName)) = manifest + "\r\n#end\r\n";
    };
}
// The file's line taken out of the manifest: the file is still there, listed nowhere.
inline SaveDamage LeftOutOfManifest(const std::string& file) {
    return [file](SaveFiles& files) {
        std::string& manifest = *files.at(EncodeUtf8(kSaveManifestName));
        const size_t at = manifest.find("\n" + file + ";");
        ASSERT_NE(at, std::string::npos) << "the manifest does not list " << file;
        manifest.erase(at, manifest.find('\n', at + 1) - at);
    };
}
// The file holding nothing but its end line.
inline SaveDamage OnlyEndLine(const std::string& file) {
    return [file](SaveFiles& files) { files.at(file) = std::string(kSaveEndLine) + "\r\n"; };
}
// The [Save] key's line of Info.ini replaced by `line` whole (removed when it is empty).
inline SaveDamage InfoLine(const std::string& key, const std::string& line) {
    return [key, line](SaveFiles& files) {
        std::string& ini = *files.at("Info.ini");
        const size_t section = ini.find("[Save]");
        ASSERT_NE(section, std::string::npos);
        const size_t at = ini.find("\n" + key + " =", section);
        ASSERT_NE(at, std::string::npos) << "Info.ini has no " << key;
        const size_t end = ini.find('\n', at + 1);
        ini.replace(at + 1, (end == std::string::npos ? ini.size() : end + 1) - (at + 1), line.empty() ? "" : line + "\r\n");
    };
}

// The text file closed again by its end line where a damage took it away, as a careful editor would.
inline SaveDamage EndLinesRestored() {
    return [](SaveFiles& files) {
        for (const sSaveSetFile& file : SaveSetFiles()) {
            if (file.kind != eSaveFileKind::kText) continue;
            const auto at = files.find(EncodeUtf8(file.name));
            if (at == files.end() || !at->second) continue;
            std::string& bytes = *at->second;
            std::string last = bytes;
            while (!last.empty() && (last.back() == '\r' || last.back() == '\n')) last.pop_back();
            if (last.ends_with("\n" + std::string(kSaveEndLine)) || last == kSaveEndLine) continue;
            if (!bytes.empty() && bytes.back() != '\n') bytes += "\r\n";
            bytes += std::string(kSaveEndLine) + "\r\n";
        }
    };
}

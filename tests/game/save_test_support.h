// Helpers of the save and end-of-turn tests: texts for the keys they format, and folder snapshots.
#pragma once

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "framework/string_base.h"
#include "kit/md5.h"
#include "game_test_support.h"
#include "test_support.h"

// Gives the keys these texts in the string base for the rest of the process (only keys whose text the
// tests format; the others keep reading as their own key).
inline void UseTexts(const std::vector<sStringRecord>& records) {
    std::string bytes;
    ASSERT_TRUE(WriteStringBase(records, bytes));
    TempDir dir;
    // Texts of the tests' own, not a tampered base: they are not scrambled.
    cStringBase::SetExpectedDigest(Md5Hex(bytes));
    WriteBytes(dir / "lang_ENG.db", bytes);
    ASSERT_TRUE(gStringBase.Load(dir / "lang_LANGID.db", true));
}

// The texts the saves and the hand-over format, with every argument visible.
inline void UseSaveTexts() {
    UseTexts({{"save_game_successfull", L"saved as <%s>"},
              {"save_game_failed", L"not saved as <%s> because <%s>"},
              {"save_fault_rule_broken", L"rule <%s>"},
              {"save_fault_disk_full", L"disk full <%s> <%s>"},
              {"save_fault_read_only", L"read-only <%s> <%s>"},
              {"save_fault_write", L"write failed <%s> <%s>"},
              {"save_fault_write_unexplained", L"write failed <%s>"},
              {"save_fault_read", L"read failed <%s> <%s>"},
              {"save_fault_read_unexplained", L"read differs <%s>"},
              {"save_fault_busy", L"busy <%s>"},
              {"save_fault_unexplained", L"unexplained"},
              {"save_fault_name_refused", L"name refused <%s>"},
              {"pbem_save_rule_broken", L"pbem not saved <%s>: rule <%s> then <%s>"},
              {"pbem_save_last_save", L"last <%s> turn %i at <%s>"},
              {"pbem_save_no_save", L"no save"},
              {"save_game_rule_broken", L"not saved as <%s>: rule <%s>"},
              {"save_game_name_refused", L"refused <%s>"},
              {"save_game_name_invisible", L"invisible in <%s>"},
              {"save_game_name_too_long", L"longer than %i <%s>"},
              {"pbem_turn_end_message", L"game <%s> next <%s> mail <%s> country <%s>"},
              {"pbem_save_failed", L"pbem not saved <%s> because <%s> then <%s>"}});
}

// Every file below the folder, by path relative to it, with its bytes; empty when there is no folder.
inline std::map<std::string, std::string> Snapshot(const std::string& folder) {
    std::map<std::string, std::string> files;
    if (!std::filesystem::exists(folder)) return files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[std::filesystem::relative(entry.path(), folder).string()] = ReadBytes(entry.path().string());
    return files;
}

// The rows of a saved countries.csv by country ID, each split into its fields (field 13, index 12, is
// "Finished turn?", field 14 "Human controlled?").
inline std::map<int, std::vector<std::string>> CountryRows(const std::string& countriesCsv) {
    std::map<int, std::vector<std::string>> rows;
    std::istringstream lines(countriesCsv);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string field; std::getline(split, field, ';');) fields.push_back(field);
        if (fields.size() > 13) rows[std::stoi(fields[0])] = std::move(fields);
    }
    return rows;
}

// The built demo scenario and the English texts copied into a game folder of a test's own, with an empty
// saves' folder: the saves stay out of the build's game folder.
inline void PutEurope(const GameFolder& folder) {
    const std::string scenario = "data/scenarios/Europe1939";
    folder.MakeFolder(scenario);
    std::filesystem::copy(std::filesystem::path(BRV_GAME_DIR) / scenario, folder.Path(scenario),
                          std::filesystem::copy_options::recursive);
    std::filesystem::copy_file(std::filesystem::path(BRV_GAME_DIR) / "lang_ENG.db", folder.Path("lang_ENG.db"));
    folder.MakeFolder("data/save");
}

// The names in the folder, sorted.
inline std::vector<std::string> EntriesOf(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

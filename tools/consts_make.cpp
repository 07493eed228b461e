// Writes a consts.csv from its readable table, after checking every entry against the reader's row layout.
#include <cstdio>
#include <string>
#include <vector>

#include "countries/consts_table.h"
#include "kit/text_codec.h"

#include "kit/poison.h"

// Turns a table text into csv in one pass: read the source, parse it into entries, render them,
// write the bytes. The output is opened only after parsing succeeds, so a faulty table leaves an
// existing csv untouched.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: consts_make <table.txt> <consts.csv>\n");
        return 2;
    }
    std::string source;
    if (!ReadFileBytes(argv[1], source)) {
        std::fprintf(stderr, "consts_make: cannot read %s\n", argv[1]);
        return 1;
    }
    std::vector<sConstsTableEntry> entries;
    std::string error;
    if (!ParseConstsTable(source, entries, error)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
        return 1;
    }
    std::string name = argv[1];
    // Drops the folder: "data/table.txt" is passed on as "table.txt".
    size_t slash = name.find_last_of('/');
    if (slash != std::string::npos) name = name.substr(slash + 1);
    std::string csv = ConstsCsvFromTable(entries, name);
    std::FILE* out = std::fopen(argv[2], "wb");
    // fclose belongs to the test because buffered bytes may reach the disk only then.
    if (!out || std::fwrite(csv.data(), 1, csv.size(), out) != csv.size() || std::fclose(out) != 0) {
        std::fprintf(stderr, "consts_make: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}

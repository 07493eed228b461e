// The ';'-separated table reader: the whole file in memory, handed out one record of wide fields at a time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kit/table_fault.h"

class cCsvReader {
public:
    // Longest field kept, in bytes of the file; a longer field is cut to this length.
    static constexpr size_t kMaxFieldBytes = 999;

    cCsvReader() = default;
    // Loads the file at once; the caller tests IsOpened().
    explicit cCsvReader(const std::wstring& path);
    ~cCsvReader();
    cCsvReader(const cCsvReader&) = delete;
    cCsvReader& operator=(const cCsvReader&) = delete;

    // Reads the whole file into memory through the game's opener (kit/game_file.h). Logs nothing but a link
    // out of the game: callers decide what a missing file means. A NUL byte anywhere is named with the file, its
    // line and field, and ends the load or refuses the file (false), as `nul` says (kit/table_fault.h).
    bool Load(const std::wstring& path, eNulByte nul = eNulByte::kEndsTheLoad);
    // Splits off the next record and returns its number of fields (0 at the end of the data, for a
    // '#' comment record and for an empty line without empty fields kept). A record ends at CR, LF or
    // CR LF; ';' separates fields; there is no quoting. Fields are Windows-1252 text.
    int ReadRecord(bool keepEmptyFields);
    void Close();

    bool IsOpened() const { return opened_; }
    // The fields of the last record read.
    const std::vector<std::wstring>& Fields() const { return fields_; }
    // How many records have been read so far.
    uint64_t RecordCount() const { return recordCount_; }
    bool AtEnd() const { return position_ >= size_; }
    // True when the data begins with a '#' comment line (a table's header).
    bool BeginsWithComment() const { return size_ > 0 && buffer_[0] == '#'; }
    // The data's first line, up to its CR or LF (Windows-1252 bytes); empty when there is none.
    std::string_view FirstLine() const {
        const std::string_view data(buffer_.data(), static_cast<size_t>(size_));
        return data.substr(0, data.find_first_of("\r\n"));
    }

private:
    bool opened_ = false;
    std::string buffer_;
    uint64_t position_ = 0;
    uint64_t size_ = 0;
    uint64_t recordCount_ = 0;
    std::vector<std::wstring> fields_;
};

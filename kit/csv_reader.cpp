// The ';'-separated table reader.
#include "kit/csv_reader.h"

#include <string_view>

#include "kit/game_file.h"
#include "kit/paths.h"
#include "kit/table_fault.h"
#include "kit/text_codec.h"

#include "kit/poison.h"

cCsvReader::cCsvReader(const std::wstring& path) { Load(path); }

cCsvReader::~cCsvReader() { Close(); }

bool cCsvReader::Load(const std::wstring& path, eNulByte nul) {
    Close();
    cGameFile file;
    // Below 4 GiB, as the record positions count.
    if (!file.Open(ResolvePath(path)) || !file.ReadAll(buffer_, (uint64_t{1} << 32) - 1)) return false;
    // A UTF-8 byte-order mark an editor put first is no part of the first field.
    if (buffer_.size() >= 3 && buffer_[0] == '\xEF' && buffer_[1] == '\xBB' && buffer_[2] == '\xBF')
        buffer_.erase(buffer_.begin(), buffer_.begin() + 3);
    // A NUL would end a name or a colour early without a word (or split the fields of a UTF-16 file).
    if (const size_t at = buffer_.find('\0'); at != std::string::npos) {
        RefuseNulInTable(path, DecodeCp1252(std::string_view(buffer_).substr(0, at)), nul);
        Close();
        return false;
    }
    size_ = buffer_.size();
    opened_ = true;
    return opened_;
}

int cCsvReader::ReadRecord(bool keepEmptyFields) {
    fields_.clear();
    if (position_ >= size_) return 0;

    std::string field;
    bool comment = false;
    bool anyCompleted = false;
    auto complete = [&] {
        if (comment || (field.empty() && !keepEmptyFields)) return;
        fields_.push_back(DecodeCp1252(field));
        field.clear();
        anyCompleted = true;
    };

    while (position_ < size_) {
        char byte = buffer_[static_cast<size_t>(position_++)];
        bool lineEnd = byte == '\r' || byte == '\n';
        if (lineEnd) {
            // CR LF is one line end: the LF goes with its CR.
            if (byte == '\r' && position_ < size_ && buffer_[static_cast<size_t>(position_)] == '\n') ++position_;
            complete();
            break;
        }
        if (byte == ';') {
            complete();
            field.clear();
        } else if (!comment) {
            if (byte == '#' && field.empty() && !anyCompleted && fields_.empty())
                comment = true;
            else if (field.size() < kMaxFieldBytes)
                field.push_back(byte);
        }
        if (position_ >= size_) complete();
    }
    ++recordCount_;
    return static_cast<int>(fields_.size());
}

void cCsvReader::Close() {
    buffer_.clear();
    buffer_.shrink_to_fit();
    position_ = 0;
    size_ = 0;
    recordCount_ = 0;
    opened_ = false;
}

// The ';'-separated table reader.
#include "kit/csv_reader.h"

#include <sys/stat.h>

#include <cstdio>
#include <string_view>

#include "kit/paths.h"
#include "kit/text_codec.h"

#include "kit/poison.h"

cCsvReader::cCsvReader(const std::wstring& path) { Load(path); }

cCsvReader::~cCsvReader() { Close(); }

bool cCsvReader::Load(const std::wstring& path) {
    Close();
    std::string resolved = ResolvePath(path);
    struct stat info {};
    if (::stat(resolved.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    std::FILE* file = std::fopen(resolved.c_str(), "rb");
    if (!file) return false;
    uint64_t size = static_cast<uint64_t>(info.st_size);
    if (size >= (uint64_t{1} << 32)) {
        std::fclose(file);
        return false;
    }
    buffer_.resize(static_cast<size_t>(size));
    size_t got = size > 0 ? std::fread(buffer_.data(), 1, buffer_.size(), file) : 0;
    std::fclose(file);
    // A short read keeps what arrived; records are never cut past it.
    buffer_.resize(got);
    // A UTF-8 byte-order mark an editor put first is no part of the first field.
    if (buffer_.size() >= 3 && buffer_[0] == '\xEF' && buffer_[1] == '\xBB' && buffer_[2] == '\xBF')
        buffer_.erase(buffer_.begin(), buffer_.begin() + 3);
    size_ = buffer_.size();
    opened_ = got == size;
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

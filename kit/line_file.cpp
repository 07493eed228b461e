// The line files' reader.
#include "kit/line_file.h"

#include "kit/game_file.h"
#include "kit/paths.h"
#include "kit/table_fault.h"
#include "kit/text_codec.h"

#include "kit/poison.h"

bool cLineFile::Load(const std::wstring& path, eText text, eNulByte nul) {
    text_.clear();
    lines_.clear();
    next_ = 0;
    lineNumber_ = 0;
    line_ = {};
    std::string bytes;
    if (!ReadGameFileBytes(ResolvePath(std::wstring_view(path)), bytes)) return false;
    // A byte-order mark an editor put first is no part of the first line.
    if (text == eText::kCp1252 && bytes.starts_with("\xEF\xBB\xBF")) bytes.erase(0, 3);
    if (text == eText::kUtf16le && bytes.starts_with("\xFF\xFE")) bytes.erase(0, 2);
    text_ = text == eText::kUtf16le ? DecodeUtf16le(bytes) : DecodeCp1252(bytes);
    // A NUL would end a name early without a word (or split the fields of a file saved in the other encoding).
    if (const size_t at = text_.find(L'\0'); at != std::wstring::npos) {
        RefuseNulInTable(path, std::wstring_view(text_).substr(0, at), nul);
        text_.clear();
        return false;
    }
    lines_ = SplitLines(std::wstring_view(text_));
    return true;
}

bool cLineFile::BeginsWithComment() const { return !lines_.empty() && lines_[0].starts_with(L'#'); }

bool cLineFile::Next(size_t maxLength) {
    if (next_ >= lines_.size()) {
        line_ = {};
        return false;
    }
    line_ = lines_[next_++];
    ++lineNumber_;
    if (maxLength > 0 && line_.size() > maxLength) line_ = line_.substr(0, maxLength);
    return true;
}

std::vector<std::wstring> cLineFile::SplitAtSemicolons(std::wstring_view text, bool keepEmpty) {
    std::vector<std::wstring> fields;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(L';', start);
        const std::wstring_view piece =
            text.substr(start, end == std::wstring_view::npos ? std::wstring_view::npos : end - start);
        if (keepEmpty || !piece.empty()) fields.emplace_back(piece);
        if (end == std::wstring_view::npos) break;
        start = end + 1;
    }
    return fields;
}

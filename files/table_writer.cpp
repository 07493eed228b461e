// The writing kit of the save set's tables.
#include "files/table_writer.h"

#include <cerrno>
#include <cstring>

#include "kit/console.h"
#include "kit/io_failure.h"
#include "kit/paths.h"
#include "kit/text_codec.h"

#include "kit/poison.h"

namespace {

locale_t CLocale() {
    // Created once and kept for the process: the C locale never changes.
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

}  // namespace

cCLocaleScope::cCLocaleScope() {
    if (CLocale() != static_cast<locale_t>(nullptr)) previous_ = uselocale(CLocale());
}

cCLocaleScope::~cCLocaleScope() {
    if (previous_ != static_cast<locale_t>(nullptr)) uselocale(previous_);
}

cTableWriter::~cTableWriter() {
    // A writer dropped without Close wrote nothing: the partial text never reaches the file.
    if (file_) std::fclose(file_);
}

bool cTableWriter::Open(const std::wstring& path) {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    path_ = path;
    bytes_.clear();
    Log(L"Opening file for writing...");
    Log(path);
    file_ = std::fopen(ResolvePath(std::wstring_view(path)).c_str(), "wb");
    if (!file_) {
        NoteIoFailure(path, errno, true);
        Log(L"Error opening file for writing");
        return false;
    }
    Log(L"File opened OK");
    return true;
}

void cTableWriter::Write(std::wstring_view text) {
    if (!file_) return;
    std::wstring crlf;
    crlf.reserve(text.size() + 8);
    for (wchar_t c : text) {
        if (c == L'\n') crlf += L'\r';
        crlf += c;
    }
    bytes_ += EncodeCp1252(crlf);
}

bool cTableWriter::Close() {
    if (!file_) return false;
    // The first call that fails says why (a full disk shows at the write, the flush or the close).
    int error = 0;
    bool ok = std::fwrite(bytes_.data(), 1, bytes_.size(), file_) == bytes_.size();
    if (!ok) error = errno;
    ok = std::fflush(file_) == 0 && ok;
    if (!ok && error == 0) error = errno;
    ok = std::fclose(file_) == 0 && ok;
    if (!ok && error == 0) error = errno;
    file_ = nullptr;
    bytes_.clear();
    if (!ok) {
        NoteIoFailure(path_, error, true);
        Log(L"ERROR: writing %s failed: %s", path_, SystemErrorText(error));
    }
    return ok;
}

std::wstring TableName(std::wstring_view name) {
    std::wstring field(name);
    bool blank = true;
    for (wchar_t& c : field) {
        if (c == L';' || c == L'\r' || c == L'\n' || c == L'\t') c = L' ';
        if (c != L' ') blank = false;
    }
    return blank ? std::wstring(kUnnamedField) : field;
}

std::wstring FileInFolder(std::wstring_view folder, std::wstring_view fileName) {
    std::wstring path(folder);
    path += L'\\';
    path += fileName;
    return path;
}

// The report log, reports.dat and the information panel's notices.
#include "game/report_log.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "game/game.h"
#include "files/game_folders.h"
#include "files/table_writer.h"
#include "kit/console.h"
#include "kit/fatal.h"
#include "kit/format.h"
#include "kit/game_file.h"
#include "kit/io_failure.h"
#include "kit/paths.h"
#include "kit/text_codec.h"
#include "map/load_errors.h"

#include "kit/poison.h"

namespace {

// The int32 fields of a report in the file's order: the flag comes before the country ID.
constexpr std::array<int sReport::*, 7> kFileFields = {&sReport::kind, &sReport::year,  &sReport::month,
                                                       &sReport::day,  &sReport::turn,  &sReport::flag,
                                                       &sReport::countryId};
constexpr size_t kFieldBytes = 4;
constexpr size_t kRecordHeadBytes = kFileFields.size() * kFieldBytes + kFieldBytes;  // fields and length
static_assert(kRecordHeadBytes == 32, "a report's head is seven int32 fields and the text length");

void SetInt32(std::string& bytes, size_t at, int32_t value) {
    const auto u = static_cast<uint32_t>(value);
    for (size_t i = 0; i < kFieldBytes; ++i) bytes[at + i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

void PutInt32(std::string& bytes, int32_t value) {
    bytes.resize(bytes.size() + kFieldBytes);
    SetInt32(bytes, bytes.size() - kFieldBytes, value);
}

int32_t GetInt32(std::string_view bytes, size_t at) {
    uint32_t u = 0;
    for (size_t i = 0; i < 4; ++i) u |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return static_cast<int32_t>(u);
}

}  // namespace

void cReportLog::Add(sReport report, const sReportStamp& stamp) {
    Unpack();
    sReport& added = reports_.emplace_back(std::move(report));
    keys_.push_back({added.countryId, added.kind});
    added.year = stamp.year;
    added.month = stamp.month;
    added.day = stamp.day;
    added.turn = stamp.turn;
    // The file's bytes grow with the log, so that a save writes them as they are instead of encoding a whole
    // war's reports again.
    if (bytes_.empty()) bytes_ = Encode({});
    AppendRecord(bytes_, added);
    SetInt32(bytes_, kMagic.size(), static_cast<int32_t>(reports_.size()));
}

void cReportLog::Filter(std::vector<sReport>& result, int countryId, int kind, int pairedKind) const {
    result.clear();
    // The keys alone are walked: a long game's log is far larger than the cache.
    auto matches = [&](const sKey& key) {
        return key.countryId == countryId && (key.kind == kind || (pairedKind >= 0 && key.kind == pairedKind));
    };
    size_t count = 0;
    for (const sKey& key : keys_) count += matches(key) ? 1 : 0;
    result.reserve(count);
    for (size_t i = 0; i < keys_.size() && result.size() < count; ++i)
        if (matches(keys_[i])) result.push_back(reports_[i]);
}

void cReportLog::AppendRecord(std::string& bytes, const sReport& report) {
    for (int sReport::*field : kFileFields) PutInt32(bytes, report.*field);
    // The length counts UTF-16 units, known once the text is encoded in place.
    const size_t lengthAt = bytes.size();
    PutInt32(bytes, 0);
    AppendUtf16le(bytes, report.text);
    SetInt32(bytes, lengthAt, static_cast<int32_t>((bytes.size() - lengthAt - kFieldBytes) / 2));
}

std::string cReportLog::Encode(const std::vector<sReport>& reports) {
    // One allocation for the whole file (characters beyond the basic plane, two units each, are rare).
    size_t size = kMagic.size() + kFieldBytes;
    for (const sReport& report : reports) size += kRecordHeadBytes + 2 * report.text.size();
    std::string bytes;
    bytes.reserve(size);
    bytes += kMagic;
    PutInt32(bytes, static_cast<int32_t>(reports.size()));
    for (const sReport& report : reports) AppendRecord(bytes, report);
    return bytes;
}

namespace {

// The one reading of the bytes: each whole report in file order goes to `visit` with its text's UTF-16LE bytes
// (the report's text left empty). Returns what keeps the bytes from being a whole log, empty when they are one;
// a break within the reports is logged as a WARNING naming the source.
template <class Visit>
std::wstring WalkReports(std::string_view bytes, std::wstring_view source, Visit&& visit) {
    std::wstring problem;
    auto stop = [&](const std::wstring& text) {
        Log(L"WARNING: %s %s", std::wstring(source), text);
        problem = text;
    };
    const std::string_view magic = cReportLog::kMagic;
    if (bytes.size() < magic.size() || bytes.substr(0, magic.size()) != magic)
        return L"does not begin with its mark " + DecodeCp1252(magic);
    size_t at = magic.size();
    if (bytes.size() - at < kFieldBytes) {
        stop(L"ends before the number of reports; the log is empty");
        return problem;
    }
    const int32_t count = GetInt32(bytes, at);
    at += kFieldBytes;
    if (count < 0) {
        stop(Format(L"gives %i reports; the log is empty", count));
        return problem;
    }
    for (int32_t n = 0; n < count; ++n) {
        // Each count is checked against the bytes left, so a damaged file can neither overrun the buffer
        // nor ask for a huge text.
        if (bytes.size() - at < kRecordHeadBytes) {
            stop(Format(L"ends within report %i of %i; %i reports loaded", n + 1, count, n));
            return problem;
        }
        sReport report;
        for (int sReport::*field : kFileFields) {
            report.*field = GetInt32(bytes, at);
            at += kFieldBytes;
        }
        const int32_t length = GetInt32(bytes, at);
        at += kFieldBytes;
        if (length < 0 || static_cast<uint64_t>(length) * 2 > bytes.size() - at) {
            stop(Format(L"report %i of %i has a text of %i characters beyond the file's end; %i reports loaded", n + 1,
                        count, length, n));
            return problem;
        }
        visit(report, bytes.substr(at, static_cast<size_t>(length) * 2));
        at += static_cast<size_t>(length) * 2;
    }
    if (at != bytes.size())
        return Format(L"holds %i bytes after its %i reports", static_cast<int>(bytes.size() - at), count);
    return {};
}

}  // namespace

std::vector<sReport> cReportLog::Decode(std::string_view bytes, std::wstring_view source, std::wstring* problem) {
    std::vector<sReport> reports;
    const std::wstring found = WalkReports(bytes, source, [&](sReport& report, std::string_view text) {
        report.text = DecodeUtf16le(text);
        reports.push_back(std::move(report));
    });
    if (problem) *problem = found;
    return reports;
}

std::wstring cReportLog::Check(std::string_view bytes, std::wstring_view source, int countryCount) {
    // The reading of Decode that keeps nothing: a save's read-back checks a long war's log without a copy of it.
    int number = 0;
    std::wstring wrong;
    std::wstring problem = WalkReports(bytes, source, [&](const sReport& report, std::string_view) {
        ++number;
        if (wrong.empty()) {
            const std::wstring fields = CheckFields(report, countryCount);
            if (!fields.empty()) wrong = Format(L"report %i: %s", number, fields);
        }
    });
    return problem.empty() ? wrong : problem;
}

std::wstring cReportLog::CheckFields(const sReport& report, int countryCount) {
    struct sBound {
        const wchar_t* name;
        int value;
        int min;
        int max;
    };
    const sBound bounds[] = {{L"kind", report.kind, 0, kMaxReportKind},  {L"year", report.year, 1, 9999},
                             {L"month", report.month, 1, 12},            {L"day", report.day, 1, 31},
                             {L"turn", report.turn, 0, 1000000},         {L"flag", report.flag, 0, 1},
                             {L"country ID", report.countryId, 1, countryCount}};
    for (const sBound& b : bounds)
        if (b.value < b.min || b.value > b.max)
            return Format(L"%s %i is outside %i to %i", b.name, b.value, b.min, b.max);
    return {};
}

namespace {

bool WriteAt(int fd, const char* data, size_t size, size_t at) {
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size, static_cast<off_t>(at));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        at += static_cast<size_t>(n);
        size -= static_cast<size_t>(n);
    }
    return true;
}

int64_t ChangedNs(const struct stat& info) {
    return static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

}  // namespace

size_t cReportLog::BytesAlreadyIn(int fd) const {
    const std::string& bytes = Bytes();
    const size_t head = kMagic.size() + kFieldBytes;
    struct stat info {};
    // A second name would see the change: only a file of one name is extended.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1) return 0;
    const auto size = static_cast<size_t>(info.st_size);
    if (size <= head || size > bytes.size()) return 0;
    const bool known = std::any_of(written_.begin(), written_.end(), [&](const sWrittenFile& file) {
        return file.device == info.st_dev && file.inode == info.st_ino && file.size == info.st_size &&
               file.changedNs == ChangedNs(info);
    });
    if (!known) return 0;
    // Its last bytes must be the log's too.
    char tail[4096];
    const size_t length = std::min(sizeof tail, size - head);
    if (::pread(fd, tail, length, static_cast<off_t>(size - length)) != static_cast<ssize_t>(length)) return 0;
    return std::memcmp(tail, bytes.data() + size - length, length) == 0 ? size : 0;
}

bool cReportLog::WriteFile(const std::wstring& path) const {
    const std::string file = ResolvePath(std::wstring_view(path));
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    const size_t held = fd >= 0 ? BytesAlreadyIn(fd) : 0;
    struct stat info {};
    if (fd >= 0 && held == 0 && ::fstat(fd, &info) == 0 && info.st_nlink > 1) {
        // Written whole under a name of its own: the file's other names keep what they hold.
        ::close(fd);
        ::unlink(file.c_str());
        fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    }
    if (fd < 0) {
        NoteIoFailure(path, errno, true);
        Log(L"ERROR: Opening reports file for writing");
        return false;
    }
    Log(L"Reports file opened OK");
    const std::string& bytes = Bytes();
    bool ok = false;
    if (held > 0) {
        // The count at the head, then what came after the file's last report.
        ok = WriteAt(fd, bytes.data(), kMagic.size() + kFieldBytes, 0) &&
             WriteAt(fd, bytes.data() + held, bytes.size() - held, held);
    } else {
        ok = ::ftruncate(fd, 0) == 0 && WriteAt(fd, bytes.data(), bytes.size(), 0);
    }
    int error = ok ? 0 : errno;
    if (ok && ::fstat(fd, &info) == 0) {
        if (written_.size() == kWrittenFiles) written_.erase(written_.begin());
        written_.push_back({static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino),
                            static_cast<int64_t>(info.st_size), ChangedNs(info)});
    }
    ok = ::close(fd) == 0 && ok;
    if (!ok && error == 0) error = errno;
    if (!ok) {
        NoteIoFailure(path, error, true);
        Log(L"ERROR: writing %s failed: %s", path, SystemErrorText(error));
    }
    return ok;
}

bool cReportLog::Save(std::wstring_view folder) const { return WriteFile(FileInFolder(folder, kFileName)); }

namespace {

// The bytes are exactly the file's bytes for the reports: each record's fields and text compared in turn.
bool EncodesAs(const std::vector<sReport>& reports, std::string_view bytes) {
    const size_t countAt = cReportLog::kMagic.size();
    if (bytes.size() < countAt + kFieldBytes || bytes.substr(0, countAt) != cReportLog::kMagic ||
        GetInt32(bytes, countAt) != static_cast<int32_t>(reports.size()))
        return false;
    size_t at = countAt + kFieldBytes;
    std::string text;
    for (const sReport& report : reports) {
        if (bytes.size() - at < kRecordHeadBytes) return false;
        for (int sReport::*field : kFileFields) {
            if (GetInt32(bytes, at) != report.*field) return false;
            at += kFieldBytes;
        }
        text.clear();
        AppendUtf16le(text, report.text);
        if (GetInt32(bytes, at) != static_cast<int32_t>(text.size() / 2)) return false;
        at += kFieldBytes;
        if (bytes.size() - at < text.size() || bytes.compare(at, text.size(), text) != 0) return false;
        at += text.size();
    }
    return at == bytes.size();
}

}  // namespace

namespace {

// The file's bytes; false when it cannot be opened.
bool ReadLogBytes(const std::wstring& path, std::string& bytes) {
    if (!ReadGameFileBytes(ResolvePath(std::wstring_view(path)), bytes)) return false;
    if (bytes.size() >= cReportLog::kMagic.size() &&
        std::string_view(bytes).substr(0, cReportLog::kMagic.size()) == cReportLog::kMagic)
        Log(L"Reports file opened OK");
    return true;
}

}  // namespace

bool cReportLog::ReadFile(const std::wstring& path, int countryCount) {
    if (countryCount > 0) {
        if (!ReadChecked(path, countryCount)) return false;
        Unpack();
        return true;
    }
    std::string bytes;
    if (!ReadLogBytes(path, bytes)) return false;
    std::vector<sReport> reports = Decode(bytes, path);
    Keep(std::move(bytes), std::move(reports));
    return true;
}

bool cReportLog::ReadChecked(const std::wstring& path, int countryCount) {
    std::string bytes;
    if (!ReadLogBytes(path, bytes)) return false;
    Clear();
    const std::wstring problem = Check(bytes, path, countryCount);
    if (!problem.empty()) FatalExit(Format(L"ERROR: %s %s", path, problem), 1);
    bytes_ = std::move(bytes);
    packed_ = true;
    return true;
}

void cReportLog::Unpack() {
    if (!packed_) return;
    packed_ = false;
    std::string bytes = std::move(bytes_);
    bytes_.clear();
    // Checked whole when read: nothing is cut short here.
    std::vector<sReport> reports = Decode(bytes, kFileName);
    Keep(std::move(bytes), std::move(reports));
}

void cReportLog::Keep(std::string bytes, std::vector<sReport> reports) {
    Clear();
    reports_ = std::move(reports);
    keys_.clear();
    keys_.reserve(reports_.size());
    for (const sReport& report : reports_) keys_.push_back({report.countryId, report.kind});
    // The file's own bytes are kept when they are what the reports encode to: a second copy of a long war's
    // log, made only to be compared and thrown away, would double what a load holds.
    if (EncodesAs(reports_, bytes))
        bytes_ = std::move(bytes);
    else
        bytes_ = Encode(reports_);
    written_.clear();
}

const std::string& cReportLog::Bytes() const {
    static const std::string kNone = Encode({});
    return bytes_.empty() ? kNone : bytes_;
}

void cReportLog::LoadChecked(std::wstring_view folderPattern, int countryCount) {
    const std::wstring path = PatternFile(folderPattern, kFileName);
    // Named as every reader names a file it cannot open: missing, a folder, leading outside the game ...
    if (!ReadChecked(path, countryCount)) FileOpenError(path, {});
}

void cReportLog::Load(std::wstring_view folderPattern, int countryCount) {
    LoadChecked(folderPattern, countryCount);
    Unpack();
}

std::wstring InfoMessageText(std::wstring_view text) {
    std::wstring message(text);
    size_t at = message.find(L'\n');
    while (at != std::wstring::npos) {
        message[at] = L' ';
        at = message.find(L'\n', at + 2);
    }
    return message;
}

void PostInfoMessage(std::wstring_view text) {
    if (cGame* game = CurrentGame()) game->Host().PostInfoMessage(InfoMessageText(text));
}

// The play-by-e-mail registry: 504-byte records in data\pbem\repo.dat, found by exact name.
#include "game/pbem_registry.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "countries/country.h"
#include "countries/country_list.h"
#include "game/player_controller.h"
#include "kit/console.h"
#include "kit/fatal.h"
#include "kit/game_file.h"
#include "kit/paths.h"
#include "kit/text_codec.h"

#include "kit/poison.h"

namespace {

using Record = sPbemRepoRecord;

struct sCloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, sCloseFile>;

// The name as the record keeps it: UTF-16 units, cut to 249 without splitting a surrogate pair.
std::u16string RecordName(std::wstring_view name) {
    const std::string bytes = EncodeUtf16le(name);
    std::u16string units;
    for (size_t i = 0; i + 1 < bytes.size() && units.size() < Record::kNameUnits - 1; i += 2)
        units += static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8);
    if (units.size() == Record::kNameUnits - 1 && units.back() >= 0xD800 && units.back() <= 0xDBFF) units.pop_back();
    return units;
}

void EncodeRecord(const Record& record, unsigned char (&out)[Record::kBytes]) {
    // Every byte after the terminator is zero: no leftover memory reaches the disk.
    for (unsigned char& byte : out) byte = 0;
    for (size_t i = 0; i < record.name.size(); ++i) {
        out[2 * i] = static_cast<unsigned char>(record.name[i] & 0xFF);
        out[2 * i + 1] = static_cast<unsigned char>(record.name[i] >> 8);
    }
    const uint32_t id = static_cast<uint32_t>(record.playerId);
    for (size_t i = 0; i < Record::kIdBytes; ++i) out[Record::kNameBytes + i] = static_cast<unsigned char>(id >> (8 * i));
}

Record DecodeRecord(const unsigned char (&in)[Record::kBytes]) {
    Record record;
    // A name without a terminator (a damaged file) ends at the field's end.
    for (size_t i = 0; i < Record::kNameUnits; ++i) {
        const char16_t unit = static_cast<char16_t>(in[2 * i] | in[2 * i + 1] << 8);
        if (unit == 0) break;
        record.name += unit;
    }
    uint32_t id = 0;
    for (size_t i = 0; i < Record::kIdBytes; ++i) id |= static_cast<uint32_t>(in[Record::kNameBytes + i]) << (8 * i);
    record.playerId = static_cast<int32_t>(id);
    return record;
}

// Opens the registry for reading and writing, creating it (and its folder) when missing; the fatal exit
// when that fails.
FileHandle OpenRegistry() {
    const std::string path = ResolvePath(std::wstring_view(PbemRegistryPath()));
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    // Through the game's opener: a registry that leads out of the game (or is no plain file) is neither read
    // nor written. A missing one is made, never through a link.
    cGameFile opened;
    FileHandle file(opened.Open(path, true) ? opened.TakeStream() : nullptr);
    if (!file && opened.Fault() == eGameFileFault::kMissing) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) file.reset(::fdopen(fd, "w+b"));
        if (fd >= 0 && !file) ::close(fd);
    }
    if (!file) FatalExit(L"ERROR: unable to open repo.dat. Exiting", 1);
    return file;
}

struct sFound {
    long wholeRecords = 0;      // a trailing partial record is not counted
    std::optional<long> index;  // the first record of the name
    int playerId = 0;
};

sFound FindRecord(std::FILE* file, const std::u16string& name) {
    sFound found;
    unsigned char bytes[Record::kBytes];
    std::rewind(file);
    while (std::fread(bytes, 1, Record::kBytes, file) == Record::kBytes) {
        const Record record = DecodeRecord(bytes);
        if (!found.index && record.name == name) {
            found.index = found.wholeRecords;
            found.playerId = record.playerId;
        }
        ++found.wholeRecords;
    }
    return found;
}

}  // namespace

std::wstring PbemRegistryPath() { return L"data\\pbem\\repo.dat"; }

bool StorePbemGameId(int playerId, std::wstring_view gameName) {
    Record record;
    record.name = RecordName(gameName);
    record.playerId = playerId;
    unsigned char bytes[Record::kBytes];
    EncodeRecord(record, bytes);

    FileHandle file = OpenRegistry();
    const sFound found = FindRecord(file.get(), record.name);
    // In place over the record of the name; else after the last whole record.
    const long at = found.index.value_or(found.wholeRecords);
    bool ok = std::fseek(file.get(), at * static_cast<long>(Record::kBytes), SEEK_SET) == 0 &&
              std::fwrite(bytes, 1, Record::kBytes, file.get()) == Record::kBytes;
    ok = std::fflush(file.get()) == 0 && ok;
    ok = std::fclose(file.release()) == 0 && ok;
    if (!ok) Log(L"ERROR: unable to write repo.dat");
    return ok;
}

int FindPbemGameId(std::wstring_view gameName) {
    cGameFile opened;
    if (!opened.Open(ResolvePath(std::wstring_view(PbemRegistryPath())))) return 0;
    FileHandle file(opened.TakeStream());
    return file ? FindRecord(file.get(), RecordName(gameName)).playerId : 0;
}

int GetPbemGameId(std::wstring_view gameName, const cPlayerController& controller, const cCountryList& countries) {
    {
        FileHandle file = OpenRegistry();
        const sFound found = FindRecord(file.get(), RecordName(gameName));
        if (found.index) return found.playerId;
    }
    const cCountry* next = controller.NextCountry(countries);
    // Nobody left to play this game here: nothing to remember.
    if (!next) return 0;
    StorePbemGameId(next->pbemPlayer, gameName);
    return next->pbemPlayer;
}

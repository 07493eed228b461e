// Reading and writing map.brv: the header, the 37-byte hex records, the loader and the writer.
#include "map/map_file.h"

#include <cerrno>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <memory>

#include "kit/console.h"
#include "kit/fatal.h"
#include "kit/format.h"
#include "kit/game_file.h"
#include "kit/io_failure.h"
#include "map/load_errors.h"
#include "kit/paths.h"
#include "framework/string_base.h"
#include "kit/text_codec.h"

#include "kit/poison.h"

namespace {

// The program's title and version as the header text names them.
constexpr const wchar_t* kGameTitle = L"Brinevale";
constexpr double kGameVersion = 1.14;

struct sFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, sFileCloser>;

uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
void WriteU16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v & 0xFF);
    p[1] = static_cast<uint8_t>(v >> 8);
}

// One field of the hex record: where it lies and how it moves between the record and the hex. The
// reader and the writer both walk this table.
struct sHexRecordField {
    int offset;
    int size;
    void (*encode)(const sHex&, uint8_t*);
    void (*decode)(sHex&, const uint8_t*);
};

constexpr sHexRecordField kHexRecordFields[] = {
    {0, 1, [](const sHex& h, uint8_t* p) { p[0] = h.terrain; }, [](sHex& h, const uint8_t* p) { h.terrain = p[0]; }},
    {1, 1, [](const sHex& h, uint8_t* p) { p[0] = h.reserved; }, [](sHex& h, const uint8_t* p) { h.reserved = p[0]; }},
    {2, 1, [](const sHex& h, uint8_t* p) { p[0] = h.riverSides; },
     [](sHex& h, const uint8_t* p) { h.riverSides = p[0]; }},
    {3, 2, [](const sHex& h, uint8_t* p) { WriteU16(p, h.seaNode); },
     [](sHex& h, const uint8_t* p) { h.seaNode = ReadU16(p); }},
    {5, 1, [](const sHex& h, uint8_t* p) { p[0] = h.tileVariant; },
     [](sHex& h, const uint8_t* p) { h.tileVariant = p[0]; }},
    {6, 1, [](const sHex& h, uint8_t* p) { p[0] = h.controller; },
     [](sHex& h, const uint8_t* p) { h.controller = p[0]; }},
    {7, 1, [](const sHex& h, uint8_t* p) { p[0] = h.owner; }, [](sHex& h, const uint8_t* p) { h.owner = p[0]; }},
    {8, 1, [](const sHex& h, uint8_t* p) { p[0] = h.originalOwner; },
     [](sHex& h, const uint8_t* p) { h.originalOwner = p[0]; }},
    {9, 1, [](const sHex& h, uint8_t* p) { p[0] = h.fortLevel; },
     [](sHex& h, const uint8_t* p) { h.fortLevel = p[0]; }},
    {10, kMonths, [](const sHex& h, uint8_t* p) { std::memcpy(p, h.mudChance.data(), kMonths); },
     [](sHex& h, const uint8_t* p) { std::memcpy(h.mudChance.data(), p, kMonths); }},
    {22, kMonths, [](const sHex& h, uint8_t* p) { std::memcpy(p, h.snowChance.data(), kMonths); },
     [](sHex& h, const uint8_t* p) { std::memcpy(h.snowChance.data(), p, kMonths); }},
    {34, 1, [](const sHex& h, uint8_t* p) { p[0] = static_cast<uint8_t>(h.weather & 0xFF); },
     [](sHex& h, const uint8_t* p) { h.weather = p[0]; }},
    // Flags: bit 0 beach, bit 1 the weather roll does not apply. Only the low byte is read.
    {35, 2,
     [](const sHex& h, uint8_t* p) {
         WriteU16(p, static_cast<uint16_t>((h.beach ? 1 : 0) + (h.weatherRoll == 0 ? 2 : 0)));
     },
     [](sHex& h, const uint8_t* p) {
         h.beach = p[0] & 1;
         h.weatherRoll = (p[0] & 2) ? 0 : 1;
     }},
};

constexpr bool RecordFieldsTile() {
    int next = 0;
    for (const sHexRecordField& field : kHexRecordFields) {
        if (field.offset != next) return false;
        next += field.size;
    }
    return next == kHexFileRecordSize;
}
static_assert(RecordFieldsTile(), "the hex record fields must cover the 37 bytes in order");

// Header layout: magic, text, scale, width, height.
constexpr int kHeaderTextOffset = kMapFileMagicSize;
constexpr int kHeaderScaleOffset = kHeaderTextOffset + kMapFileTextSize;
constexpr int kHeaderWidthOffset = kHeaderScaleOffset + 4;
constexpr int kHeaderHeightOffset = kHeaderWidthOffset + 2;
static_assert(kHeaderHeightOffset + 2 == kMapFileHeaderSize, "the header fields must cover 268 bytes");

// Terrain, weather and fort level pick table entries and pictures all over the game: a value none of
// them has room for is found here, before the hex is used.
bool FindValueOutOfRange(const sHex& hex, const wchar_t*& field, int& value) {
    if (hex.terrain > TERRAIN_DESERT) {
        field = L"terrain";
        value = hex.terrain;
    } else if (hex.weather < 0 || hex.weather >= kWeatherStates) {
        field = L"weather";
        value = hex.weather;
    } else if (hex.fortLevel > kMaxFortLevel) {
        field = L"fort level";
        value = hex.fortLevel;
    } else {
        return false;
    }
    return true;
}

}  // namespace

// ---- records and header ----

void sHex::DecodeFileRecord(std::span<const uint8_t, kHexFileRecordSize> record) {
    for (const sHexRecordField& field : kHexRecordFields) field.decode(*this, record.data() + field.offset);
    column = -1;
    row = -1;
    unit = nullptr;
    city = nullptr;
    highlightBits = 0;
    highlightValue = -1;
    anchoredSeaNode = 0;
    borderBits = 0;  // computed once cities and the sea graph are loaded
}

void sHex::EncodeFileRecord(std::span<uint8_t, kHexFileRecordSize> record) const {
    for (const sHexRecordField& field : kHexRecordFields) field.encode(*this, record.data() + field.offset);
}

std::string EncodeMapFileHeader(int width, int height) {
    std::string header(kMapFileHeaderSize, '\0');
    std::memcpy(header.data(), kMapFileMagic, kMapFileMagicSize);
    std::string text = EncodeCp1252(Format(L"Map for %s v%.2f created by Hollowmere.", kGameTitle, kGameVersion));
    if (text.size() > kMapFileTextSize - 1) text.resize(kMapFileTextSize - 1);
    std::memcpy(header.data() + kHeaderTextOffset, text.data(), text.size());
    const float scale = 1.0f;
    uint32_t scaleBits;
    std::memcpy(&scaleBits, &scale, 4);
    for (int i = 0; i < 4; ++i) header[kHeaderScaleOffset + i] = static_cast<char>((scaleBits >> (8 * i)) & 0xFF);
    WriteU16(reinterpret_cast<uint8_t*>(header.data()) + kHeaderWidthOffset, static_cast<uint16_t>(width));
    WriteU16(reinterpret_cast<uint8_t*>(header.data()) + kHeaderHeightOffset, static_cast<uint16_t>(height));
    return header;
}

sMapFileHeader DecodeMapFileHeader(const uint8_t* bytes) {
    sMapFileHeader header;
    std::memcpy(header.magic, bytes, kMapFileMagicSize);
    uint32_t scaleBits = 0;
    for (int i = 0; i < 4; ++i) scaleBits |= static_cast<uint32_t>(bytes[kHeaderScaleOffset + i]) << (8 * i);
    std::memcpy(&header.scale, &scaleBits, 4);
    header.width = ReadU16(bytes + kHeaderWidthOffset);
    header.height = ReadU16(bytes + kHeaderHeightOffset);
    return header;
}

std::string EncodeMapFile(const cMap& map) {
    std::string image = EncodeMapFileHeader(map.GetWidth(), map.GetHeight());
    const size_t headerSize = image.size();
    image.resize(headerSize + map.Hexes().size() * kHexFileRecordSize);
    auto* out = reinterpret_cast<uint8_t*>(image.data()) + headerSize;
    for (const sHex& hex : map.Hexes()) {
        hex.EncodeFileRecord(std::span<uint8_t, kHexFileRecordSize>(out, kHexFileRecordSize));
        out += kHexFileRecordSize;
    }
    return image;
}

// ---- loading ----

void cMap::ReadMapFile(std::wstring_view pathPattern, bool forTool, std::wstring& path) {
    path = Format(pathPattern, L"map.brv");
    Log(L"------ Loading map ------");
    cGameFile opened;
    // The whole file at once (a save's check may have handed its bytes on); no map is larger than the largest
    // map's records.
    constexpr uint64_t kLargestFile = kMapFileHeaderSize + uint64_t{kMaxMapSide} * kMaxMapSide * kHexFileRecordSize;
    std::string image;
    const bool read = opened.Open(ResolvePath(path)) && opened.ReadAll(image, kLargestFile);
    // A map that leads out of the game is named as such after the design's line; any other failure is that line.
    if (!read && opened.Fault() == eGameFileFault::kOutside)
        FileOpenError(path, Format(L"Loading from %s... FAILED", path));
    if (!read) FatalExit(Format(L"Loading from %s... FAILED", path), 1);
    opened.Close();

    uint8_t headerBytes[kMapFileHeaderSize] = {};
    const size_t headerRead = std::min(image.size(), static_cast<size_t>(kMapFileHeaderSize));
    std::memcpy(headerBytes, image.data(), headerRead);
    if (headerRead < static_cast<size_t>(kMapFileMagicSize) ||
        std::memcmp(headerBytes, kMapFileMagic, kMapFileMagicSize) != 0) {
        Log(L"ERROR: Wrong map file version");
        FatalExit(Format(L"ERROR: Map file %s is not a map file of this version", path), 1);
    }
    if (headerRead < static_cast<size_t>(kMapFileHeaderSize))
        FatalExit(Format(L"ERROR: Map file %s is truncated", path), 1);
    const sMapFileHeader header = DecodeMapFileHeader(headerBytes);

    Log(L"Map size: %ix%i", header.width, header.height);
    Log(L"Loading hexes data...");
    // Every later step expects hexes, so an empty map ends the load as a bad file does.
    if (header.width == 0 || header.height == 0) {
        Log(L"ERROR: Map cannot have 0 heigth or 0 width");
        FatalExit(Format(L"ERROR: Map file %s: the map has no width or no height", path), 1);
    }
    if (header.width > kMaxMapSide || header.height > kMaxMapSide)
        FatalExit(Format(L"ERROR: Map file %s: map size %ix%i is larger than %ix%i", path, header.width, header.height, kMaxMapSide,
                         kMaxMapSide),
                  1);

    const size_t count = static_cast<size_t>(header.width) * header.height;
    const size_t recordsRead = std::min(count, (image.size() - headerRead) / kHexFileRecordSize);
    if (recordsRead != count)
        FatalExit(Format(L"ERROR: Map file %s is truncated (%u of %u hexes)", path,
                         static_cast<unsigned>(recordsRead), static_cast<unsigned>(count)),
                  1);

    Reset(header.width, header.height);
    const auto* in = reinterpret_cast<const uint8_t*>(image.data()) + headerRead;
    for (int row = 0; row < height_; ++row)
        for (int column = 0; column < width_; ++column) {
            sHex& hex = GetHex(column, row);
            hex.DecodeFileRecord(std::span<const uint8_t, kHexFileRecordSize>(in, kHexFileRecordSize));
            hex.column = static_cast<int16_t>(column);
            hex.row = static_cast<int16_t>(row);
            in += kHexFileRecordSize;
            const wchar_t* field = nullptr;
            int value = 0;
            if (FindValueOutOfRange(hex, field, value))
                FatalExit(Format(L"ERROR: Map file %s: hex %i,%i has %s %i", path, column, row, field, value), 1);
        }
    MarkRiverMouths();
    if (!forTool) AllocAiMarks();
    BuildCoastalIndex();
}

void cMap::LoadFromFile(std::wstring_view pathPattern) {
    ReadFromFile(pathPattern);
    gMapGlobals.currentZoom = view_.fitZoom;
}

void cMap::ReadFromFile(std::wstring_view pathPattern) {
    view_ = sMapView{};
    std::wstring path;
    ReadMapFile(pathPattern, false, path);
    const float fitX = static_cast<float>(gMapGlobals.screenWidth) / (83.0f * static_cast<float>(width_));
    const float fitY = static_cast<float>(gMapGlobals.screenHeight) / (98.0f * static_cast<float>(height_));
    view_.fitZoom = fitX < fitY ? fitX : fitY;
    // The text comes from the string base: Format checks it against the path.
    gConsole.Write(Format(std::wstring_view(gStringBase.LookupText("loading_map_from_%s..._ok")), path));
}

// ---- saving ----

bool cMap::WriteFile(const std::string& path) const {
    const std::string image = EncodeMapFile(*this);
    // Written beside the target and moved over it: a failed save never leaves a half-written map, and
    // the map that was there before stays intact.
    const std::string temporary = path + ".part";
    FilePtr file(std::fopen(temporary.c_str(), "wb"));
    if (!file) {
        NoteIoFailure(DecodeUtf8(path), errno, true);
        return false;
    }
    // The first call that fails says why.
    int error = 0;
    bool ok = std::fwrite(image.data(), 1, image.size(), file.get()) == image.size();
    if (!ok) error = errno;
    ok = std::fflush(file.get()) == 0 && ok;
    if (!ok && error == 0) error = errno;
    ok = std::fclose(file.release()) == 0 && ok;
    if (!ok && error == 0) error = errno;
    ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok && error == 0) error = errno;
    if (!ok) {
        NoteIoFailure(DecodeUtf8(path), error, true);
        std::remove(temporary.c_str());
    }
    return ok;
}

bool cMap::SaveToFile(std::wstring_view where, eMapSaveTarget target) const {
    const std::wstring path = target == eMapSaveTarget::SaveFolder ? Format(L"%s\\map.brv", where)
                                                                   : Format(where, L"output_map.brv");
    if (!WriteFile(ResolvePath(path))) {
        Log(L"Saving map to \"%s\" FAILED", path);
        return false;
    }
    return true;
}

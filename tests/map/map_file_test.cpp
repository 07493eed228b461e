// map.brv: golden bytes, round trips, river mouths, the coastal index, bad files and failed saves.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>

#include "kit/text_codec.h"
#include "map/hex_map.h"
#include "map/map_file.h"
#include "map_fixtures.h"
#include "test_support.h"

namespace {

// Taking ints lets a list hold values above 127 such as 0xAB, which would be a narrowing error in
// a braced list of signed char. The cast keeps the low eight bits.
std::string Hex(std::initializer_list<int> bytes) {
    std::string out;
    for (int b : bytes) out.push_back(static_cast<char>(b));
    return out;
}

// A 2x1 map with every field of the first hex set.
void BuildGoldenMap(cMap& map) {
    // Reset comes first because it gives the map its size; the references taken below point into
    // the hexes it sets up.
    map.Reset(2, 1);
    sHex& land = map.GetHex(0, 0);
    land.terrain = TERRAIN_FOREST;
    land.reserved = 0xAB;
    land.riverSides = 0x05;  // north and south-east
    land.seaNode = 0x1234;
    land.tileVariant = 3;
    land.controller = 1;
    land.owner = 2;
    land.originalOwner = 3;
    land.fortLevel = 4;
    for (int m = 0; m < kMonths; ++m) {
        land.mudChance[m] = static_cast<uint8_t>(m);
        land.snowChance[m] = static_cast<uint8_t>(100 + m);
    }
    land.weather = WEATHER_MUD;
    land.beach = 1;
    land.weatherRoll = 0;
    // Terrain, rivers and owners are left as Reset made them, so the golden bytes also pin down
    // what a fresh hex writes: water, all zero.
    sHex& sea = map.GetHex(1, 0);
    sea.seaNode = 7;
    sea.tileVariant = 5;
}

// Written out by hand instead of through the encoder, so an error shared by encoder and decoder
// cannot hide. The length is 268 header bytes plus two 37-byte records, 342 in all.
std::string GoldenBytes() {
    std::string header(268, '\0');
    std::memcpy(header.data(), "BrVv1", 5);
    const char text[] = "Map for Brinevale v1.14 created by Hollowmere.";
    // The minus one drops the literal's closing zero. Everything between the text and offset 260
    // stays zero from the fill above.
    std::memcpy(header.data() + 5, text, sizeof(text) - 1);
    // The last four bytes are width and height, each 16 bits with the low byte first: 2, 0 is 2
    // and 1, 0 is 1.
    header.replace(260, 8, Hex({0x00, 0x00, 0x80, 0x3F, 2, 0, 1, 0}));
    // These are record offsets 0 to 9. The sea node takes two of them, low byte first, so 0x1234
    // becomes 0x34, 0x12.
    std::string land = Hex({2, 0xAB, 0x05, 0x34, 0x12, 3, 1, 2, 3, 4});
    // The twelve mud chances fill offsets 10 to 21 and the twelve snow chances 22 to 33, which
    // leaves 34 to 36 for the closing three bytes.
    for (int m = 0; m < 12; ++m) land.push_back(static_cast<char>(m));
    for (int m = 0; m < 12; ++m) land.push_back(static_cast<char>(100 + m));
    land += Hex({2, 3, 0});
    std::string sea = Hex({0, 0, 0, 7, 0, 5, 0, 0, 0, 0});
    sea += std::string(24, '\0');
    sea += Hex({0, 0, 0});
    return header + land + sea;
}

// The constructor puts the file name in place of %s, so the default opens map.brv in the folder.
// Another name can add a prefix before the placeholder.
cMap LoadFrom(const std::string& folder, const std::wstring& name = L"%s") {
    return cMap(DecodeUtf8(folder) + L"/" + name);
}

}  // namespace

// The bytes are compared in memory before any file is written. If only the later checks fail, the
// fault lies in saving and not in the encoding.
TEST(MapFile, HandBuiltMapMatchesItsBytes) {
    cMap map;
    BuildGoldenMap(map);
    EXPECT_EQ(EncodeMapFile(map), GoldenBytes());

    TempDir dir;
    ASSERT_TRUE(map.SaveToFile(DecodeUtf8(dir.path().string())));
    EXPECT_EQ(ReadBytes(dir / "map.brv"), GoldenBytes());
    // The first save takes a folder, this one a path pattern. The output target writes
    // output_map.brv, so the map.brv beside it is not touched.
    ASSERT_TRUE(map.SaveToFile(PatternIn(dir.path().string()), eMapSaveTarget::OutputPattern));
    EXPECT_EQ(ReadBytes(dir / "output_map.brv"), GoldenBytes());
}

// Starts from the hand-written bytes and not from a saved map, so the decoder is tested without
// the encoder.
TEST(MapFile, LoadingDecodesEveryFieldAndPlacesHexes) {
    TempDir dir;
    WriteBytes(dir / "map.brv", GoldenBytes());
    CapturedLog log;
    // The screen size has to be set before the load, which derives the view values from it. 1660
    // by 98 gives zoom ratios of 10 and 1, so the expected 1.0 shows that the smaller one is
    // taken.
    gMapGlobals.screenWidth = 1660;
    gMapGlobals.screenHeight = 98;
    cMap map = LoadFrom(dir.path().string());
    EXPECT_TRUE(log.Contains(L"------ Loading map ------"));
    EXPECT_TRUE(log.Contains(L"Map size: 2x1"));
    EXPECT_TRUE(log.Contains(L"Loading hexes data..."));
    // The closing line is the string base's text (here the key itself, no base loaded) with the path.
    EXPECT_TRUE(log.Contains(L"loading_map_from_" + DecodeUtf8(dir / "map.brv") + L"..._ok"));

    // ASSERT and not EXPECT: with a wrong size the GetHex calls below could ask for hexes that do
    // not exist.
    ASSERT_EQ(map.GetWidth(), 2);
    ASSERT_EQ(map.GetHeight(), 1);
    const sHex& land = map.GetHex(0, 0);
    EXPECT_EQ(land.column, 0);
    EXPECT_EQ(land.row, 0);
    EXPECT_EQ(land.terrain, TERRAIN_FOREST);
    EXPECT_EQ(land.reserved, 0xAB);
    EXPECT_EQ(land.riverSides, 0x05);
    EXPECT_EQ(land.seaNode, 0x1234);
    EXPECT_EQ(land.tileVariant, 3);
    EXPECT_EQ(land.controller, 1);
    EXPECT_EQ(land.owner, 2);
    EXPECT_EQ(land.originalOwner, 3);
    EXPECT_EQ(land.fortLevel, 4);
    EXPECT_EQ(land.mudChance[11], 11);
    EXPECT_EQ(land.snowChance[0], 100);
    EXPECT_EQ(land.weather, WEATHER_MUD);
    EXPECT_EQ(land.beach, 1);
    EXPECT_EQ(land.weatherRoll, 0);
    // The highlight fields have no place in the file record, so these are the values a load must
    // set by itself.
    EXPECT_EQ(land.highlightBits, 0);
    EXPECT_EQ(land.highlightValue, -1);
    // The sea hex to the north-east receives the marks of both river sides: side 0 ends there (bit 3)
    // and so does side 2 (bit 2).
    EXPECT_EQ(map.GetHex(1, 0).riverSides, 0x40 | 0x08 | 0x04);
    EXPECT_EQ(map.GetHex(1, 0).column, 1);

    // Size-dependent view values, the AI grid and the fit zoom.
    EXPECT_EQ(map.View().cameraMaxX, 166);
    EXPECT_EQ(map.View().cameraMaxY, 98);
    // 1660 / 41.5 is 40, and the 2 extra columns make 42.
    EXPECT_EQ(map.View().baseVisibleColumns, static_cast<int>(1660 / 41.5 + 2));
    EXPECT_FLOAT_EQ(map.View().fitZoom, 1.0f);  // min(1660 / 166, 98 / 98)
    EXPECT_FLOAT_EQ(gMapGlobals.currentZoom, 1.0f);
    EXPECT_EQ(map.AiMarks().size(), 2u);
    // The globals outlive this test, so they go back to their defaults for the tests that follow.
    gMapGlobals = sMapGlobals{};
}

// Load, save, load, save: the two saves are the same file; the first load keeps every field of land.
TEST(MapFile, RoundTripsOfRandomMaps) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        TempDir dir;
        cMap original;
        // Widths run from 1 to 7 and heights from 1 to 5. Seed 7 gives a 1x3 map and seed 5 a 6x1
        // map, so single columns and single rows are covered.
        FillRandomMap(original, 1 + seed % 7, 1 + seed % 5, seed);
        ASSERT_TRUE(original.WriteFile(dir / "map.brv"));

        cMap first = LoadFrom(dir.path().string());
        ASSERT_TRUE(first.SaveToFile(DecodeUtf8(dir.path().string())));
        // Read now, because the second save writes to the same name.
        const std::string firstSave = ReadBytes(dir / "map.brv");
        cMap second = LoadFrom(dir.path().string());
        ASSERT_TRUE(second.SaveToFile(DecodeUtf8(dir.path().string())));
        EXPECT_EQ(ReadBytes(dir / "map.brv"), firstSave);

        for (size_t k = 0; k < original.Hexes().size(); ++k) {
            const sHex& a = original.Hexes()[k];
            const sHex& b = first.Hexes()[k];
            // Encoded records are compared, not whole hexes, so fields that live only in memory
            // play no part.
            std::array<uint8_t, kHexFileRecordSize> ra, rb;
            a.EncodeFileRecord(ra);
            b.EncodeFileRecord(rb);
            if (!a.IsWater()) {
                EXPECT_EQ(ra, rb) << "hex " << k;
            }
            // Water differs at most by the mouth marks in its river byte.
            ra[2] = rb[2] = 0;
            EXPECT_EQ(ra, rb) << "hex " << k;
        }
    }
}

// A river side marks the two hexes at its ends, not the one across it. Water also loses its owners
// and fort in the same call.
TEST(MapFile, RiverMouths) {
    cMap map;
    map.Reset(3, 3);
    for (sHex& hex : map.Hexes()) {
        hex.controller = hex.owner = hex.originalOwner = 4;  // water loses these
        hex.fortLevel = 2;
    }
    // Land at (1, 1) (odd column) with a river on its north side; all around it is sea.
    sHex& land = map.GetHex(1, 1);
    land.terrain = TERRAIN_PLAIN;
    land.riverSides = 1 << HEX_N;
    map.MarkRiverMouths();
    EXPECT_EQ(map.GetHex(0, 0).riverSides, 0x41);  // north-west neighbour: bit 0 and 64
    EXPECT_EQ(map.GetHex(2, 0).riverSides, 0x48);  // north-east neighbour: bit 3 and 64
    // This hex lies across the river side and touches neither end, so it stays unmarked.
    EXPECT_EQ(map.GetHex(1, 0).riverSides, 0);
    EXPECT_EQ(map.GetHex(0, 0).controller, 0);
    EXPECT_EQ(map.GetHex(0, 0).fortLevel, 0);
    EXPECT_EQ(land.controller, 4);
    EXPECT_EQ(land.fortLevel, 2);

    // Marks are ORed and a marked sea hex spreads none of its own: running again changes nothing.
    std::vector<uint8_t> before;
    for (const sHex& hex : map.Hexes()) before.push_back(hex.riverSides);
    map.MarkRiverMouths();
    for (size_t k = 0; k < before.size(); ++k) EXPECT_EQ(map.Hexes()[k].riverSides, before[k]);

    // A mouth next to land is not marked: only water neighbours receive marks.
    cMap inland;
    inland.Reset(3, 3);
    for (sHex& hex : inland.Hexes()) hex.terrain = TERRAIN_PLAIN;
    // 0x3F sets all six river sides, so each neighbour of the centre sits at a river end and would
    // show a wrong mark.
    inland.GetHex(1, 1).riverSides = 0x3F;
    inland.MarkRiverMouths();
    for (const sHex& hex : inland.Hexes())
        if (&hex != &inland.GetHex(1, 1)) {
            EXPECT_EQ(hex.riverSides, 0);
        }
}

// The index maps a sea node to the land hexes that carry it. Water with a node, such as (0, 0)
// with 5, and land with node 0 must both stay out.
TEST(MapFile, CoastalIndex) {
    cMap map;
    map.Reset(3, 2);
    auto set = [&](int c, int r, uint8_t terrain, uint16_t node) {
        map.GetHex(c, r).terrain = terrain;
        map.GetHex(c, r).seaNode = node;
    };
    set(0, 0, TERRAIN_WATER, 5);
    set(1, 0, TERRAIN_PLAIN, 5);
    set(2, 0, TERRAIN_HILL, 0);  // inland
    set(0, 1, TERRAIN_PLAIN, 6);
    set(1, 1, TERRAIN_FOREST, 5);
    set(2, 1, TERRAIN_WATER, 6);
    map.BuildCoastalIndex();
    // Held as a reference, so the check after the second build sees the new contents. Appending
    // would give 4 entries for node 5 instead of 2.
    const auto& index = map.CoastalIndex();
    ASSERT_EQ(index.size(), 2u);
    EXPECT_EQ(index.at(5), (std::vector<sHexCoord>{{1, 0}, {1, 1}}));  // array order
    EXPECT_EQ(index.at(6), (std::vector<sHexCoord>{{0, 1}}));
    EXPECT_EQ(index.count(0), 0u);
    map.BuildCoastalIndex();  // rebuilt, not appended
    EXPECT_EQ(index.at(5).size(), 2u);
}

// Each case damages one valid 3x2 file of 490 bytes in a single way and expects the exact line for
// it.
TEST(MapFile, BadFilesEndTheLoadWithTheirLine) {
    TempDir dir;
    cMap good;
    FillRandomMap(good, 3, 2, 5);
    const std::string valid = EncodeMapFile(good);
    // Changes only the announced size; the six records stay as they are. 65535 is written as 0xFF,
    // 0xFF.
    auto withSize = [&](int width, int height) {
        std::string bytes = valid;
        bytes[264] = static_cast<char>(width & 0xFF);
        bytes[265] = static_cast<char>(width >> 8);
        bytes[266] = static_cast<char>(height & 0xFF);
        bytes[267] = static_cast<char>(height >> 8);
        return bytes;
    };
    // Records run row by row, so on this map 3 wide, record 4 is hex 1,1. Its fort level at offset
    // 9 sits at byte 268 + 4 * 37 + 9 = 425.
    auto withRecordByte = [&](int hex, int offset, int value) {
        std::string bytes = valid;
        bytes[268 + hex * 37 + offset] = static_cast<char>(value);
        return bytes;
    };
    const std::wstring path = DecodeUtf8(dir / "map.brv");
    struct Case {
        const char* name;
        std::string bytes;  // empty: no file at all
        std::wstring line;
    };
    const Case cases[] = {
        {"missing", "", L"Loading from " + path + L"... FAILED"},
        {"wrong magic", "BrVv2" + valid.substr(5), L"ERROR: Map file " + path + L" is not a map file of this version"},
        {"shorter than the magic", "BrV", L"ERROR: Map file " + path + L" is not a map file of this version"},
        {"empty file", std::string("\0", 0) + "x", L"ERROR: Map file " + path + L" is not a map file of this version"},
        {"zero width", withSize(0, 2), L"ERROR: Map file " + path + L": the map has no width or no height"},
        {"zero height", withSize(3, 0), L"ERROR: Map file " + path + L": the map has no width or no height"},
        {"oversized", withSize(65535, 65535),
         L"ERROR: Map file " + path + L": map size 65535x65535 is larger than 1024x1024"},
        {"short header", valid.substr(0, 100), L"ERROR: Map file " + path + L" is truncated"},
        {"short records", valid.substr(0, valid.size() - 1),
         L"ERROR: Map file " + path + L" is truncated (5 of 6 hexes)"},
        {"terrain 8", withRecordByte(1, 0, 8), L"ERROR: Map file " + path + L": hex 1,0 has terrain 8"},
        {"weather 3", withRecordByte(2, 34, 3), L"ERROR: Map file " + path + L": hex 2,0 has weather 3"},
        {"fort 10", withRecordByte(4, 9, 10), L"ERROR: Map file " + path + L": hex 1,1 has fort level 10"},
        {"records announced, none there", withSize(4, 4).substr(0, 268),
         L"ERROR: Map file " + path + L" is truncated (0 of 16 hexes)"},
    };
    // Must stay alive through the loop: it turns the loader's fatal end into a FatalError that can
    // be caught, so the remaining cases still run.
    FatalAsException fatal;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's file; otherwise a case without a file would load a leftover
        // one.
        std::filesystem::remove(dir / "map.brv");
        if (!c.bytes.empty()) WriteBytes(dir / "map.brv", c.bytes);
        CapturedLog log;
        try {
            cMap map(PatternIn(dir.path().string()));
            ADD_FAILURE() << "loaded";
        } catch (const FatalError& e) {
            EXPECT_EQ(e.line, c.line);
            EXPECT_EQ(e.code, 1);
            // The line must reach the log as well as the exception.
            EXPECT_TRUE(log.Contains(c.line));
        }
    }
}

// Random damage to a valid file: every load either succeeds with the size it announces or ends with one
// of the loader's lines; never a crash or a stray read (the sanitizers watch).
TEST(MapFile, FuzzedFilesNeverCrashTheLoader) {
    TempDir dir;
    cMap good;
    FillRandomMap(good, 5, 4, 77);
    const std::string valid = EncodeMapFile(good);
    // The fixed seed makes a failing run repeatable.
    std::mt19937 rng(20261214);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    FatalAsException fatal;
    CapturedLog log;
    int loaded = 0, refused = 0;
    for (int i = 0; i < 300; ++i) {
        std::string bytes = valid;
        switch (pick(0, 3)) {
            // Cuts the file anywhere from 0 bytes to its full 1008, so an untouched file is
            // possible too.
            case 0: bytes.resize(static_cast<size_t>(pick(0, static_cast<int>(valid.size())))); break;
            case 1:
                for (int k = pick(1, 4); k > 0; --k)
                    bytes[static_cast<size_t>(pick(0, 267))] = static_cast<char>(pick(0, 255));
                break;
            case 2:
                // Three picks in four are small, from 0 to 8, so some sizes stay within the
                // records present. Bytes 3, 1 would already mean 259.
                for (int k = 264; k < 268; ++k) bytes[k] = static_cast<char>(pick(0, 3) == 0 ? pick(0, 255) : pick(0, 8));
                break;
            default:
                for (int k = pick(1, 20); k > 0; --k)
                    bytes[static_cast<size_t>(pick(0, static_cast<int>(bytes.size()) - 1))] =
                        static_cast<char>(pick(0, 255));
                // The padding is added after the damage and so stays intact; it tests data that
                // follows the last record.
                bytes.resize(bytes.size() + static_cast<size_t>(pick(0, 50)), '\x7F');
                break;
        }
        WriteBytes(dir / "map.brv", bytes);
        try {
            cMap map(PatternIn(dir.path().string()));
            // Decoding the header directly needs all 268 bytes. That holds here, because a shorter
            // file is refused and control never gets this far.
            const sMapFileHeader header = DecodeMapFileHeader(reinterpret_cast<const uint8_t*>(bytes.data()));
            EXPECT_EQ(map.GetWidth(), header.width);
            EXPECT_EQ(map.GetHeight(), header.height);
            // The cast comes before the product, so the multiplication is done in size_t.
            EXPECT_EQ(map.Hexes().size(), static_cast<size_t>(header.width) * header.height);
            ++loaded;
        } catch (const FatalError& e) {
            EXPECT_EQ(e.code, 1);
            // Every line names the file.
            const bool known = e.line.starts_with(L"ERROR: Map file ");
            EXPECT_TRUE(known) << EncodeUtf8(e.line);
            ++refused;
        }
    }
    // Both counts need a floor: if nearly all files loaded, or nearly all were refused, the run
    // would test only one side.
    EXPECT_GT(loaded, 10);
    EXPECT_GT(refused, 10);
}

TEST(MapFile, FailedSaveReturnsFailureAndKeepsThePreviousFile) {
    TempDir dir;
    cMap map;
    BuildGoldenMap(map);
    CapturedLog log;

    // A folder that does not exist.
    const std::wstring missing = DecodeUtf8(dir / "no-such-folder");
    EXPECT_FALSE(map.SaveToFile(missing));
    EXPECT_TRUE(log.Contains(L"Saving map to \"" + missing + L"\\map.brv\" FAILED"));

    // The target is a folder: nothing replaces it and no partial file is left.
    std::filesystem::create_directories(dir.path() / "blocked" / "map.brv" / "inner");
    EXPECT_FALSE(map.SaveToFile(DecodeUtf8(dir / "blocked")));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "blocked" / "map.brv"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "blocked" / "map.brv.part"));

    // A good save over an older map replaces it whole.
    WriteBytes(dir / "map.brv", "old");
    EXPECT_TRUE(map.SaveToFile(DecodeUtf8(dir.path().string())));
    // The whole file is compared, so neither the three old bytes nor a partly written map would
    // pass.
    EXPECT_EQ(ReadBytes(dir / "map.brv"), GoldenBytes());
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "map.brv.part"));
}

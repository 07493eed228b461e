// The map file map.brv: its header and hex-record layout (the loader and writer are cMap members).
#pragma once

#include <cstdint>
#include <string>

#include "map/hex_map.h"

constexpr char kMapFileMagic[] = "BrVv1";  // five bytes, no terminator in the file
constexpr int kMapFileMagicSize = 5;
constexpr int kMapFileTextSize = 255;
constexpr int kMapFileHeaderSize = 268;

// Larger maps are refused at load: per-hex memory and drawing stay bounded.
constexpr int kMaxMapSide = 1024;

// The header of a map file as read from its first 268 bytes.
struct sMapFileHeader {
    char magic[kMapFileMagicSize] = {};
    float scale = 1.0f;  // written as 1.0, never checked
    uint16_t width = 0;
    uint16_t height = 0;
};

// Header bytes for a map of this size (magic, the "Map for ..." text, 1.0, width, height).
std::string EncodeMapFileHeader(int width, int height);
sMapFileHeader DecodeMapFileHeader(const uint8_t* bytes);
// The whole file image of a map.
std::string EncodeMapFile(const cMap& map);

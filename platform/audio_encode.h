// Writes our own music files: mono samples encoded through libavcodec into an Ogg Vorbis file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Mono signed 16-bit samples at `rate`, written as stereo Ogg Vorbis. False with a reason when it fails.
bool EncodeOggVorbis(const std::string& path, const std::vector<int16_t>& samples, int rate,
                     std::string* why = nullptr);

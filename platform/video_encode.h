// Writes our own movies: RGB frames and mono sound encoded through libavcodec into an AVI file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct sMovieDescription {
    int width = 320;
    int height = 240;
    int framesPerSecond = 25;
    int frameCount = 75;
    // Mono signed 16-bit samples at soundRate; empty for a silent movie.
    std::vector<int16_t> sound;
    int soundRate = 22050;
};

// Fills one frame: RGB24, `pitch` bytes per row.
using MovieFrameDrawer = std::function<void(int frame, uint8_t* rgb, int pitch)>;

// MPEG-4 video and PCM sound in an AVI container. False with a reason when anything fails.
bool EncodeAviMovie(const std::string& path, const sMovieDescription& movie, const MovieFrameDrawer& draw,
                    std::string* why = nullptr);

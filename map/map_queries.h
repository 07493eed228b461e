// The computer opponent's map searches (members of cMap) and the seen-set they share.
#pragma once

#include <cstdint>
#include <vector>

class cMap;

// Which hexes a search around a start hex has already queued, kept for the box that the search can reach
// (the radius plus one ring, cut to the map).
class cSearchMarks {
public:
    cSearchMarks(const cMap& map, int column, int row, int radius);
    // Marks the hex; false when it was marked already.
    bool Mark(int column, int row);

private:
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> seen_;
};

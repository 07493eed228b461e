// Marked hexes: marker bits and the list of marked hexes, sea-zone marking, the AI byte grid, the frontline lattice.
#include "map/marked_hexes.h"

#include <algorithm>

#include "kit/console.h"
#include "map/hex_map.h"
#include "map/sea_graph.h"

#include "kit/poison.h"

void sHex::SetHighlight(cMap& map, int32_t bits, int32_t value) {
    // The dimmed bit is set map-wide without the list, so a hex carrying only that bit may or may not be
    // listed: look before adding, or its new bits would escape ClearHighlights.
    if (highlightBits == 0) {
        map.AddHighlighted(*this);
    } else if ((highlightBits & ~kDimmedHexBit) == 0) {
        auto& list = map.HighlightedHexes();
        if (std::find(list.begin(), list.end(), this) == list.end()) map.AddHighlighted(*this);
    }
    highlightBits |= bits;
    highlightValue = value;
}

void sHex::ClearHighlight(cMap& map, int32_t bits, bool removeFromList) {
    if (removeFromList) map.RemoveHighlighted(*this);
    highlightBits &= ~bits;
    highlightValue = -1;
}

void cMap::AddHighlighted(sHex& hex) { highlighted_.push_back(&hex); }

void cMap::RemoveHighlighted(sHex& hex) {
    auto it = std::find(highlighted_.begin(), highlighted_.end(), &hex);
    if (it != highlighted_.end()) highlighted_.erase(it);
}

void cMap::ClearHighlights(int32_t bits, bool clearDimmed) {
    for (sHex* hex : highlighted_)
        if (hex->highlightBits & bits) hex->ClearHighlight(*this, bits, false);
    // The dimmed bit goes before the list is pruned, so that a listed hex left with no bit leaves it.
    if (clearDimmed)
        for (sHex& hex : hexes_) hex.highlightBits &= ~kDimmedHexBit;
    std::erase_if(highlighted_, [](const sHex* hex) { return hex->highlightBits == 0; });
}

void cMap::HighlightSeaZone(const cSeaGraph& graph, int countryId, int seaNode, int32_t bits, bool linked) {
    for (sHex& hex : hexes_) {
        if (!hex.IsWater()) continue;
        if (hex.seaNode == seaNode) hex.SetHighlight(*this, bits, -1);
        if (linked && hex.seaNode != 0 && graph.HasPassableLink(hex.seaNode, seaNode, countryId, *this))
            hex.SetHighlight(*this, kLinkedSeaZoneBit, -1);
    }
}

// The grid is the computer opponent's scratch; a mark off the map is dropped and reads as 0.
void cMap::SetAiMark(int column, int row, uint8_t mark) {
    if (!IsInside(column, row) || aiMarks_.size() != hexes_.size()) return;
    aiMarks_[static_cast<size_t>(column) + static_cast<size_t>(row) * static_cast<size_t>(width_)] = mark;
}

uint8_t cMap::GetAiMark(int column, int row) const {
    if (!IsInside(column, row) || aiMarks_.size() != hexes_.size()) return 0;
    return aiMarks_[static_cast<size_t>(column) + static_cast<size_t>(row) * static_cast<size_t>(width_)];
}

void cMap::ClearAiMarks() { aiMarks_.assign(hexes_.size(), 0); }

const std::vector<sHexCoord>& cMap::GetFrontlineNodes(int spacing) {
    if (spacing < 3) {
        Log(L"Blad! Pozadana odleglosc wezlow frontowych musi byc wieksza od 2");
        return frontlineNodes_;
    }
    if (spacing != frontlineSpacing_) {
        BuildFrontlineLattice(spacing);
        frontlineSpacing_ = spacing;
    }
    return frontlineNodes_;
}

sHexCoord cMap::FrontlineNeighbour(int column, int row, int direction) const {
    const int n = frontlineSpacing_;
    if (n < 3) {
        Log(L"ERROR: Error, nieustawiona odlegloscWezlowFrontowych");
        return {-1, -1};
    }
    if (!IsHexDirection(direction)) {
        Log(L"ERROR: Error, dopuszczalne wartosci parametru kierunek od 0 do 5");
        return {-1, -1};
    }
    // Every other lattice column starts half a spacing lower, so a node's east and west neighbours lie
    // up and down by the offset of its own column.
    const int half = (n + 1) / 2;
    const int k = column >= 0 ? column / n : -((-column + n - 1) / n);
    const bool lowered = k % 2 != 0;
    const int up = lowered ? half : n - half;     // rise to the neighbouring column's node above
    const int down = lowered ? n - half : half;   // drop to the one below
    switch (direction) {
        case HEX_N: return {column, row - n};
        case HEX_NE: return {column + n, row - up};
        case HEX_SE: return {column + n, row + down};
        case HEX_S: return {column, row + n};
        case HEX_SW: return {column - n, row + down};
        default: return {column - n, row - up};  // HEX_NW
    }
}

void cMap::BuildFrontlineLattice(int spacing) {
    ClearAiMarks();
    // A lattice of another spacing replaces the old one instead of adding to it.
    frontlineNodes_.clear();
    int k = 0;
    for (int column = 0; column < width_; column += spacing, ++k) {
        for (int row = k % 2 == 0 ? 0 : (spacing + 1) / 2; row < height_; row += spacing) {
            const sHex& hex = GetHex(column, row);
            if (!hex.IsWater() && hex.controller != 0) frontlineNodes_.push_back({column, row});
        }
    }
}

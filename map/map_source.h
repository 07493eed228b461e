// The readable map source from which our maps are authored, and its translation into a map object.
//
// A source is plain text. '#' starts a comment line; blank lines are ignored. Directives:
//   size <width> <height>      mandatory, first
//   countries <n>              optional: the highest country ID the grids may use (default 255)
//   seed <n>                   optional: seeds the terrain picture variants (default 1)
// Sections start with their name alone on a line. A grid section is followed by exactly <height> rows of
// <width> cells: either one character per cell with no spaces, or cells separated by blanks.
//   terrain     mandatory: ~ water, . plain, f forest, r rough, s swamp, h hill, m mountain, d desert
//   controller  mandatory on land: country IDs ('.' none; 0-9, A-Z for 10-35, a-z for 36-61, or numbers)
//   owner       optional, defaults to the controller
//   original    optional, defaults to the owner
//   seazone     sea node of each hex: every water hex needs one; on land '.' means the zone of the first
//               water neighbour (north, south, north-east, south-east, south-west, north-west), if any
//   beach       optional: 'b' where troops can land from the sea ('.' elsewhere); land only
//   fort        optional: fortification 0-9 ('.' for 0)
//   weather     optional: g good, s snow, m mud ('.' good); capitals keep the state (no monthly roll)
// The list section "rivers" holds lines "<column> <row> <side> [<side>...]" with sides N NE SE S SW NW;
// each names an edge of that hex, which gets the river on both its land sides.
#pragma once

#include <string>
#include <string_view>

class cMap;

struct sMapSourceError {
    int line = 0;  // 1-based line of the source; 0 for the source as a whole
    std::wstring message;
};

// Builds the map the source describes into `map`; false with the first error.
bool BuildMapFromSource(std::string_view source, cMap& map, sMapSourceError& error);

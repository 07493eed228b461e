// Reading the event files: libxml2 checks each file and hands its elements, attributes and texts to a small
// tree of our own (events/event_xml.cpp); the readers below walk that tree into the event records. Nothing
// outside events/ sees libxml2.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "events/event_records.h"

// Elements may nest at most this deep; a deeper file is refused at the element that goes too deep.
constexpr int kEventMaxNesting = 100;

// The largest event file (and index) the game reads: far above any scenario's, far below what would hold
// the load up. A larger file is refused before it is read.
constexpr long long kEventFileMaxBytes = 16LL * 1024 * 1024;

// The latest year a date of an event may name: the latest a save holds.
constexpr int kEventLargestYear = 9999;

// A fault of an event file: the element's line (0 for the whole file), the log line that ends the load and,
// for a file that does not parse, what is wrong at that line.
struct sEventFileError {
    int line = 0;
    std::wstring message;
    std::wstring detail;
};

// "<path>, line <n>" (the path alone for line 0): how every fault of an event file names its place.
std::wstring EventFilePlace(std::string_view listedPath, int line);

// An integer attribute: leading white space, a sign and digits, what follows ignored ("12abc" is 12); a value
// outside the int range counts as not given.
std::optional<int> ParseEventInt(std::string_view text);
// A real attribute in the C locale; a value that does not parse, or that is not finite, counts as not given.
std::optional<double> ParseEventReal(std::string_view text);

// One element of an event file as libxml2 read it.
struct sEventElement {
    std::string name;  // as written, a prefix and its colon included
    int line = 0;      // the line of its start tag's '<'
    std::vector<std::pair<std::string, std::string>> attributes;  // in file order, values as XML reads them
    // Its whole text, UTF-8: character data (entities and character references expanded) and CDATA sections
    // in order, comments and processing instructions left out. White space outside CDATA (blanks, tabs,
    // line ends) is condensed to single blanks, none at either end; a CDATA section keeps its own.
    std::string text;
    std::vector<sEventElement> children;  // its child elements in order

    // The attribute's value, or null when the element has none of that name.
    const std::string* Attribute(std::string_view attribute) const;
};

// A parsed event file: its path as the index listed it, and its root element (none for a file of only a
// declaration and comments).
struct sEventDocument {
    std::string path;
    std::optional<sEventElement> root;
};
using EventDocumentPtr = std::unique_ptr<sEventDocument>;

// Parses a file's bytes (UTF-8, declared so or not) into a document of the listed path; on a fault fills
// `error` and returns null. Faults are found in the order of the file, each at its own line: the first
// fault libxml2 finds in a file that is not well-formed XML, a NUL byte, a declared encoding other than
// UTF-8, a file that begins in another encoding, an element nested deeper than kEventMaxNesting, an element
// that holds both text and elements, and a document type declaration that declares entities (they could
// reach outside the file) or attribute lists (their defaults would give attributes values the file does not
// write). Nothing is loaded from the network, no external document type, no entity.
EventDocumentPtr ParseEventDocument(const std::string& listedPath, const std::string& bytes, sEventFileError& error);
// The document's path as listed.
std::string EventDocumentPath(const sEventDocument& document);

// Reads a listed event file (or the index) whole through the game's opener: a regular file in the game of at
// most kEventFileMaxBytes. Anything else (a link out of the game, a folder, a FIFO that would wait for a writer
// for ever, a device, a larger file) is not read; false with `why` saying what it is.
bool ReadEventFileBytes(const std::string& path, std::string& bytes, std::wstring& why);

// A text of an event file for the player: the string base's text when the narrow text is one of its keys
// (trimmed at both ends, the base left unchanged), else the text decoded from UTF-8.
std::wstring LocaliseEventText(std::string_view narrow);

// The condition parser: the expressions of an `and`/`or` element first, then its nested groups; appends
// to `group`.
void ParseConditionGroup(const sEventElement& element, sConditionGroup& group);
// One `expression` element (only its element children are read).
sEventExpression ReadEventExpression(const sEventElement& element);
// One `effect` element.
sEventEffect ReadEventEffect(const sEventElement& element);

// Reads every `event` child of the document's root in order and hands each to `take`. With `countryCount`
// of 0 or more, a countryID outside 1..countryCount is a fault. Every fault throws sEventFileError with
// the failing element's line. `logLoading` writes "Loading event id=%i at line %i" for each.
void ReadDocumentEvents(const sEventDocument& document, int countryCount, bool logLoading,
                        const std::function<void(sEvent&&)>& take);

// What every reader of a scenario's events refuses of them, the game, `brv events` and the scenario tool
// alike: an ID given to two events (they would share one fired flag, and the second would never fire),
// a date that is no day of the calendar (month 13, 30 February: the event would never come) and a year
// outside 1..kEventLargestYear. Events are handed in in load order with the file they come from.
class cEventSetCheck {
public:
    // The faults of the event, each a sentence without its place; empty when it passes. Its ID is kept
    // for the events after it.
    std::vector<std::wstring> Check(std::string_view listedPath, const sEvent& event);

private:
    std::map<int, std::wstring> places_;  // the place of the first event of each ID
};

// Every `expression` / `effect` element below the element (of a document: the root too), at any depth, in
// document order; each is logged as "<expression> found at row %i" / "<effect> found at row %i".
void CollectEventExpressions(const sEventElement& element, std::vector<sEventExpression>& out);
void CollectEventEffects(const sEventElement& element, std::vector<sEventEffect>& out);
void CollectEventExpressions(const sEventDocument& document, std::vector<sEventExpression>& out);
void CollectEventEffects(const sEventDocument& document, std::vector<sEventEffect>& out);

// A condition written as XML text whose root is an `and` or `or` element (tests, benchmarks, tools);
// false when the text does not parse or nests too deep.
bool ParseConditionText(const std::string& xml, sConditionGroup& group);

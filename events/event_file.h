// Reading the event files: the XML elements of an event file into the event records. TinyXML builds the
// tree and libxml2 checks that the file is well-formed; both stay inside events/, callers see documents
// only as an opaque type.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "events/event_records.h"

class TiXmlDocument;
class TiXmlElement;
class TiXmlNode;

// Elements may nest at most this deep; deeper files are refused before any recursive walk.
constexpr int kEventMaxNesting = 100;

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

// An integer attribute as TinyXML's integer query reads it (leading white space, a sign, digits; what
// follows is ignored), but a value outside the int range counts as not given.
std::optional<int> ParseEventInt(std::string_view text);
// A real attribute in the C locale; a value that does not parse, or that is not finite, counts as not given.
std::optional<double> ParseEventReal(std::string_view text);

// The line at which the file's elements nest deeper than `limit`, or 0 when they never do. Comments,
// CDATA, declarations and processing instructions are skipped as the parser skips them.
int FindDeepNesting(std::string_view bytes, int limit = kEventMaxNesting);

struct sDeleteEventDocument {
    void operator()(TiXmlDocument* document) const;
};
using EventDocumentPtr = std::unique_ptr<TiXmlDocument, sDeleteEventDocument>;

// The line of the first text or element outside the file's one root element (where the parser would stop
// without a word), or 0 when there is none; `what` says which.
int FindStrayContent(std::string_view bytes, std::wstring& what);

// Parses a file's bytes into a document whose value is `listedPath`; on a fault fills `error` (the line of
// a too deep element, of stray content, of an encoding other than UTF-8 or of the first fault that makes
// the file not well-formed XML, and what is wrong there) and returns null.
// A document type declaration is skipped, its internal subset too; one that declares entities is refused,
// since the parser cannot expand them.
EventDocumentPtr ParseEventDocument(const std::string& listedPath, const std::string& bytes, sEventFileError& error);
// The document's value (the path as listed).
std::string EventDocumentPath(const TiXmlDocument& document);

// A text of an event file for the player: the string base's text when the narrow text is one of its keys
// (trimmed at both ends, the base left unchanged), else the text decoded from UTF-8.
std::wstring LocaliseEventText(std::string_view narrow);

// The condition parser: the expressions of an `and`/`or` element first, then its nested groups; appends
// to `group`.
void ParseConditionGroup(const TiXmlElement& element, sConditionGroup& group);
// One `expression` element (only its element children are read).
sEventExpression ReadEventExpression(const TiXmlElement& element);
// One `effect` element.
sEventEffect ReadEventEffect(const TiXmlElement& element);

// Reads every `event` child of the document's root in order and hands each to `take`. With `countryCount`
// of 0 or more, a countryID outside 1..countryCount is a fault. Every fault throws sEventFileError with
// the failing element's line. `logLoading` writes "Loading event id=%i at line %i" for each.
void ReadDocumentEvents(const TiXmlDocument& document, int countryCount, bool logLoading,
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

// Every `expression` / `effect` element below the node, at any depth, in document order; each is logged
// as "<expression> found at row %i" / "<effect> found at row %i".
void CollectEventExpressions(const TiXmlNode& node, std::vector<sEventExpression>& out);
void CollectEventEffects(const TiXmlNode& node, std::vector<sEventEffect>& out);
void CollectEventExpressions(const TiXmlDocument& document, std::vector<sEventExpression>& out);
void CollectEventEffects(const TiXmlDocument& document, std::vector<sEventEffect>& out);

// A condition written as XML text whose root is an `and` or `or` element (tests, benchmarks, tools);
// false when the text does not parse or nests too deep.
bool ParseConditionText(const std::string& xml, sConditionGroup& group);

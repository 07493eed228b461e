// Reading the event files: attributes, the condition parser and the event elements of the parsed tree.
#include "events/event_file.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "files/game_date.h"
#include "framework/string_base.h"
#include "kit/console.h"
#include "kit/format.h"
#include "kit/text_codec.h"

#include "kit/poison.h"

// Turns the element tree of a parsed event file into event records: attribute strings become
// integers or reals, texts go through the string base, and nested elements become options,
// effects, expressions and condition groups. ReadDocumentEvents drives this, filling one sEvent at
// a time and moving it to the callback before it starts the next, so events already handed over
// stay with the caller if a later one throws. Missing optional values become defaults, while a
// missing required integer throws sEventFileError. The Collect functions walk the same tree
// without regard to events, using the same readers. cEventSetCheck keeps the places of the IDs
// seen so far.
std::optional<int> ParseEventInt(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    // The index moves past either sign, but only '-' sets the flag. A second sign then fails the
    // digit test, so "+-5" gives no value.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return std::nullopt;
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // The limit tested after each digit is one above the largest int, so that the digits of
        // -2147483648 get through. A value that passed is at most 2147483648, so the next step of
        // ten times plus a digit cannot overflow a long long.
        value = value * 10 + (text[i] - '0');
        // Past the int range the value is not given; no need to read further digits.
        if (value > 2147483648LL) return std::nullopt;
    }
    if (negative) value = -value;
    // 2147483648 without a minus passes the loop and is turned away here; with the minus it is
    // exactly the smallest int and is kept.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(value);
}

std::optional<double> ParseEventReal(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    // std::from_chars skips no white space and takes no leading plus, so both are stepped over by
    // hand before it.
    if (i < text.size() && text[i] == '+') ++i;
    double value = 0.0;
    // A value too large for a double comes back as an error. Characters after the number are
    // ignored, so "0.5x" reads as 0.5.
    auto [end, error] = std::from_chars(text.data() + i, text.data() + text.size(), value, std::chars_format::general);
    if (error != std::errc() || end == text.data() + i) return std::nullopt;
    // std::from_chars also accepts "inf" and "nan", which pass the error test above and are
    // stopped here.
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

std::wstring EventFilePlace(std::string_view listedPath, int line) {
    const std::wstring path = DecodeCp1252(listedPath);
    return line > 0 ? Format(L"%s, line %i", path, line) : path;
}

std::wstring LocaliseEventText(std::string_view narrow) {
    if (const wchar_t* text = gStringBase.Find(narrow)) {
        std::wstring_view view(text);
        auto space = [](wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\v' || c == L'\f'; };
        while (!view.empty() && space(view.front())) view.remove_prefix(1);
        while (!view.empty() && space(view.back())) view.remove_suffix(1);
        return std::wstring(view);
    }
    // Text that is no key is returned untrimmed, so blanks at its ends stay.
    return DecodeUtf8(narrow);
}

namespace {

using Element = sEventElement;

std::optional<int> IntAttribute(const Element& element, const char* name) {
    const std::string* text = element.Attribute(name);
    return text ? ParseEventInt(*text) : std::nullopt;
}

// A missing attribute and an unreadable one both end as kEventUnsetReal; callers cannot tell them
// apart.
double RealAttribute(const Element& element, const char* name) {
    const std::string* text = element.Attribute(name);
    if (!text) return kEventUnsetReal;
    return ParseEventReal(*text).value_or(kEventUnsetReal);
}

// Method names and operator values are read through here too, so they are also looked up in the
// string base: a key equal to one of them would replace it.
std::wstring TextAttribute(const Element& element, const char* name) {
    const std::string* text = element.Attribute(name);
    return text ? LocaliseEventText(*text) : std::wstring();
}

std::wstring ElementText(const Element& element) { return LocaliseEventText(element.text); }

bool Named(const Element& element, std::string_view name) { return element.name == name; }

void ReadParams(const Element& element, sEventParams& params) {
    // The array takes its size from kEventParamCount. Raising the count without adding names would
    // leave null pointers at the end, which must not reach the attribute lookup.
    static const char* const kNames[kEventParamCount] = {"param0", "param1", "param2", "param3", "param4",
                                                         "param5", "param6", "param7", "param8", "param9"};
    for (int k = 0; k < kEventParamCount; ++k) params[k] = RealAttribute(element, kNames[k]);
}

void ReadOperand(const Element& element, sEventOperand& operand) {
    operand.line = element.line;
    operand.method = TextAttribute(element, "method");
    operand.constValue = RealAttribute(element, "constValue");
    ReadParams(element, operand.param);
}

// Because this never returns, RequiredInt can dereference its value after the check. The detail
// stays empty, as the message holds the whole fault.
[[noreturn]] void Fail(int line, std::wstring message) { throw sEventFileError{line, std::move(message), {}}; }

int RequiredInt(const Element& element, const char* attribute, const wchar_t* elementName) {
    std::optional<int> value = IntAttribute(element, attribute);
    if (!value) {
        const std::string_view name(attribute);
        // The two messages differ only in the quotes round the attribute name, which the parts of
        // a date get.
        if (name == "day" || name == "month" || name == "year")
            Fail(element.line, Format(L"ERROR: <%s> at line %i has no '%S' attribute or it's not an integer!", elementName,
                                      element.line, attribute));
        Fail(element.line, Format(L"ERROR: <%s> at line %i has no %S attribute or it's not an integer!", elementName,
                                  element.line, attribute));
    }
    return *value;
}

// A date element must give all three parts; the first one missing throws. Whether they form a real
// day is tested later, by cEventSetCheck::Check.
void ReadDate(const Element& element, const wchar_t* name, sEventDate& date) {
    date.day = RequiredInt(element, "day", name);
    date.month = RequiredInt(element, "month", name);
    date.year = RequiredInt(element, "year", name);
}

void ReadOption(const Element& element, sEventOption& option) {
    option.optionID = IntAttribute(element, "optionID").value_or(-1);
    option.chanceAI = IntAttribute(element, "chanceAI").value_or(-1);
    for (const Element& child : element.children) {
        if (Named(child, "description")) {
            // An option's "description" element fills its title. If it is repeated, the last one
            // wins, whereas effects add up over several "effects" elements.
            option.title = ElementText(child);
        } else if (Named(child, "tooltip")) {
            option.tooltip = ElementText(child);
        } else if (Named(child, "effects")) {
            for (const Element& effect : child.children)
                if (Named(effect, "effect")) option.effects.push_back(ReadEventEffect(effect));
        }
    }
}

// The element itself when it is one of the kind, else every one below it.
void CollectExpressionsIn(const Element& element, std::vector<sEventExpression>& out) {
    if (Named(element, "expression")) {
        Log(L"<expression> found at row %i", element.line);
        out.push_back(ReadEventExpression(element));
        return;
    }
    for (const Element& child : element.children) CollectExpressionsIn(child, out);
}

void CollectEffectsIn(const Element& element, std::vector<sEventEffect>& out) {
    if (Named(element, "effect")) {
        Log(L"<effect> found at row %i", element.line);
        out.push_back(ReadEventEffect(element));
        return;
    }
    for (const Element& child : element.children) CollectEffectsIn(child, out);
}

}  // namespace

sEventExpression ReadEventExpression(const sEventElement& element) {
    sEventExpression expression;
    // A part that is missing is told at the expression's own line.
    expression.left.line = expression.right.line = expression.op.line = element.line;
    // Parts are matched by name, in any order. A repeated part replaces the earlier one, since
    // ReadOperand rewrites each field it reads.
    for (const Element& child : element.children) {
        if (Named(child, "leftOperand")) {
            ReadOperand(child, expression.left);
        } else if (Named(child, "rightOperand")) {
            ReadOperand(child, expression.right);
        } else if (Named(child, "operator")) {
            expression.op.line = child.line;
            expression.op.value = TextAttribute(child, "value");
        }
    }
    return expression;
}

// The effect's eventId is not set here, because the element does not know its event.
// ReadDocumentEvents fills it in; effects gathered by CollectEventEffects do not get it.
sEventEffect ReadEventEffect(const sEventElement& element) {
    static const char* const kStrings[kEventParamStringCount] = {"paramString0", "paramString1", "paramString2",
                                                                 "paramString3"};
    sEventEffect effect;
    effect.line = element.line;
    effect.method = TextAttribute(element, "method");
    ReadParams(element, effect.param);
    for (int k = 0; k < kEventParamStringCount; ++k) effect.paramString[k] = TextAttribute(element, kStrings[k]);
    return effect;
}

void ParseConditionGroup(const sEventElement& element, sConditionGroup& group) {
    // Any name other than "or" would count as "and", so callers test the name first.
    group.isOr = Named(element, "or") ? 1 : 0;
    for (const Element& child : element.children)
        if (Named(child, "expression")) group.expressions.push_back(ReadEventExpression(child));
    // A second pass keeps expressions apart from groups: an "and" holding E1, an "or" of E2 and
    // E3, then E4 gives expressions E1, E4 and one subgroup with E2, E3. The order between the two
    // kinds is lost.
    for (const Element& child : element.children) {
        if (!Named(child, "and") && !Named(child, "or")) continue;
        group.subgroups.emplace_back();
        // The reference to the new subgroup stays valid during the recursion, which adds only to
        // that subgroup's own vectors and not to this one.
        ParseConditionGroup(child, group.subgroups.back());
    }
}

void ReadDocumentEvents(const sEventDocument& document, int countryCount, bool logLoading,
                        const std::function<void(sEvent&&)>& take) {
    if (!document.root) return;  // only a declaration or comments: no events
    for (const Element& element : document.root->children) {
        if (!Named(element, "event")) continue;
        sEvent event;
        event.line = element.line;
        // The ID is read before the other attributes so that the log line names the event before
        // any of them can fail.
        event.eventID = RequiredInt(element, "eventID", L"event");
        if (logLoading) Log(L"Loading event id=%i at line %i", event.eventID, event.line);
        event.countryID = RequiredInt(element, "countryID", L"event");
        event.visibleByPlayer = RequiredInt(element, "visibleByPlayer", L"event");
        event.oneTimeChecking = RequiredInt(element, "oneTimeChecking", L"event");
        // A missing or unreadable enableInPbem counts as 1, unlike the required attributes above.
        event.enableInPbem = IntAttribute(element, "enableInPbem").value_or(1);
        // A negative count turns the test off. With 5 countries, IDs 1 to 5 pass; with 0, none
        // does.
        if (countryCount >= 0 && (event.countryID < 1 || event.countryID > countryCount))
            Fail(event.line, Format(L"ERROR: <event> at line %i has countryID %i, which names no country of the game!",
                                    event.line, event.countryID));
        for (const Element& child : element.children) {
            if (Named(child, "title")) {
                event.title = ElementText(child);
            } else if (Named(child, "description")) {
                event.description = ElementText(child);
            } else if (Named(child, "image")) {
                event.image = ElementText(child);
            } else if (Named(child, "beginDate")) {
                ReadDate(child, L"beginDate", event.beginDate);
            } else if (Named(child, "endDate")) {
                ReadDate(child, L"endDate", event.endDate);
            } else if (Named(child, "condition")) {
                // Only the first "and" or "or" of a condition is read; without one, this element
                // adds nothing to the event's condition.
                for (const Element& group : child.children)
                    if (Named(group, "and") || Named(group, "or")) {
                        ParseConditionGroup(group, event.condition);
                        break;
                    }
            } else if (Named(child, "options")) {
                for (const Element& option : child.children) {
                    if (!Named(option, "option")) continue;
                    event.options.emplace_back();
                    ReadOption(option, event.options.back());
                }
            }
        }
        // Done after all children are read, when the options and their effects are complete.
        for (sEventOption& option : event.options)
            for (sEventEffect& effect : option.effects) effect.eventId = event.eventID;
        take(std::move(event));
    }
}

void CollectEventExpressions(const sEventElement& element, std::vector<sEventExpression>& out) {
    for (const Element& child : element.children) CollectExpressionsIn(child, out);
}

void CollectEventEffects(const sEventElement& element, std::vector<sEventEffect>& out) {
    for (const Element& child : element.children) CollectEffectsIn(child, out);
}

// Appends without clearing. cEventManager::Validate relies on this: it notes the size before the
// call and checks only the entries added after it.
void CollectEventExpressions(const sEventDocument& document, std::vector<sEventExpression>& out) {
    if (document.root) CollectExpressionsIn(*document.root, out);
}

void CollectEventEffects(const sEventDocument& document, std::vector<sEventEffect>& out) {
    if (document.root) CollectEffectsIn(*document.root, out);
}

std::vector<std::wstring> cEventSetCheck::Check(std::string_view listedPath, const sEvent& event) {
    std::vector<std::wstring> faults;
    const std::wstring place = EventFilePlace(listedPath, event.line);
    // emplace leaves an existing entry alone, so a third event with the same ID is still told the
    // place of the first.
    if (auto [first, added] = places_.emplace(event.eventID, place); !added)
        faults.push_back(Format(L"event ID %i is given twice, first at %s", event.eventID, first->second));
    const std::pair<const sEventDate*, const wchar_t*> dates[] = {{&event.beginDate, L"beginDate"},
                                                                  {&event.endDate, L"endDate"}};
    // A date that is not set passes. The year is tested first, so DaysInCalendarMonth gets only
    // years in range and a date yields at most one fault: 30 February 2001 fails because that
    // month has 28 days.
    for (const auto& [date, name] : dates)
        if (date->IsSet() && (date->year < 1 || date->year > kEventLargestYear))
            faults.push_back(Format(L"<%s> year %i lies outside 1-%i", name, date->year, kEventLargestYear));
        else if (date->IsSet() && (date->day < 1 || date->day > DaysInCalendarMonth(date->month, date->year)))
            faults.push_back(Format(L"<%s> %i-%i-%i is no day of the calendar", name, date->day, date->month,
                                    date->year));
    return faults;
}

bool ParseConditionText(const std::string& xml, sConditionGroup& group) {
    // Filled on a parse fault but not passed on; the caller learns only that the text failed.
    sEventFileError error;
    EventDocumentPtr document = ParseEventDocument("condition", xml, error);
    if (!document || !document->root) return false;
    const sEventElement& root = *document->root;
    // Tested before anything is written, so the group is unchanged whenever this returns false.
    if (!Named(root, "and") && !Named(root, "or")) return false;
    ParseConditionGroup(root, group);
    return true;
}

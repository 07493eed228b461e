// The readable description of events that the export writes for scenario authors.
#include <cstdio>

#include "countries/country_list.h"
#include "countries/country.h"
#include "events/event_manager.h"
#include "framework/string_base.h"
#include "kit/console.h"
#include "kit/fatal.h"
#include "kit/format.h"
#include "kit/text_codec.h"

#include "kit/poison.h"

// Turns events into plain text, one file per event document. WriteEventDescriptions walks the
// manager's documents and has DescribeDocument read each one again. Every event read is turned
// into text from the top down: its header, its tree of conditions, then its options with their
// effects. The pieces bring their own line ends, and the finished text becomes UTF-8 with CR LF
// only when it is written.
std::wstring sEventExpression::Describe() const { return left.method; }

std::wstring sConditionGroup::Describe(std::wstring& indent) const {
    // Built before the indent grows, so it stands at this group's own depth. With an empty indent,
    // an OR group of expressions A and B reads "A\nOR\nB\n".
    const std::wstring separator = Format(L"\n%s%s\n%s", indent, isOr ? L"OR" : L"AND", indent);
    std::wstring text;
    indent += L"  ";
    for (const sConditionGroup& group : subgroups) text += group.Describe(indent) + separator;
    // The indent is the caller's string, shared by the whole tree; without taking the two spaces
    // back, the groups that follow would drift to the right.
    indent.resize(indent.size() - 2);
    for (size_t k = 0; k < expressions.size(); ++k) {
        text += expressions[k].Describe();
        if (k + 1 < expressions.size()) text += separator;
    }
    return text + L"\n";
}

// The effect handlers put this in front of their ERROR lines; the event is named only when its ID
// was given.
std::wstring sEventEffect::Place() const {
    std::wstring text = Format(L"effect %s at line %i", method, line);
    if (IsGivenInt(eventId)) text += Format(L" of event %i", eventId);
    return text;
}

std::wstring sEventEffect::Describe() const {
    std::wstring text = method + L"(";
    bool any = false;
    for (double value : param) {
        // The first value not given ends the list. Parameters 3 and 10 with the string x give
        // Name(3, 10, "x").
        if (!IsGivenReal(value)) break;
        text += Format(L"%.0f, ", value);
        any = true;
    }
    for (const std::wstring& string : paramString) {
        if (string.empty()) break;
        text += Format(L"\"%s\", ", string);
        any = true;
    }
    // Drops the last comma and space. Without the check, an effect that has no parameters would
    // lose its bracket and the last letter of its name.
    if (any) text.resize(text.size() - 2);
    return text + Format(L")  #line: %i\n", line);
}

std::wstring sEventOption::Describe() const {
    std::wstring text = Format(L"\n----------\nOption: %s\nTooltip: %s\nID: %i\nAI chance: %i%%\nEffects:\n", title, tooltip,
                               optionID, chanceAI);
    for (const sEventEffect& effect : effects) text += effect.Describe();
    return text;
}

std::wstring sEvent::Describe(const cCountryList& countries) const {
    // The begin date alone decides whether a period is shown.
    const std::wstring time = beginDate.IsSet() ? Format(L"%i-%i-%4i to %2i-%2i-%2i", beginDate.day, beginDate.month,
                                                         beginDate.year, endDate.day, endDate.month, endDate.year)
                                                : std::wstring(L"all the time");
    // The title as a key of the string base, looked up without adding it: an unknown key reads as itself.
    std::string key;
    // The key is made of single bytes, so each character keeps its low eight bits: é (U+00E9)
    // becomes 0xE9, which the CP1252 fallback turns back into é.
    for (wchar_t c : title) key += static_cast<char>(c & 0xFF);
    const wchar_t* found = gStringBase.Find(key);
    const std::wstring lookedUp = found ? std::wstring(found) : DecodeCp1252(key);
    // Null when the ID names no country; the name is then left blank but the ID is still printed.
    const cCountry* country = countries.ById(countryID);
    std::wstring text =
        Format(L"\n-------------------------------------------------\nTitle: %s (%s)\nID: %i\nCountry: %s (ID = %i)\n"
               L"Visible by player: %s\nOne time checking only: %s\nTime of possible occurence: %s\n\nConditions:\n",
               lookedUp, title, eventID, country ? country->name : std::wstring(), countryID,
               visibleByPlayer ? L"Yes" : L"No", oneTimeChecking ? L"Yes" : L"No", time);
    std::wstring indent;
    text += condition.Describe(indent);
    for (const sEventOption& option : options) text += option.Describe();
    return text + L"\n\n";
}

// Keeps what follows the last slash of either kind and swaps an .xml ending, in any case, for
// .txt: "a\\B.XML" gives "B.txt", while "a/b.dat" gives "b.dat.txt".
std::string DescriptionFileName(std::string_view listedPath) {
    size_t slash = listedPath.find_last_of("\\/");
    std::string name(slash == std::string_view::npos ? listedPath : listedPath.substr(slash + 1));
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    // The length is tested first, since the indexes below would wrap around on a shorter name.
    if (name.size() >= 4 && name[name.size() - 4] == '.' && lower(name[name.size() - 3]) == 'x' &&
        lower(name[name.size() - 2]) == 'm' && lower(name[name.size() - 1]) == 'l')
        name.resize(name.size() - 4);
    return name + ".txt";
}

std::wstring cEventManager::DescribeDocument(const sEventDocument& document, const cCountryList& countries,
                                             int* events) const {
    std::wstring text;
    int count = 0;
    try {
        // Read again exactly as the loader reads, but kept out of the manager.
        ReadDocumentEvents(document, -1, true, [&](sEvent&& event) {
            text += event.Describe(countries);
            ++count;
        });
    } catch (const sEventFileError& error) {
        FatalExit(Format(L"%s: %s", DecodeCp1252(EventDocumentPath(document)), error.message), 1);
    }
    // The count is optional: a caller that needs only the text passes null.
    if (events) *events = count;
    return text;
}

// The result lists only files written whole; one that fails is logged and the remaining documents
// still get their turn.
std::vector<cEventManager::sDescribed> cEventManager::WriteEventDescriptions(const std::string& folder,
                                                                            const cCountryList& countries) const {
    std::vector<sDescribed> written;
    for (const EventDocumentPtr& document : documents_) {
        const std::string name = DescriptionFileName(EventDocumentPath(*document));
        // An empty folder must add no slash, or the path would start at the root.
        const std::string path = folder.empty() ? name : folder + "/" + name;
        int events = 0;
        const std::wstring text = DescribeDocument(*document, countries, &events);
        // Binary mode, because the CR bytes are added by hand below; text mode on Windows would
        // add a second one.
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (!file) {
            Log(L"ERROR: the description file %S could not be created; the events of %S are not described", path,
                EventDocumentPath(*document));
            continue;
        }
        // Text files of the game end their lines with CR LF.
        std::string bytes;
        // Working on bytes after encoding is sound, as no multi-byte UTF-8 sequence contains the
        // value of '\n'.
        for (char c : EncodeUtf8(text)) {
            if (c == '\n') bytes += '\r';
            bytes += c;
        }
        const bool whole = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        // fclose comes first in the test so that the file is closed even after a short write; it
        // also flushes, so it can report a failure that fwrite did not.
        if (std::fclose(file) != 0 || !whole) {
            Log(L"ERROR: the description file %S could not be written whole", path);
            continue;
        }
        written.push_back({name, events});
    }
    return written;
}

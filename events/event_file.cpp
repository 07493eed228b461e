// Reading the event files: attributes, nesting, the condition parser and the event elements.
#include "events/event_file.h"

#include <libxml/parser.h>
#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>

#include "files/game_date.h"
#include "framework/string_base.h"
#include "kit/console.h"
#include "kit/format.h"
#include "kit/text_codec.h"

#include "kit/poison.h"

void sDeleteEventDocument::operator()(TiXmlDocument* document) const { delete document; }

std::optional<int> ParseEventInt(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return std::nullopt;
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Past the int range the value is not given; no need to read further digits.
        if (value > 2147483648LL) return std::nullopt;
    }
    if (negative) value = -value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(value);
}

std::optional<double> ParseEventReal(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    if (i < text.size() && text[i] == '+') ++i;
    double value = 0.0;
    auto [end, error] = std::from_chars(text.data() + i, text.data() + text.size(), value, std::chars_format::general);
    if (error != std::errc() || end == text.data() + i) return std::nullopt;
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

namespace {

// The parser counts a CR LF, a lone CR and a lone LF as one line end each.
int LineAt(std::string_view bytes, size_t position) {
    int line = 1;
    for (size_t i = 0; i < position && i < bytes.size(); ++i) {
        if (bytes[i] == '\n') ++line;
        else if (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')) ++line;
    }
    return line;
}

size_t SkipPast(std::string_view bytes, size_t from, std::string_view end) {
    size_t found = bytes.find(end, from);
    return found == std::string_view::npos ? bytes.size() : found + end.size();
}

bool StartsElementName(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80;
}

// White space as the parser skips it between top-level nodes.
bool IsBlank(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A document type declaration from its "<!DOCTYPE": where it ends (past its '>') and where its internal
// subset declares an entity (npos when it declares none). Quoted texts and comments may hold '>' and ']'.
struct sDoctype {
    size_t end = 0;
    size_t entity = std::string_view::npos;
    bool closed = false;  // its '>' was found
};

sDoctype ScanDoctype(std::string_view bytes, size_t open) {
    sDoctype doctype;
    bool subset = false;
    size_t i = open + 9;
    while (i < bytes.size()) {
        const char c = bytes[i];
        std::string_view rest = bytes.substr(i);
        if (c == '"' || c == '\'') {
            i = SkipPast(bytes, i + 1, std::string_view(&bytes[i], 1));
        } else if (subset && rest.starts_with("<!--")) {
            i = SkipPast(bytes, i + 4, "-->");
        } else if (subset && rest.starts_with("<?")) {
            i = SkipPast(bytes, i + 2, "?>");
        } else if (subset && rest.starts_with("<!ENTITY")) {
            if (doctype.entity == std::string_view::npos) doctype.entity = i;
            i += 8;
        } else if (c == '[') {
            subset = true;
            ++i;
        } else if (c == ']') {
            subset = false;
            ++i;
        } else if (c == '>' && !subset) {
            doctype.end = i + 1;
            doctype.closed = true;
            return doctype;
        } else {
            ++i;
        }
    }
    doctype.end = bytes.size();
    return doctype;
}

enum class eMarkup { kStartTag, kEndTag, kText, kDoctype };

// Walks the markup as the parser reads it (comments, CDATA, declarations and processing instructions
// skipped) and hands `visit` each start tag, end tag, document type declaration and the first character
// of each run of text that is not blank, with its offset; `visit` returns false to stop the walk.
template <class Visit>
void WalkMarkup(std::string_view bytes, Visit&& visit) {
    size_t i = bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0;  // the parser skips a UTF-8 byte order mark
    while (i < bytes.size()) {
        if (bytes[i] != '<') {
            const size_t text = i;
            bool blank = true;
            for (; i < bytes.size() && bytes[i] != '<'; ++i) blank = blank && IsBlank(static_cast<unsigned char>(bytes[i]));
            if (!blank) {
                size_t first = text;
                while (IsBlank(static_cast<unsigned char>(bytes[first]))) ++first;
                if (!visit(eMarkup::kText, first, false)) return;
            }
            continue;
        }
        const size_t open = i;
        std::string_view rest = bytes.substr(i);
        if (rest.starts_with("<!--")) {
            i = SkipPast(bytes, i + 4, "-->");
        } else if (rest.starts_with("<![CDATA[")) {
            i = SkipPast(bytes, i + 9, "]]>");
        } else if (rest.starts_with("<?")) {
            i = SkipPast(bytes, i + 2, "?>");
        } else if (rest.starts_with("<!DOCTYPE")) {
            i = ScanDoctype(bytes, i).end;
            if (!visit(eMarkup::kDoctype, open, false)) return;
        } else if (rest.starts_with("</")) {
            i = SkipPast(bytes, i + 2, ">");
            if (!visit(eMarkup::kEndTag, open, false)) return;
        } else if (rest.size() > 1 && StartsElementName(static_cast<unsigned char>(rest[1]))) {
            // An element's start tag: to its '>', quoted attribute values skipped whole.
            size_t j = i + 1;
            char quote = 0;
            bool selfClosing = false;
            for (; j < bytes.size(); ++j) {
                char c = bytes[j];
                if (quote) {
                    if (c == quote) quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    selfClosing = j > i + 1 && bytes[j - 1] == '/';
                    break;
                }
            }
            i = j < bytes.size() ? j + 1 : bytes.size();
            if (!visit(eMarkup::kStartTag, open, selfClosing)) return;
        } else {
            i = SkipPast(bytes, i + 1, ">");
        }
    }
}

}  // namespace

int FindDeepNesting(std::string_view bytes, int limit) {
    int depth = 0;
    int line = 0;
    WalkMarkup(bytes, [&](eMarkup kind, size_t position, bool selfClosing) {
        if (kind == eMarkup::kEndTag && depth > 0) --depth;
        if (kind == eMarkup::kStartTag && !selfClosing && ++depth > limit) {
            line = LineAt(bytes, position);
            return false;
        }
        return true;
    });
    return line;
}

int FindStrayContent(std::string_view bytes, std::wstring& what) {
    int depth = 0;
    bool rootSeen = false;
    int line = 0;
    WalkMarkup(bytes, [&](eMarkup kind, size_t position, bool selfClosing) {
        if (kind == eMarkup::kEndTag && depth > 0) --depth;
        if (depth > 0) {
            if (kind == eMarkup::kStartTag && !selfClosing) ++depth;
            return true;
        }
        if (kind == eMarkup::kText) {
            what = L"text outside the root element";
        } else if (kind == eMarkup::kStartTag && rootSeen) {
            what = L"a second root element";
        } else if (kind == eMarkup::kDoctype && rootSeen) {
            what = L"a document type declaration after the root element";
        } else {
            if (kind == eMarkup::kStartTag) {
                rootSeen = true;
                if (!selfClosing) ++depth;
            }
            return true;
        }
        line = LineAt(bytes, position);
        return false;
    });
    return line;
}

namespace {

// The encoding the XML declaration names, or "" when there is no declaration or it names none.
std::string DeclaredEncoding(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    if (!bytes.starts_with("<?xml") || bytes.size() < 6 || !IsBlank(static_cast<unsigned char>(bytes[5]))) return {};
    std::string_view declaration = bytes.substr(0, bytes.find("?>"));
    for (size_t at = declaration.find("encoding"); at != std::string_view::npos; at = declaration.find("encoding", at + 1)) {
        if (!IsBlank(static_cast<unsigned char>(declaration[at - 1]))) continue;
        size_t i = at + 8;
        while (i < declaration.size() && IsBlank(static_cast<unsigned char>(declaration[i]))) ++i;
        if (i >= declaration.size() || declaration[i] != '=') continue;
        ++i;
        while (i < declaration.size() && IsBlank(static_cast<unsigned char>(declaration[i]))) ++i;
        if (i >= declaration.size() || (declaration[i] != '"' && declaration[i] != '\'')) continue;
        const size_t end = declaration.find(declaration[i], i + 1);
        if (end == std::string_view::npos) return {};
        return std::string(declaration.substr(i + 1, end - i - 1));
    }
    return {};
}

bool IsUtf8Name(std::string_view name) {
    if (name.size() != 5) return false;
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == "utf-8";
}

// The first fault libxml2 reports; namespace faults are left out, since event files use no namespaces and
// XML itself allows any colon in a name.
struct sXmlFault {
    int code = 0;
    int line = 0;
    std::string message;
};

void KeepFirstFault(void* data, xmlErrorPtr error) {
    auto* fault = static_cast<sXmlFault*>(static_cast<xmlParserCtxtPtr>(data)->_private);
    if (!error || fault->code != 0 || error->domain == XML_FROM_NAMESPACE) return;
    // An undefined entity is only a warning when the document names an external subset (never loaded here):
    // it could not be expanded either way.
    if (error->level < XML_ERR_ERROR && error->code != XML_WAR_UNDECLARED_ENTITY) return;
    fault->code = error->code;
    fault->line = error->line;
    std::string_view message = error->message ? error->message : "";
    message = message.substr(0, message.find('\n'));
    fault->message = std::string(message);
}

// What is wrong, in words a scenario writer knows; libxml2's own words for the rarer faults.
std::wstring DescribeXmlFault(const sXmlFault& fault) {
    const std::string_view message = fault.message;
    if (message.starts_with("Input is not proper UTF-8")) return L"bytes that are not UTF-8";
    if (message.starts_with("xmlParseEntityRef: no name")) return L"a '&' that begins no entity (write &amp;)";
    if (fault.code == XML_ERR_ATTRIBUTE_NOT_STARTED) return L"an attribute value that is not in quotes";
    if (fault.code == XML_ERR_ATTRIBUTE_NOT_FINISHED) return L"an attribute value whose quote is never closed";
    if (fault.code == XML_ERR_UNDECLARED_ENTITY || fault.code == XML_WAR_UNDECLARED_ENTITY) {
        // "Entity 'name' not defined"
        const size_t open = message.find('\'');
        const size_t close = open == std::string_view::npos ? open : message.find('\'', open + 1);
        if (close != std::string_view::npos)
            return Format(L"the entity &%s; is not defined", DecodeUtf8(message.substr(open + 1, close - open - 1)));
    }
    return Format(L"not well-formed XML (%s)", DecodeUtf8(message));
}

// TinyXML lets much through that is not XML (unquoted attributes, a bare '&', undefined entities, '<' in
// an attribute value, "]]>" in text, bytes that are not UTF-8): libxml2 checks the whole document first.
// No network, no DTD loaded, no entity expanded (the internal subset may declare none anyway). Returns the
// line of the first fault (0 when none) and says what it is; `mayLackRoot` lets a document without a root
// element pass, which is a file without events.
int FindXmlFault(std::string_view bytes, bool mayLackRoot, std::wstring& what) {
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        what = L"the file is too large";
        return 1;
    }
    // libxml2 counts lines at LF alone: a lone CR (a line end to every reader of ours) becomes LF, which
    // XML reads the same.
    std::string text(bytes);
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')) text[i] = '\n';
    static std::once_flag initialised;
    std::call_once(initialised, [] { xmlInitParser(); });
    xmlParserCtxtPtr context = xmlNewParserCtxt();
    if (!context) {
        what = L"out of memory";
        return 1;
    }
    sXmlFault fault;
    context->_private = &fault;
    context->sax->serror = KeepFirstFault;
    xmlDocPtr document = xmlCtxtReadMemory(context, text.data(), static_cast<int>(text.size()), nullptr, "UTF-8",
                                           XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    // A fault that reached no handler still leaves the document not well-formed.
    if (fault.code == 0 && !(document && context->wellFormed)) fault = {XML_ERR_INTERNAL_ERROR, 1, "the parser stopped"};
    if (document) xmlFreeDoc(document);
    xmlFreeParserCtxt(context);
    if (fault.code == 0 || (fault.code == XML_ERR_DOCUMENT_EMPTY && mayLackRoot)) return 0;
    what = DescribeXmlFault(fault);
    return std::max(fault.line, 1);
}

}  // namespace

std::wstring EventFilePlace(std::string_view listedPath, int line) {
    const std::wstring path = DecodeCp1252(listedPath);
    return line > 0 ? Format(L"%s, line %i", path, line) : path;
}

EventDocumentPtr ParseEventDocument(const std::string& listedPath, const std::string& bytes, sEventFileError& error) {
    const std::wstring fileLine = Format(L"ERROR initializing events from file %s. Exiting...", DecodeCp1252(listedPath));
    auto fail = [&](int line, std::wstring detail) {
        error = {line, fileLine, std::move(detail)};
        return nullptr;
    };
    // Bytes after a NUL would be silently dropped by the parser: that file is not well-formed either.
    if (size_t nul = bytes.find('\0'); nul != std::string::npos) return fail(LineAt(bytes, nul), L"a NUL byte");
    // The parser and every walk after it recurse once per level: a deep file is refused before either.
    if (int line = FindDeepNesting(bytes))
        return fail(line, Format(L"elements nest deeper than %i levels", kEventMaxNesting));
    // The parser stops without a word at the first text outside the root element: all after it would be lost.
    std::wstring stray;
    if (int line = FindStrayContent(bytes, stray)) return fail(line, stray);
    // The parser reads a document type declaration only up to its first '>': it gets blanks instead (line
    // ends kept, so that every line stays where it was). Entities it declares could not be expanded.
    std::string text = bytes;
    size_t open = std::string::npos;
    WalkMarkup(bytes, [&](eMarkup kind, size_t position, bool) {
        if (kind == eMarkup::kDoctype) open = position;
        return kind != eMarkup::kDoctype;
    });
    if (open != std::string::npos) {
        const sDoctype doctype = ScanDoctype(text, open);
        if (doctype.entity != std::string_view::npos)
            return fail(LineAt(bytes, doctype.entity), L"the document type declares entities, which event files may not use");
        // Unclosed, it would swallow the whole file: not a file without events, a file that does not read.
        if (!doctype.closed) return fail(LineAt(bytes, open), L"the document type declaration is never closed");
        for (size_t i = open; i < doctype.end; ++i)
            if (text[i] != '\r' && text[i] != '\n') text[i] = ' ';
    }
    // Texts are read as UTF-8 whatever the declaration says: a file in another encoding would show garbled.
    if (const std::string encoding = DeclaredEncoding(bytes); !encoding.empty() && !IsUtf8Name(encoding))
        return fail(1, Format(L"the file declares the encoding %s; event files are UTF-8", DecodeCp1252(encoding)));
    // Well-formed first: on a file that is not, the tree parser's own complaint may point elsewhere.
    bool hasRoot = false;
    WalkMarkup(bytes, [&](eMarkup kind, size_t, bool) { return !(hasRoot = kind == eMarkup::kStartTag); });
    std::wstring fault;
    if (int line = FindXmlFault(bytes, !hasRoot, fault)) return fail(line, fault);
    EventDocumentPtr document(new TiXmlDocument(listedPath.c_str()));
    document->Parse(text.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    if (document->Error())
        return fail(std::max(document->ErrorRow(), 1), DecodeCp1252(document->ErrorDesc() ? document->ErrorDesc() : "not well-formed"));
    return document;
}

std::string EventDocumentPath(const TiXmlDocument& document) { return document.Value() ? document.Value() : ""; }

std::wstring LocaliseEventText(std::string_view narrow) {
    if (const wchar_t* text = gStringBase.Find(narrow)) {
        std::wstring_view view(text);
        auto space = [](wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\v' || c == L'\f'; };
        while (!view.empty() && space(view.front())) view.remove_prefix(1);
        while (!view.empty() && space(view.back())) view.remove_suffix(1);
        return std::wstring(view);
    }
    return DecodeUtf8(narrow);
}

namespace {

const char* AttributeText(const TiXmlElement& element, const char* name) { return element.Attribute(name); }

std::optional<int> IntAttribute(const TiXmlElement& element, const char* name) {
    const char* text = AttributeText(element, name);
    return text ? ParseEventInt(text) : std::nullopt;
}

double RealAttribute(const TiXmlElement& element, const char* name) {
    const char* text = AttributeText(element, name);
    if (!text) return kEventUnsetReal;
    return ParseEventReal(text).value_or(kEventUnsetReal);
}

std::wstring TextAttribute(const TiXmlElement& element, const char* name) {
    const char* text = AttributeText(element, name);
    return text ? LocaliseEventText(text) : std::wstring();
}

// The element's text; an element whose first child is no text gives that child's value, an empty one "".
std::wstring ElementText(const TiXmlElement& element) {
    if (const char* text = element.GetText()) return LocaliseEventText(text);
    const TiXmlNode* first = element.FirstChild();
    return first && first->Value() ? LocaliseEventText(first->Value()) : std::wstring();
}

bool Named(const TiXmlNode& node, const char* name) { return node.Value() && std::strcmp(node.Value(), name) == 0; }

void ReadParams(const TiXmlElement& element, sEventParams& params) {
    static const char* const kNames[kEventParamCount] = {"param0", "param1", "param2", "param3", "param4",
                                                         "param5", "param6", "param7", "param8", "param9"};
    for (int k = 0; k < kEventParamCount; ++k) params[k] = RealAttribute(element, kNames[k]);
}

void ReadOperand(const TiXmlElement& element, sEventOperand& operand) {
    operand.line = element.Row();
    operand.method = TextAttribute(element, "method");
    operand.constValue = RealAttribute(element, "constValue");
    ReadParams(element, operand.param);
}

[[noreturn]] void Fail(int line, std::wstring message) { throw sEventFileError{line, std::move(message), {}}; }

int RequiredInt(const TiXmlElement& element, const char* attribute, const wchar_t* elementName) {
    std::optional<int> value = IntAttribute(element, attribute);
    if (!value) {
        if (std::strcmp(attribute, "day") == 0 || std::strcmp(attribute, "month") == 0 || std::strcmp(attribute, "year") == 0)
            Fail(element.Row(), Format(L"ERROR: <%s> at line %i has no '%S' attribute or it's not an integer!", elementName,
                                       element.Row(), attribute));
        Fail(element.Row(), Format(L"ERROR: <%s> at line %i has no %S attribute or it's not an integer!", elementName,
                                   element.Row(), attribute));
    }
    return *value;
}

void ReadDate(const TiXmlElement& element, const wchar_t* name, sEventDate& date) {
    date.day = RequiredInt(element, "day", name);
    date.month = RequiredInt(element, "month", name);
    date.year = RequiredInt(element, "year", name);
}

void ReadOption(const TiXmlElement& element, sEventOption& option) {
    option.optionID = IntAttribute(element, "optionID").value_or(-1);
    option.chanceAI = IntAttribute(element, "chanceAI").value_or(-1);
    for (const TiXmlElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (Named(*child, "description")) {
            option.title = ElementText(*child);
        } else if (Named(*child, "tooltip")) {
            option.tooltip = ElementText(*child);
        } else if (Named(*child, "effects")) {
            for (const TiXmlElement* effect = child->FirstChildElement("effect"); effect;
                 effect = effect->NextSiblingElement("effect"))
                option.effects.push_back(ReadEventEffect(*effect));
        }
    }
}

}  // namespace

sEventExpression ReadEventExpression(const TiXmlElement& element) {
    sEventExpression expression;
    // A part that is missing is told at the expression's own line.
    expression.left.line = expression.right.line = expression.op.line = element.Row();
    for (const TiXmlElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (Named(*child, "leftOperand")) {
            ReadOperand(*child, expression.left);
        } else if (Named(*child, "rightOperand")) {
            ReadOperand(*child, expression.right);
        } else if (Named(*child, "operator")) {
            expression.op.line = child->Row();
            expression.op.value = TextAttribute(*child, "value");
        }
    }
    return expression;
}

sEventEffect ReadEventEffect(const TiXmlElement& element) {
    static const char* const kStrings[kEventParamStringCount] = {"paramString0", "paramString1", "paramString2",
                                                                 "paramString3"};
    sEventEffect effect;
    effect.line = element.Row();
    effect.method = TextAttribute(element, "method");
    ReadParams(element, effect.param);
    for (int k = 0; k < kEventParamStringCount; ++k) effect.paramString[k] = TextAttribute(element, kStrings[k]);
    return effect;
}

void ParseConditionGroup(const TiXmlElement& element, sConditionGroup& group) {
    group.isOr = Named(element, "or") ? 1 : 0;
    for (const TiXmlElement* child = element.FirstChildElement("expression"); child;
         child = child->NextSiblingElement("expression"))
        group.expressions.push_back(ReadEventExpression(*child));
    for (const TiXmlElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (!Named(*child, "and") && !Named(*child, "or")) continue;
        group.subgroups.emplace_back();
        ParseConditionGroup(*child, group.subgroups.back());
    }
}

void ReadDocumentEvents(const TiXmlDocument& document, int countryCount, bool logLoading,
                        const std::function<void(sEvent&&)>& take) {
    const TiXmlElement* root = document.RootElement();
    if (!root) return;  // only a declaration or comments: no events
    for (const TiXmlElement* element = root->FirstChildElement("event"); element;
         element = element->NextSiblingElement("event")) {
        sEvent event;
        event.line = element->Row();
        event.eventID = RequiredInt(*element, "eventID", L"event");
        if (logLoading) Log(L"Loading event id=%i at line %i", event.eventID, event.line);
        event.countryID = RequiredInt(*element, "countryID", L"event");
        event.visibleByPlayer = RequiredInt(*element, "visibleByPlayer", L"event");
        event.oneTimeChecking = RequiredInt(*element, "oneTimeChecking", L"event");
        event.enableInPbem = IntAttribute(*element, "enableInPbem").value_or(1);
        if (countryCount >= 0 && (event.countryID < 1 || event.countryID > countryCount))
            Fail(event.line, Format(L"ERROR: <event> at line %i has countryID %i, which names no country of the game!",
                                    event.line, event.countryID));
        for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
            if (Named(*child, "title")) {
                event.title = ElementText(*child);
            } else if (Named(*child, "description")) {
                event.description = ElementText(*child);
            } else if (Named(*child, "image")) {
                event.image = ElementText(*child);
            } else if (Named(*child, "beginDate")) {
                ReadDate(*child, L"beginDate", event.beginDate);
            } else if (Named(*child, "endDate")) {
                ReadDate(*child, L"endDate", event.endDate);
            } else if (Named(*child, "condition")) {
                for (const TiXmlElement* group = child->FirstChildElement(); group; group = group->NextSiblingElement())
                    if (Named(*group, "and") || Named(*group, "or")) {
                        ParseConditionGroup(*group, event.condition);
                        break;
                    }
            } else if (Named(*child, "options")) {
                for (const TiXmlElement* option = child->FirstChildElement("option"); option;
                     option = option->NextSiblingElement("option")) {
                    event.options.emplace_back();
                    ReadOption(*option, event.options.back());
                }
            }
        }
        for (sEventOption& option : event.options)
            for (sEventEffect& effect : option.effects) effect.eventId = event.eventID;
        take(std::move(event));
    }
}

void CollectEventExpressions(const TiXmlNode& node, std::vector<sEventExpression>& out) {
    for (const TiXmlNode* child = node.FirstChild(); child; child = child->NextSibling()) {
        const TiXmlElement* element = child->ToElement();
        if (element && Named(*element, "expression")) {
            Log(L"<expression> found at row %i", element->Row());
            out.push_back(ReadEventExpression(*element));
        } else {
            CollectEventExpressions(*child, out);
        }
    }
}

void CollectEventEffects(const TiXmlNode& node, std::vector<sEventEffect>& out) {
    for (const TiXmlNode* child = node.FirstChild(); child; child = child->NextSibling()) {
        const TiXmlElement* element = child->ToElement();
        if (element && Named(*element, "effect")) {
            Log(L"<effect> found at row %i", element->Row());
            out.push_back(ReadEventEffect(*element));
        } else {
            CollectEventEffects(*child, out);
        }
    }
}

void CollectEventExpressions(const TiXmlDocument& document, std::vector<sEventExpression>& out) {
    CollectEventExpressions(static_cast<const TiXmlNode&>(document), out);
}

void CollectEventEffects(const TiXmlDocument& document, std::vector<sEventEffect>& out) {
    CollectEventEffects(static_cast<const TiXmlNode&>(document), out);
}

std::vector<std::wstring> cEventSetCheck::Check(std::string_view listedPath, const sEvent& event) {
    std::vector<std::wstring> faults;
    const std::wstring place = EventFilePlace(listedPath, event.line);
    if (auto [first, added] = places_.emplace(event.eventID, place); !added)
        faults.push_back(Format(L"event ID %i is given twice, first at %s", event.eventID, first->second));
    const std::pair<const sEventDate*, const wchar_t*> dates[] = {{&event.beginDate, L"beginDate"},
                                                                  {&event.endDate, L"endDate"}};
    for (const auto& [date, name] : dates)
        if (date->IsSet() && (date->year < 1 || date->year > kEventLargestYear))
            faults.push_back(Format(L"<%s> year %i lies outside 1-%i", name, date->year, kEventLargestYear));
        else if (date->IsSet() && (date->day < 1 || date->day > DaysInCalendarMonth(date->month, date->year)))
            faults.push_back(Format(L"<%s> %i-%i-%i is no day of the calendar", name, date->day, date->month,
                                    date->year));
    return faults;
}

bool ParseConditionText(const std::string& xml, sConditionGroup& group) {
    sEventFileError error;
    EventDocumentPtr document = ParseEventDocument("condition", xml, error);
    if (!document || !document->RootElement()) return false;
    const TiXmlElement& root = *document->RootElement();
    if (!Named(root, "and") && !Named(root, "or")) return false;
    ParseConditionGroup(root, group);
    return true;
}

// Parsing an event file: libxml2 checks the file as XML, and its SAX events build the element tree the
// readers walk, so that the texts the game reads are the texts libxml2 checked.
#include "events/event_file.h"

#include <sys/stat.h>

#include <libxml/encoding.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/valid.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "kit/format.h"
#include "kit/game_file.h"
#include "kit/text_codec.h"

#include "kit/poison.h"

namespace {

// White space as XML has it: a run of it in a text becomes one blank.
bool IsXmlBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The encoding the XML declaration names, or "" when there is no declaration or it names none.
std::string DeclaredEncoding(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    if (!bytes.starts_with("<?xml") || bytes.size() < 6 || !IsXmlBlank(bytes[5])) return {};
    std::string_view declaration = bytes.substr(0, bytes.find("?>"));
    for (size_t at = declaration.find("encoding"); at != std::string_view::npos; at = declaration.find("encoding", at + 1)) {
        if (!IsXmlBlank(declaration[at - 1])) continue;
        size_t i = at + 8;
        while (i < declaration.size() && IsXmlBlank(declaration[i])) ++i;
        if (i >= declaration.size() || declaration[i] != '=') continue;
        ++i;
        while (i < declaration.size() && IsXmlBlank(declaration[i])) ++i;
        if (i >= declaration.size() || (declaration[i] != '"' && declaration[i] != '\'')) continue;
        const size_t end = declaration.find(declaration[i], i + 1);
        if (end == std::string_view::npos) return {};
        return std::string(declaration.substr(i + 1, end - i - 1));
    }
    return {};
}

bool IsUtf8Name(std::string_view name) {
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == "utf-8";
}

// The encoding libxml2 would take from the file's first bytes when it is not UTF-8 (a UTF-16 byte order
// mark, UCS-4, EBCDIC), else null: such a file would be read in that encoding.
const char* OtherEncodingAtStart(std::string_view bytes) {
    const int length = static_cast<int>(std::min<size_t>(bytes.size(), 4));
    const xmlCharEncoding encoding = xmlDetectCharEncoding(reinterpret_cast<const unsigned char*>(bytes.data()), length);
    if (encoding == XML_CHAR_ENCODING_NONE || encoding == XML_CHAR_ENCODING_UTF8) return nullptr;
    const char* name = xmlGetCharEncodingName(encoding);
    return name ? name : "another encoding";
}

// The first fault of a file, libxml2's or ours, at its line.
struct sXmlFault {
    int line = 0;           // 0 while there is none
    int code = 0;           // libxml2's code; 0 for ours
    std::string message;    // libxml2's words, its first line
    std::wstring detail;    // what is wrong, in words a scenario writer knows
    bool atEnd = false;     // libxml2 stopped at the end of the input ...
    std::string next;       // ... else at these bytes
};

// An element between its start and its end tag.
struct sOpenElement {
    sEventElement element;
    bool blank = false;  // white space waits to become one blank before the next text
    int textLine = 0;    // the line of its first text; 0 while it has none
};

// The state of one parse, reached from libxml2's callbacks through the parser's private pointer.
struct sTreeBuild {
    explicit sTreeBuild(const std::string& text) : bytes(text) {}

    const std::string& bytes;  // as libxml2 reads them
    xmlParserCtxtPtr parser = nullptr;
    std::vector<sOpenElement> open;
    std::optional<sEventElement> root;
    bool anyElement = false;
    sXmlFault fault;
    size_t countedTo = 0;  // the line ends before this byte are counted ...
    int countedLine = 1;   // ... and this is the line it is on

    bool Failed() const { return fault.line != 0; }

    // The line of a byte; asked for in file order, so counted on from the last answer.
    int LineAt(size_t offset) {
        if (offset < countedTo) {
            countedTo = 0;
            countedLine = 1;
        }
        for (; countedTo < offset && countedTo < bytes.size(); ++countedTo)
            if (bytes[countedTo] == '\n') ++countedLine;
        return countedLine;
    }

    // The line libxml2 has reached.
    int ParserLine() const { return parser->input ? std::max(parser->input->line, 1) : 1; }

    // A fault of ours: the parse stops here.
    void Fail(int line, std::wstring detail) {
        if (Failed()) return;
        fault.line = std::max(line, 1);
        fault.detail = std::move(detail);
        xmlStopParser(parser);
    }

    static std::wstring Mixed(const std::string& name) {
        return Format(L"<%s> holds both text and elements; an element of an event file holds one or the other",
                      DecodeUtf8(name));
    }
};

sTreeBuild& BuildOf(void* context) {
    return *static_cast<sTreeBuild*>(static_cast<xmlParserCtxtPtr>(context)->_private);
}

void StartElement(void* context, const xmlChar* name, const xmlChar** attributes) {
    sTreeBuild& build = BuildOf(context);
    if (build.Failed()) return;
    build.anyElement = true;
    // libxml2 calls at the end of the start tag; its '<' is the last one before (attribute values hold none).
    int line = build.ParserLine();
    const long consumed = xmlByteConsumed(build.parser);
    if (consumed >= 0 && !build.bytes.empty()) {
        const size_t at = std::min(static_cast<size_t>(consumed), build.bytes.size() - 1);
        if (const size_t open = build.bytes.rfind('<', at); open != std::string::npos) line = build.LineAt(open);
    }
    // Text came first: the fault is named at the text.
    if (!build.open.empty() && build.open.back().textLine != 0)
        return build.Fail(build.open.back().textLine, sTreeBuild::Mixed(build.open.back().element.name));
    if (build.open.size() >= static_cast<size_t>(kEventMaxNesting))
        return build.Fail(line, Format(L"elements nest deeper than %i levels", kEventMaxNesting));
    sEventElement& element = build.open.emplace_back().element;
    element.name = reinterpret_cast<const char*>(name);
    element.line = line;
    for (size_t k = 0; attributes && attributes[k]; k += 2) {
        const xmlChar* value = attributes[k + 1];
        element.attributes.emplace_back(reinterpret_cast<const char*>(attributes[k]),
                                        value ? reinterpret_cast<const char*>(value) : "");
    }
}

void EndElement(void* context, const xmlChar*) {
    sTreeBuild& build = BuildOf(context);
    if (build.Failed() || build.open.empty()) return;
    sEventElement element = std::move(build.open.back().element);
    build.open.pop_back();
    if (build.open.empty()) build.root = std::move(element);
    else build.open.back().element.children.push_back(std::move(element));
}

// Text reaches the element whose start tag came last: condensed, or (CDATA) as it stands.
void AddText(void* context, const xmlChar* data, int length, bool keep) {
    sTreeBuild& build = BuildOf(context);
    if (build.Failed() || build.open.empty() || length <= 0) return;
    sOpenElement& open = build.open.back();
    const std::string_view text(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
    const size_t first = keep ? 0 : text.find_first_not_of(" \t\n\r");
    if (first == std::string_view::npos) {
        open.blank = true;
        return;
    }
    // libxml2 calls once the text is read: its line ends after the first character are behind.
    const int line = build.ParserLine() - static_cast<int>(std::count(text.begin() + static_cast<long>(first), text.end(), '\n'));
    if (!open.element.children.empty()) return build.Fail(line, sTreeBuild::Mixed(open.element.name));
    if (open.textLine == 0) open.textLine = std::max(line, open.element.line);
    std::string& out = open.element.text;
    if (keep) {
        if (open.blank && !out.empty()) out += ' ';
        open.blank = false;
        out.append(text);
        return;
    }
    for (char c : text) {
        if (IsXmlBlank(c)) {
            open.blank = true;
            continue;
        }
        if (open.blank && !out.empty()) out += ' ';
        open.blank = false;
        out += c;
    }
}

void Characters(void* context, const xmlChar* data, int length) { AddText(context, data, length, false); }
void Cdata(void* context, const xmlChar* data, int length) { AddText(context, data, length, true); }

// An entity the file declares could stand for anything, another file too: the first declaration ends the parse.
void EntityDeclared(void* context) {
    sTreeBuild& build = BuildOf(context);
    build.Fail(build.ParserLine(), L"the document type declares entities, which event files may not use");
}
void EntityDecl(void* context, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*) { EntityDeclared(context); }
void UnparsedEntityDecl(void* context, const xmlChar*, const xmlChar*, const xmlChar*, const xmlChar*) {
    EntityDeclared(context);
}

// Attribute defaults would give an attribute the file does not write a value every other XML reader sees and
// ours would not: the first attribute list declaration ends the parse as an entity declaration does.
void AttributeDecl(void* context, const xmlChar*, const xmlChar*, int, int, const xmlChar*, xmlEnumerationPtr tree) {
    // The handler owns the list of allowed values.
    if (tree) xmlFreeEnumeration(tree);
    sTreeBuild& build = BuildOf(context);
    build.Fail(build.ParserLine(), L"the document type declares attributes (<!ATTLIST>), which event files may not use");
}

// Only XML's own five entities exist.
xmlEntityPtr GetEntity(void*, const xmlChar* name) { return xmlGetPredefinedEntity(name); }
xmlEntityPtr GetParameterEntity(void*, const xmlChar*) { return nullptr; }

// libxml2's first fault. Namespace faults are left out: event files use no namespaces, and XML itself allows
// any colon in a name. An undefined entity is only a warning when the document names an external subset
// (never loaded here): it could not be expanded either way.
void ParserFault(void* context, const char*, ...) {
    sTreeBuild& build = BuildOf(context);
    const xmlError* error = xmlCtxtGetLastError(context);
    if (!error || build.Failed() || error->domain == XML_FROM_NAMESPACE) return;
    if (error->level < XML_ERR_ERROR && error->code != XML_WAR_UNDECLARED_ENTITY) return;
    sXmlFault& fault = build.fault;
    fault.line = std::max(error->line, 1);
    fault.code = error->code;
    const std::string_view message = error->message ? error->message : "";
    fault.message = std::string(message.substr(0, message.find('\n')));
    // The plain interface keeps no line for an open element: ours does.
    if (error->code == XML_ERR_TAG_NAME_MISMATCH && !build.open.empty() && error->str2) {
        const sEventElement& open = build.open.back().element;
        fault.message = "Opening and ending tag mismatch: " + open.name + " line " + std::to_string(open.line) + " and " +
                        error->str2;
    }
    if (const xmlParserInputPtr input = build.parser->input; input && input->cur) {
        fault.atEnd = input->end && input->cur >= input->end;
        const size_t left = fault.atEnd ? 0 : std::min<size_t>(static_cast<size_t>(input->end - input->cur), 9);
        fault.next.assign(reinterpret_cast<const char*>(input->cur), left);
    }
}

// What is wrong, in words a scenario writer knows; libxml2's own words for the rarer faults.
std::wstring DescribeXmlFault(const sXmlFault& fault) {
    const std::string_view message = fault.message;
    if (message.starts_with("Input is not proper UTF-8")) return L"bytes that are not UTF-8";
    if (message.starts_with("xmlParseEntityRef: no name")) return L"a '&' that begins no entity (write &amp;)";
    if (message.find("StartTag: invalid element name") != std::string_view::npos)
        return L"an element name that does not begin with a letter or '_' (in a text, write &lt; for '<')";
    if (message.find("xmlParseInternalSubset") != std::string_view::npos)
        return L"markup inside the document type declaration that declares nothing (is its \"]>\" missing?)";
    switch (fault.code) {
        case XML_ERR_ATTRIBUTE_NOT_STARTED: return L"an attribute value that is not in quotes";
        case XML_ERR_ATTRIBUTE_NOT_FINISHED: return L"an attribute value whose quote is never closed";
        case XML_ERR_DOCUMENT_EMPTY: return L"text outside the root element";
        case XML_ERR_DOCUMENT_END:
            // Parsing stops after the root element: whatever follows would be lost without a word.
            if (fault.next.starts_with("<!DOCTYPE")) return L"a document type declaration after the root element";
            if (fault.next.size() > 1 && fault.next[0] == '<' &&
                (std::isalpha(static_cast<unsigned char>(fault.next[1])) || fault.next[1] == '_' ||
                 static_cast<unsigned char>(fault.next[1]) >= 0x80))
                return L"a second root element";
            return L"text outside the root element";
        case XML_ERR_UNDECLARED_ENTITY:
        case XML_WAR_UNDECLARED_ENTITY: {
            // "Entity 'name' not defined"
            const size_t open = message.find('\'');
            const size_t close = open == std::string_view::npos ? open : message.find('\'', open + 1);
            if (close != std::string_view::npos)
                return Format(L"the entity &%s; is not defined", DecodeUtf8(message.substr(open + 1, close - open - 1)));
            break;
        }
        default: break;
    }
    return Format(L"not well-formed XML (%s)", DecodeUtf8(message));
}

// One pass of libxml2 over the bytes (line ends already as it counts them): the tree, or the first fault.
struct sParsed {
    std::optional<sEventElement> root;
    sXmlFault fault;
};

sParsed ParseXml(const std::string& text) {
    sParsed parsed;
    static std::once_flag initialised;
    std::call_once(initialised, [] { xmlInitParser(); });
    xmlParserCtxtPtr parser = xmlCreateMemoryParserCtxt(text.data(), static_cast<int>(text.size()));
    if (!parser || !parser->sax) {
        if (parser) xmlFreeParserCtxt(parser);
        parsed.fault.line = 1;
        parsed.fault.detail = L"out of memory";
        return parsed;
    }
    sTreeBuild build(text);
    build.parser = parser;
    parser->_private = &build;
    // The handlers of the plain (non-namespace) interface: names and attributes as written, no tree of
    // libxml2's own, no external document type, no entity but XML's five.
    xmlSAXHandler& sax = *parser->sax;
    std::memset(&sax, 0, sizeof sax);
    sax.initialized = 1;
    sax.startElement = StartElement;
    sax.endElement = EndElement;
    sax.characters = Characters;
    sax.ignorableWhitespace = Characters;
    sax.cdataBlock = Cdata;
    sax.entityDecl = EntityDecl;
    sax.unparsedEntityDecl = UnparsedEntityDecl;
    sax.attributeDecl = AttributeDecl;
    sax.getEntity = GetEntity;
    sax.getParameterEntity = GetParameterEntity;
    sax.warning = ParserFault;
    sax.error = ParserFault;
    sax.fatalError = ParserFault;
    // Character and predefined entity references expand in attribute values too (no other entity can
    // exist: the first declaration ends the parse). Nothing is fetched from the network.
    xmlCtxtUseOptions(parser, XML_PARSE_NONET | XML_PARSE_NOENT);
    xmlParseDocument(parser);
    // A fault that reached no handler still leaves the document not well-formed.
    if (!build.Failed() && !parser->wellFormed) {
        build.fault.line = 1;
        build.fault.message = "the parser stopped";
    }
    if (parser->myDoc) xmlFreeDoc(parser->myDoc);
    parser->myDoc = nullptr;
    xmlFreeParserCtxt(parser);
    // No element at all, and nothing but the prolog: a file without events.
    if (build.fault.code == XML_ERR_DOCUMENT_EMPTY && build.fault.atEnd && !build.anyElement) build.fault = {};
    if (build.fault.line != 0 && build.fault.detail.empty()) build.fault.detail = DescribeXmlFault(build.fault);
    parsed.fault = std::move(build.fault);
    parsed.root = std::move(build.root);
    return parsed;
}

}  // namespace

const std::string* sEventElement::Attribute(std::string_view attribute) const {
    for (const auto& [key, value] : attributes)
        if (key == attribute) return &value;
    return nullptr;
}

EventDocumentPtr ParseEventDocument(const std::string& listedPath, const std::string& bytes, sEventFileError& error) {
    const std::wstring fileLine = Format(L"ERROR initializing events from file %s. Exiting...", DecodeCp1252(listedPath));
    auto fail = [&](int line, std::wstring detail) {
        error = {line, fileLine, std::move(detail)};
        return nullptr;
    };
    // Not even a declaration: a file cut to nothing rather than one meant to hold no events.
    if (bytes.empty()) return fail(1, L"the file is empty");
    if (bytes.size() > static_cast<size_t>(kEventFileMaxBytes))
        return fail(1, Format(L"the file is larger than %i MB, the most an event file may hold",
                              static_cast<int>(kEventFileMaxBytes / (1024 * 1024))));
    // Texts are read as UTF-8 whatever the file says: one in another encoding would show garbled.
    if (const std::string encoding = DeclaredEncoding(bytes); !encoding.empty() && !IsUtf8Name(encoding))
        return fail(1, Format(L"the file declares the encoding %s; event files are UTF-8 and declare \"UTF-8\" or no "
                              L"encoding",
                              DecodeCp1252(encoding)));
    if (const char* other = OtherEncodingAtStart(bytes))
        return fail(1, Format(L"the file begins as %S text; event files are UTF-8", other));
    // libxml2 counts lines at LF alone: a lone CR (a line end to every reader of ours) becomes LF, which XML
    // reads the same.
    std::string text(bytes);
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')) text[i] = '\n';
    sParsed parsed = ParseXml(text);
    // A NUL is no character of XML, and libxml2 takes it for the end of the input: one at or before the first
    // fault is the fault.
    if (const size_t nul = text.find('\0'); nul != std::string::npos) {
        const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(nul), '\n'));
        if (parsed.fault.line == 0 || line <= parsed.fault.line) return fail(line, L"a NUL byte");
    }
    if (parsed.fault.line != 0) return fail(parsed.fault.line, std::move(parsed.fault.detail));
    auto document = std::make_unique<sEventDocument>();
    document->path = listedPath;
    document->root = std::move(parsed.root);
    return document;
}

std::string EventDocumentPath(const sEventDocument& document) { return document.path; }

bool ReadEventFileBytes(const std::string& path, std::string& bytes, std::wstring& why) {
    bytes.clear();
    // Only a plain file in the game is opened: a link out of it is refused before anything is read, and
    // opening a FIFO would wait for a writer, a device may never end.
    cGameFile file;
    if (!file.Open(path)) {
        switch (file.Fault()) {
            case eGameFileFault::kOutside: why = file.FaultText(); break;
            case eGameFileFault::kFolder:
            case eGameFileFault::kNotPlain: why = L"is no plain file (a folder, a FIFO or a device)"; break;
            default: why = L"cannot be read"; break;
        }
        return false;
    }
    if (!file.ReadAll(bytes, static_cast<uint64_t>(kEventFileMaxBytes))) {
        // Larger than the limit, or grown past it while read; else unreadable.
        struct stat info {};
        why = ::fstat(file.Descriptor(), &info) == 0 && info.st_size > kEventFileMaxBytes
                  ? Format(L"is larger than %i MB, the most an event file may hold",
                           static_cast<int>(kEventFileMaxBytes / (1024 * 1024)))
                  : L"cannot be read";
        return false;
    }
    return true;
}

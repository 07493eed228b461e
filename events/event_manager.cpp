// The scripted events: reading event_files.txt and parsing the event files it lists.
#include "events/event_manager.h"

#include <tinyxml.h>

#include "kit/console.h"
#include "kit/fatal.h"
#include "kit/format.h"
#include "kit/paths.h"
#include "kit/text_codec.h"

#include "kit/poison.h"

void cEventManager::sDeleteDocument::operator()(TiXmlDocument* document) const { delete document; }

cEventManager::cEventManager() = default;
cEventManager::~cEventManager() = default;

bool IsEventFileBelowData(std::string_view path) {
    if (path.empty()) return false;
    std::vector<std::string_view> components;
    size_t start = 0;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '\\' && path[i] != '/') continue;
        components.push_back(path.substr(start, i - start));
        start = i + 1;
    }
    if (components.size() < 2) return false;
    auto lower = [](std::string_view text) {
        std::string low(text);
        for (char& c : low)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return low;
    };
    if (lower(components[0]) != "data") return false;
    for (std::string_view component : components) {
        if (component.empty() || component == "." || component == "..") return false;
        if (component.find(':') != std::string_view::npos) return false;
        for (char c : component)
            if (static_cast<unsigned char>(c) < 0x20) return false;
    }
    return true;
}

void cEventManager::InitFromFiles(std::string_view scenarioName) {
    Log(L"Initializing XML events file");
    std::wstring indexPath = Format(L"data\\scenarios\\%S\\event_files.txt", std::string(scenarioName));
    documents_.clear();

    std::string index;
    if (!ReadFileBytes(ResolvePath(std::wstring_view(indexPath)), index)) return;  // a scenario without events

    for (std::string_view line : SplitLines(std::string_view(index))) {
        if (line.empty() || line[0] == ';') continue;
        std::string listed(line);
        std::wstring shown = DecodeCp1252(listed);
        // The index is outside input: a listed file must not reach beyond the game's data.
        if (!IsEventFileBelowData(listed)) FatalExit(Format(L"ERROR initializing events from file %s. Exiting...", shown), 1);
        std::string bytes;
        auto document = std::unique_ptr<TiXmlDocument, sDeleteDocument>(new TiXmlDocument(listed.c_str()));
        bool read = ReadFileBytes(ResolvePath(std::string_view(listed)), bytes);
        if (read) {
            document->Parse(bytes.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
            // Bytes after a NUL would be silently dropped by the parser: that file is not well-formed either.
            read = !document->Error() && bytes.find('\0') == std::string::npos;
        }
        if (!read) FatalExit(Format(L"ERROR initializing events from file %s. Exiting...", shown), 1);
        documents_.push_back(std::move(document));
    }
}

void cEventManager::Validate() {}

void cEventManager::LoadAll() {}

std::string cEventManager::DocumentPath(size_t index) const {
    return index < documents_.size() ? std::string(documents_[index]->Value()) : std::string();
}

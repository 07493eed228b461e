// pbem_hand_over.csv: whom an e-mail game's folder was sent to, the boxes kept for other players and the
// events pass handed on. Its layout is in game/saves.md.
#include "game/pbem_hand_over.h"

#include <climits>

#include "files/file_fields.h"
#include "files/game_folders.h"
#include "files/table_writer.h"
#include "kit/console.h"
#include "kit/format.h"
#include "kit/helpers.h"
#include "kit/line_file.h"
#include "kit/text_codec.h"

#include "kit/poison.h"

namespace {

// The highest event ID a Pending or Checked line may hold; a larger one ends the load.
constexpr int kMostEventId = 1000000;
// The highest player ID a To line may hold; 0 is accepted there as well.
constexpr int kMostPlayer = 1000;

}  // namespace

std::wstring EscapeHandOverField(std::wstring_view text) {
    std::wstring out;
    out.reserve(text.size());
    for (wchar_t c : text) {
        if (c == L'\\') out += L"\\\\";
        else if (c == L';') out += L"\\s";
        else if (c == L'\n') out += L"\\n";
        else if (c != L'\r') out += c;
    }
    return out;
}

std::wstring UnescapeHandOverField(std::wstring_view text) {
    std::wstring out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash that ends the text has nothing to escape and is kept as it is.
        if (text[i] != L'\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const wchar_t next = text[++i];
        // Any character other than s and n stands for itself, which is how a doubled backslash
        // becomes a single one.
        out += next == L's' ? L';' : next == L'n' ? L'\n' : next;
    }
    return out;
}

// Builds the whole file in memory and writes it in one go. Each record starts with its own line
// break, so the header needs none, and the last line gets its break at the end.
bool WritePbemHandOver(std::wstring_view folder, const sPbemHandOver& record) {
    cTableWriter out;
    if (!out.Open(FileInFolder(folder, kPbemHandOverFile))) return false;
    std::wstring text = L"#E-mail hand-over: To;player | Pending;event | Checked;events | Box;country;caption;text | "
                        L"Convoys;country | Convoy;from;to;cargo;needed;used;lost;status;details";
    text += Format(L"\nTo;%i;", record.addressee);
    // Checked events are written only together with a pending event. Without these lines the
    // loader keeps the default of -1 and an empty list.
    if (record.pendingEvent >= 0) {
        text += Format(L"\nPending;%i;", record.pendingEvent);
        text += L"\nChecked;";
        for (int id : record.checkedEvents) text += Format(L"%i;", id);
    }
    // Every text goes through this, so escaping and the closing ';' cannot be forgotten for one
    // field.
    const auto field = [](std::wstring_view value) { return EscapeHandOverField(value) + L";"; };
    for (const sKeptBox& box : record.kept) {
        if (!box.convoyResults) {
            text += Format(L"\nBox;%i;", box.countryId) + field(box.caption) + field(box.text);
            continue;
        }
        // The Convoys line opens the box and its rows must follow directly: the loader adds a
        // Convoy row to the box it read last.
        text += Format(L"\nConvoys;%i;", box.countryId);
        for (const sConvoyResult& r : box.convoys)
            text += L"\nConvoy;" + field(r.from) + field(r.to) + field(r.cargo) +
                    Format(L"%i;%i;%i;", r.stpNeeded, r.stpUsed, r.stpLost) + field(r.status) + field(r.details);
    }
    out.WriteRaw(EncodeUtf16le(text + L"\n"));
    return out.Close();
}

void LoadPbemHandOver(std::wstring_view folderPattern, int countryCount, sPbemHandOver& record) {
    // Reset first, so nothing of an earlier game survives when the file is absent.
    record = sPbemHandOver{};
    const std::wstring path = PatternFile(folderPattern, kPbemHandOverFile);
    cLineFile file;
    // None: a game not played by e-mail, or a folder of an older program.
    if (!FileExists(path) || !file.Load(path, cLineFile::eText::kUtf16le)) return;
    RequireHeaderLine(file, path);
    while (file.Next()) {
        const long long line = file.LineNumber();
        if (file.Line().empty() || file.IsComment()) continue;
        // Just one empty field is dropped below, so an empty text still counts: Box;3;Hello;;
        // splits into five fields and leaves the four a Box needs.
        std::vector<std::wstring> fields = file.Fields(true);
        // Every line ends with ';': its last field is empty.
        if (!fields.empty() && fields.back().empty()) fields.pop_back();
        const std::wstring kind = fields.empty() ? std::wstring() : fields[0];
        // The count includes the kind itself, so To with its player makes 2. It has to run before
        // fields are read by index, and it relies on LoadError not returning.
        const auto need = [&](size_t count) {
            if (fields.size() != count)
                LoadError(path, line, kind, Format(L"%i fields where %i belong", static_cast<int>(fields.size()),
                                                   static_cast<int>(count)));
        };
        const auto country = [&](const std::wstring& text) { return RequireInt(text, path, line, L"country", 1, countryCount); };
        if (kind == L"To") {
            need(2);
            record.addressee = RequireInt(fields[1], path, line, L"player", 0, kMostPlayer);
        } else if (kind == L"Pending") {
            need(2);
            record.pendingEvent = RequireInt(fields[1], path, line, L"event", 0, kMostEventId);
        } else if (kind == L"Checked") {
            // No field count is required here: a pass that had checked nothing writes a bare
            // Checked line.
            for (size_t i = 1; i < fields.size(); ++i)
                record.checkedEvents.push_back(RequireInt(fields[i], path, line, L"event", 0, kMostEventId));
        } else if (kind == L"Box") {
            need(4);
            sKeptBox box;
            box.countryId = country(fields[1]);
            box.caption = UnescapeHandOverField(fields[2]);
            box.text = UnescapeHandOverField(fields[3]);
            record.kept.push_back(std::move(box));
        } else if (kind == L"Convoys") {
            need(2);
            sKeptBox box;
            box.countryId = country(fields[1]);
            box.convoyResults = true;
            record.kept.push_back(std::move(box));
        } else if (kind == L"Convoy") {
            need(9);
            if (record.kept.empty() || !record.kept.back().convoyResults)
                LoadError(path, line, kind, L"a convoy's row before its country's Convoys line");
            sConvoyResult r;
            r.from = UnescapeHandOverField(fields[1]);
            r.to = UnescapeHandOverField(fields[2]);
            r.cargo = UnescapeHandOverField(fields[3]);
            // The three amounts may be any int, negative ones too, as the writer puts no limit on
            // them.
            r.stpNeeded = RequireInt(fields[4], path, line, L"needed", INT_MIN, INT_MAX);
            r.stpUsed = RequireInt(fields[5], path, line, L"used", INT_MIN, INT_MAX);
            r.stpLost = RequireInt(fields[6], path, line, L"lost", INT_MIN, INT_MAX);
            r.status = UnescapeHandOverField(fields[7]);
            r.details = UnescapeHandOverField(fields[8]);
            record.kept.back().convoys.push_back(std::move(r));
        } else {
            // An unknown kind stops the load instead of being skipped, and so does a line whose
            // first field is empty.
            LoadError(path, line, L"kind", Format(L"\"%s\" is no line of the hand-over", kind));
        }
    }
}

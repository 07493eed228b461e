// The save set written in the save order.
#include "files/save_set.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "countries/country_list.h"
#include "files/ai_data_file.h"
#include "files/commander_files.h"
#include "files/country_files.h"
#include "files/recon_files.h"
#include "files/unit_files.h"
#include "files/file_fields.h"
#include "files/game_folders.h"
#include "files/table_writer.h"
#include "kit/console.h"
#include "kit/fatal.h"
#include "kit/format.h"
#include "kit/game_file.h"
#include "kit/helpers.h"
#include "kit/io_failure.h"
#include "kit/line_file.h"
#include "kit/md5.h"
#include "kit/paths.h"
#include "kit/text_codec.h"
#include "map/hex_map.h"
#include "map/load_errors.h"
#include "map/topography.h"

#include "kit/poison.h"

namespace {

using Sources = sSaveSetSources;

// Each writer reports its own failure in the log; a file that is not whole fails the set.
constexpr sSaveSetFile kFiles[kSaveSetFileCount] = {
    {L"PlayerDefinedPlaces.txt", eSaveFileKind::kText, [](std::wstring_view f, const Sources& s) { return WritePlayerDefinedPlaces(f, *s.map); }},
    {L"ai_data.csv", eSaveFileKind::kText, [](std::wstring_view f, const Sources& s) { return WriteAiData(f, *s.countries); }},
    {L"air_units.csv", eSaveFileKind::kText, [](std::wstring_view f, const Sources& s) { return WriteAirUnits(f, *s.units); }},
    {L"cities.csv", eSaveFileKind::kText, [](std::wstring_view f, const Sources& s) { return WriteCities(f, *s.cities); }},
    {L"sea_nodes.csv", eSaveFileKind::kText, [](std::wstring_view f, const Sources& s) { return WriteSeaNodes(f, *s.seaGraph); }},
    {L"cities_supply_info.csv", eSaveFileKind::kText,
     [](std::wstring_view f, const Sources& s) { return WriteCitiesSupplyInfo(f, *s.cities, s.countries->Count()); }},
    {L"cities_convoy_info.csv", eSaveFileKind::kText,
     [](std::wstring_view f, const Sources& s) { return WriteCitiesConvoyInfo(f, *s.cities, s.countries->Count()); }},
    {L"commanders.csv", eSaveFileKind::kText, [](std::wstring_view f, const Sources& s) { return WriteCommanders(f, *s.units); }},
    {L"convoys.csv", eSaveFileKind::kText, [](std::wstring_view f, const Sources& s) { return WriteConvoys(f, *s.seaGraph, *s.convoys); }},
    {L"countries.csv", eSaveFileKind::kText, [](std::wstring_view f, const Sources& s) { return WriteCountries(f, *s.countries); }},
    {L"flags.txt", eSaveFileKind::kText, [](std::wstring_view f, const Sources& s) { return WriteFlags(f, *s.eventFlags); }},
    {L"fleets.csv", eSaveFileKind::kText, [](std::wstring_view f, const Sources& s) { return WriteFleets(f, *s.fleets); }},
    {L"land_units.csv", eSaveFileKind::kText, [](std::wstring_view f, const Sources& s) { return WriteLandUnits(f, *s.units); }},
    {L"losses.csv", eSaveFileKind::kText, [](std::wstring_view f, const Sources& s) { return WriteLosses(f, *s.countries, *s.relations); }},
    {L"map.brv", eSaveFileKind::kBinary, [](std::wstring_view f, const Sources& s) { return s.map->SaveToFile(f); }},
    {L"Info.ini", eSaveFileKind::kText, [](std::wstring_view f, const Sources& s) { return !s.info || WriteSaveInfo(f, *s.info, s.savedAt); }},
    {L"naval_units.csv", eSaveFileKind::kText, [](std::wstring_view f, const Sources& s) { return WriteNavalUnits(f, *s.units); }},
    {L"relations.csv", eSaveFileKind::kText, [](std::wstring_view f, const Sources& s) { return WriteRelations(f, *s.countries, *s.relations); }},
    {L"topography.csv", eSaveFileKind::kText,
     [](std::wstring_view f, const Sources& s) { return WriteTopography(f, *s.movement, s.countries->Count()); }},
    {L"unit_names.csv", eSaveFileKind::kText, [](std::wstring_view f, const Sources& s) { return WriteUnitNames(f, *s.unitNamesBytes); }},
    {L"airship_attacks.csv", eSaveFileKind::kUtf16Text, [](std::wstring_view f, const Sources& s) { return WriteAirshipAttacks(f, *s.countries); }},
    {L"airrecon_units.csv", eSaveFileKind::kText, [](std::wstring_view f, const Sources& s) { return WriteAirReconUnits(f, *s.countries); }},
    {L"reports.dat", eSaveFileKind::kBinary, [](std::wstring_view f, const Sources& s) { return s.writeReports && s.writeReports(f); }},
    {L"auto_events.csv", eSaveFileKind::kText, [](std::wstring_view f, const Sources& s) { return s.writeAutoEvents && s.writeAutoEvents(f); }},
    {L"pbem_hand_over.csv", eSaveFileKind::kUtf16Text,
     [](std::wstring_view f, const Sources& s) { return s.writePbemHandOver && s.writePbemHandOver(f); }},
};

}  // namespace

std::span<const sSaveSetFile, kSaveSetFileCount> SaveSetFiles() { return kFiles; }

bool WriteSaveSet(std::wstring_view folder, const sSaveSetSources& from) {
    for (const sSaveSetFile& file : kFiles) {
        if (!file.write(folder, from)) {
            Log(L"ERROR: the save set in %s is incomplete", std::wstring(folder));
            return false;
        }
    }
    return SealSaveSet(folder);
}

namespace {

std::string EndLineBytes(eSaveFileKind kind, bool lineBreakFirst) {
    std::wstring text = (lineBreakFirst ? L"\r\n" : L"") + DecodeCp1252(kSaveEndLine) + L"\r\n";
    return kind == eSaveFileKind::kUtf16Text ? EncodeUtf16le(text) : EncodeCp1252(text);
}

// The file's last line that holds more than blanks, decoded; empty when there is none.
std::wstring LastLine(const std::string& bytes, eSaveFileKind kind) {
    const std::wstring text = kind == eSaveFileKind::kUtf16Text ? DecodeUtf16le(bytes) : DecodeCp1252(bytes);
    size_t end = text.size();
    while (end > 0 && (text[end - 1] == L'\r' || text[end - 1] == L'\n' || text[end - 1] == L' ' || text[end - 1] == L'\t'))
        --end;
    size_t begin = end;
    while (begin > 0 && text[begin - 1] != L'\r' && text[begin - 1] != L'\n') --begin;
    return text.substr(begin, end - begin);
}

bool HasEndLine(const std::string& bytes, eSaveFileKind kind) { return LastLine(bytes, kind) == DecodeCp1252(kSaveEndLine); }

// Why a text file does not end with the end line: a row added after it, or the file cut short.
std::wstring EndLineProblem(const std::string& bytes, eSaveFileKind kind) {
    const std::wstring end = DecodeCp1252(kSaveEndLine);
    const std::wstring text = kind == eSaveFileKind::kUtf16Text ? DecodeUtf16le(bytes) : DecodeCp1252(bytes);
    for (size_t begin = 0; begin < text.size();) {
        size_t stop = text.find_first_of(L"\r\n", begin);
        if (stop == std::wstring::npos) stop = text.size();
        std::wstring_view line(text.data() + begin, stop - begin);
        while (!line.empty() && (line.back() == L' ' || line.back() == L'\t')) line.remove_suffix(1);
        if (line == end) return L"has a row after its end line (" + end + L")";
        begin = stop + 1;
    }
    return L"is cut short (its last line is not " + end + L")";
}

bool EndsInLineBreak(const std::string& bytes, eSaveFileKind kind) {
    const size_t unit = kind == eSaveFileKind::kUtf16Text ? 2 : 1;
    if (bytes.size() < unit) return false;
    const char last = bytes[bytes.size() - unit];
    return last == '\n' || last == '\r';
}

// A binary file's size and digest, read a piece at a time: a long war's report log runs to megabytes.
bool DigestFile(cGameFile& opened, size_t& size, std::string& digest) {
    std::FILE* file = opened.TakeStream();
    if (!file) return false;
    cMd5 md5;
    size = 0;
    char piece[64 * 1024];
    for (size_t n; (n = std::fread(piece, 1, sizeof piece, file)) > 0; size += n) md5.Update(piece, n);
    const bool ok = !std::ferror(file);
    std::fclose(file);
    digest = md5.FinishHex();
    return ok;
}

// A file of a set that is not whole was written and is not read as written: a failure to read, not a rule.
[[noreturn]] void RefuseFile(const std::wstring& path, std::wstring_view problem, int error = 0) {
    NoteIoFailure(path, error, false);
    FatalExit(Format(L"ERROR: %s %s; the save is not whole and is not loaded", path, std::wstring(problem)), 1);
}

const sSaveSetFile* SetFileNamed(std::wstring_view name) {
    for (const sSaveSetFile& file : kFiles)
        if (name == file.name) return &file;
    return nullptr;
}

}  // namespace

bool SealSaveSet(std::wstring_view folder) {
    std::wstring manifest = L"#Files of this save: name;bytes;MD5 (every text file ends with the line " +
                            DecodeCp1252(kSaveEndLine) + L")";
    for (const sSaveSetFile& file : kFiles) {
        const std::wstring path = FileInFolder(folder, file.name);
        std::string bytes;
        cGameFile opened;
        // A text file is opened for writing too: the end line its writer left out goes through the descriptor
        // that was read.
        const bool text = file.kind != eSaveFileKind::kBinary;
        // A writer that writes nothing (a set without its Info.ini) leaves nothing to list.
        if (!opened.Open(ResolvePath(std::wstring_view(path)), text) && opened.Fault() == eGameFileFault::kMissing) continue;
        // A read-back follows within the replacement: each file's bytes and digest wait for it, so that it reads
        // and digests nothing a second time.
        const bool handOn = cReadOnceScope::Active();
        if (file.kind == eSaveFileKind::kBinary) {
            size_t size = 0;
            std::string digest;
            const bool read = handOn ? opened.ReadAll(bytes) : DigestFile(opened, size, digest);
            if (!read) {
                NoteIoFailure(path, errno, false);
                Log(L"ERROR: cannot read %s back", path);
                return false;
            }
            if (handOn) {
                size = bytes.size();
                digest = Md5Hex(bytes);
            }
            manifest += Format(L"\n%s;%i;%S", std::wstring(file.name), static_cast<int>(size), digest);
            opened.HandOn(std::move(bytes), digest);
            continue;
        }
        if (!opened.ReadAll(bytes)) {
            NoteIoFailure(path, errno, false);
            Log(L"ERROR: cannot read %s back", path);
            return false;
        }
        if (!HasEndLine(bytes, file.kind)) {
            const std::string end = EndLineBytes(file.kind, !bytes.empty() && !EndsInLineBreak(bytes, file.kind));
            if (!opened.Append(end)) {
                NoteIoFailure(path, errno, true);
                Log(L"ERROR: writing %s failed", path);
                return false;
            }
            bytes += end;
        }
        const std::string digest = Md5Hex(bytes);
        manifest += Format(L"\n%s;%i;%S", std::wstring(file.name), static_cast<int>(bytes.size()), digest);
        // Handed on as the file stands now, its end line added.
        opened.HandOn(std::move(bytes), digest);
    }
    manifest += L"\n" + DecodeCp1252(kSaveEndLine) + L"\n";
    cTableWriter out;
    if (!out.Open(FileInFolder(folder, kSaveManifestName))) return false;
    out.Write(manifest);
    return out.Close();
}

namespace {

// A folder without its manifest whose text files carry end lines was written by a save of this program: the
// manifest alone was lost, and each text file still tells whether it is whole.
void RequireEndLinesWithoutManifest(std::wstring_view folderPattern) {
    std::vector<std::pair<std::wstring, std::wstring>> texts;  // each file with its end line's problem
    bool anyEnds = false;
    for (const sSaveSetFile& file : kFiles) {
        if (file.kind == eSaveFileKind::kBinary) continue;
        const std::wstring path = PatternFile(folderPattern, file.name);
        std::string bytes;
        if (!FileExists(path) || !ReadGameFile(path, bytes)) continue;
        const bool ends = HasEndLine(bytes, file.kind);
        anyEnds = anyEnds || ends;
        texts.emplace_back(path, ends ? std::wstring() : EndLineProblem(bytes, file.kind));
    }
    if (!anyEnds) return;
    for (const auto& [path, problem] : texts)
        if (!problem.empty()) RefuseFile(path, problem);
}

}  // namespace

void RequireWholeSaveSet(std::wstring_view folderPattern) {
    const std::wstring manifestPath = PatternFile(folderPattern, kSaveManifestName);
    if (!FileExists(manifestPath)) {
        RequireEndLinesWithoutManifest(folderPattern);
        return;
    }
    std::string manifest;
    if (!ReadGameFile(manifestPath, manifest)) RefuseFile(manifestPath, L"cannot be read", errno);
    if (manifest.empty()) RefuseFile(manifestPath, L"is empty");
    if (!HasEndLine(manifest, eSaveFileKind::kText)) RefuseFile(manifestPath, EndLineProblem(manifest, eSaveFileKind::kText));

    cLineFile lines;
    if (!lines.Load(manifestPath)) RefuseFile(manifestPath, L"cannot be read", errno);
    std::set<std::wstring> listed;
    while (lines.Next()) {
        if (lines.Line().empty() || lines.IsComment()) continue;
        const long long line = lines.LineNumber();
        const std::vector<std::wstring> fields = lines.Fields(true);
        if (fields.size() != 3) LoadError(manifestPath, line, L"name;bytes;MD5", L"the line does not have three fields");
        const sSaveSetFile* file = SetFileNamed(fields[0]);
        if (!file) LoadError(manifestPath, line, L"name", Format(L"%s is no file of a save", fields[0]));
        if (!listed.insert(fields[0]).second) LoadError(manifestPath, line, L"name", Format(L"%s is listed twice", fields[0]));
        const int size = RequireInt(fields[1], manifestPath, line, L"bytes", 0, INT_MAX);
        const std::string digest = EncodeCp1252(fields[2]);
        if (digest.size() != 32 || digest.find_first_not_of("0123456789abcdef") != std::string::npos)
            LoadError(manifestPath, line, L"MD5", L"not 32 hexadecimal digits");

        const std::wstring path = PatternFile(folderPattern, file->name);
        std::string bytes;
        cGameFile opened;
        // Missing, a folder or unreadable: named as every reader names a file it cannot open.
        if (!opened.Open(ResolvePath(std::wstring_view(path))) || !opened.ReadAll(bytes))
            FileOpenError(path, Format(L"%s is listed in the save's manifest and cannot be read", path));
        if (bytes.empty()) RefuseFile(path, L"is empty");
        // The digest the save computed of these very bytes when they were handed on with them.
        const std::string actual = opened.HandedOnDigest().empty() ? Md5Hex(bytes) : opened.HandedOnDigest();
        const bool same = static_cast<int>(bytes.size()) == size && actual == digest;
        if (file->kind == eSaveFileKind::kBinary) {
            // Nobody edits a binary file by hand: any difference is damage.
            if (static_cast<int>(bytes.size()) < size) RefuseFile(path, Format(L"is cut short (%i of %i bytes)", static_cast<int>(bytes.size()), size));
            if (!same) RefuseFile(path, L"is damaged (its size or digest differs from the save's manifest)");
        } else {
            if (!HasEndLine(bytes, file->kind))
                RefuseFile(path, EndLineProblem(bytes, file->kind));
            // Read back by the save that wrote it, a difference is damage, not a player's edit.
            if (!same && cReadOnceScope::Active()) RefuseFile(path, L"differs from what the save wrote");
            if (!same) Log(L"%s differs from the save's manifest: changed after the save", path);
        }
        // Its reader takes these very bytes where it may (a save read back): checked once, read once.
        opened.HandOn(std::move(bytes), actual);
    }
    // A file the manifest leaves out was not written with the save; a text file of it still shows whether it
    // is whole by its end line.
    for (const sSaveSetFile& file : kFiles) {
        const std::wstring path = PatternFile(folderPattern, file.name);
        if (listed.contains(file.name) || !FileExists(path)) continue;
        Log(L"%s is not in the save's manifest", path);
        std::string bytes;
        if (file.kind == eSaveFileKind::kBinary || !ReadGameFile(path, bytes)) continue;
        if (bytes.empty()) RefuseFile(path, L"is empty");
        if (!HasEndLine(bytes, file.kind))
            RefuseFile(path, L"is cut short (its last line is not " + DecodeCp1252(kSaveEndLine) + L")");
    }
}

// The load's fatal errors about whole files.
#include "map/load_errors.h"

#include <cerrno>
#include <filesystem>
#include <string>

#include "framework/string_base.h"
#include "kit/console.h"
#include "kit/fatal.h"
#include "kit/format.h"
#include "kit/game_file.h"
#include "kit/io_failure.h"
#include "kit/paths.h"
#include "kit/text_codec.h"

#include "kit/poison.h"

namespace {

[[noreturn]] void FailNaming(const char* key, std::wstring_view path) {
    FatalExit(Format(std::wstring_view(gStringBase.LookupText(key)), std::wstring(path)), 1);
}

}  // namespace

void FileOpenError(std::wstring_view path, std::wstring_view logLine) {
    // The reader's failing call set it; a save reading its new set back tells a failure to read by it.
    const int error = errno;
    if (!logLine.empty()) Log(logLine);
    // What the game's opener finds there, without reading it.
    std::string realPlace;
    const eGameFileFault fault = ExamineGameFile(ResolvePath(path), &realPlace);
    NoteIoFailure(path,
                  fault == eGameFileFault::kMissing  ? ENOENT
                  : fault == eGameFileFault::kFolder ? EISDIR
                  : fault == eGameFileFault::kNotPlain || fault == eGameFileFault::kOutside ? 0
                                                                                             : error,
                  false);
    switch (fault) {
        case eGameFileFault::kMissing: FailNaming("load_error:_%s_is_missing", path);
        case eGameFileFault::kFolder: FailNaming("load_error:_%s_is_a_folder", path);
        case eGameFileFault::kNotPlain: FailNaming("load_error:_%s_is_no_plain_file", path);
        case eGameFileFault::kOutside:
            FatalExit(
                Format(std::wstring_view(gStringBase.LookupText("load_error:_%s_leads_outside_the_game_folder_(to_%s)")),
                       std::wstring(path), DecodeUtf8(realPlace)),
                1);
        default: FailNaming("load_error:_%s_cannot_be_read", path);
    }
}

void TableLoadError(std::wstring_view path, long long line, std::wstring_view field, std::wstring_view problem) {
    FatalExit(TableErrorLine(path, line, field, problem), 1);
}

void TableLoadError(std::wstring_view logLine, std::wstring_view path, long long line, std::wstring_view field,
                    std::wstring_view problem) {
    Log(logLine);
    TableLoadError(path, line, field, problem);
}

void RequireGameFolder(std::wstring_view folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path resolved = ResolvePath(folder);
    // Before anything of it is listed: a folder linked out of the game (to /etc, to the root, to /dev) is told as
    // such, not as missing or empty.
    std::string realPlace;
    if (ExamineGameFolder(resolved.string(), &realPlace) == eGameFileFault::kOutside)
        FatalExit(Format(std::wstring_view(gStringBase.LookupText("load_error:_%s_leads_outside_the_game_folder_(to_%s)")),
                         std::wstring(folder), DecodeUtf8(realPlace)),
                  1);
    const fs::file_status status = fs::status(resolved, error);
    if (!fs::exists(status)) FailNaming("load_error:_game_folder_%s_does_not_exist", folder);
    if (!fs::is_directory(status)) FailNaming("load_error:_%s_is_a_file_not_a_game_folder", folder);
    if (fs::is_empty(resolved, error)) FailNaming("load_error:_game_folder_%s_is_empty", folder);
}

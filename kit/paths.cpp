// Paths: the game folder, the case-blind resolver for names from code and data, the name check.
#include "kit/paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cwctype>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "kit/game_file.h"
#include "kit/text_codec.h"

#include "kit/poison.h"

namespace fs = std::filesystem;

std::string ExecutableFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return ".";
    return exe.parent_path().string();
}

bool ChangeToExecutableFolder() {
    std::string folder = ExecutableFolder();
    return ::chdir(folder.c_str()) == 0;
}

namespace {

// The folder of the innermost cFreshFolderScope on this thread, empty for none.
thread_local std::string tFreshFolder;

// A path as components, backslashes taken as separators and empty and "." components left out.
struct sPathParts {
    bool absolute = false;
    std::vector<std::string> parts;
};

sPathParts SplitPath(std::string_view path) {
    sPathParts split;
    split.absolute = !path.empty() && (path[0] == '/' || path[0] == '\\');
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (!part.empty() && part != ".") split.parts.emplace_back(part);
        start = end + 1;
    }
    return split;
}

std::string Joined(const std::string& folder, const std::string& part) {
    if (folder.empty()) return part;
    return folder.back() == '/' ? folder + part : folder + '/' + part;
}

bool OnDisk(const std::string& path) {
    struct stat status;
    return ::stat(path.c_str(), &status) == 0;
}

// The entry of the folder whose name matches the part but for case; empty when there is none. A folder that
// leads outside the game is not listed.
std::string CaseBlindEntry(const std::string& folder, const std::string& part) {
    if (ExamineGameFolder(folder.empty() ? "." : folder) != eGameFileFault::kNone) return {};
    std::wstring want = DecodeUtf8(part);
    for (wchar_t& c : want) c = static_cast<wchar_t>(towlower(c));
    std::error_code ec;
    fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), ec), endIt;
    for (; !ec && it != endIt; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        std::wstring name = DecodeUtf8(entry);
        for (wchar_t& c : name) c = static_cast<wchar_t>(towlower(c));
        if (name == want) return entry;
    }
    return {};
}

// The first `count` components resolved; `exists` tells whether the result is on disk. A path that exists as
// named costs one look at the disk (a save asks for dozens of paths); a folder is searched only for a component
// missing as named.
std::string ResolveParts(const sPathParts& path, size_t count, bool& exists) {
    std::string named = path.absolute ? "/" : "";
    for (size_t i = 0; i + 1 < count; ++i) named = Joined(named, path.parts[i]);
    // A name directly in the fresh folder stands as named whether it is there yet or not: no look at the disk.
    const bool inFreshFolder = count > 0 && !tFreshFolder.empty() && named == tFreshFolder;
    if (count > 0) named = Joined(named, path.parts[count - 1]);
    if (inFreshFolder) {
        exists = true;
        return named;
    }
    if (count == 0 || OnDisk(named)) {
        exists = true;
        return named;
    }
    const std::string folder = ResolveParts(path, count - 1, exists);
    const std::string& part = path.parts[count - 1];
    std::string candidate = Joined(folder, part);
    if (!exists) return candidate;
    exists = candidate != named && OnDisk(candidate);
    if (exists || part == "..") return candidate;
    if (!tFreshFolder.empty() && folder == tFreshFolder) return candidate;
    const std::string entry = CaseBlindEntry(folder, part);
    if (entry.empty()) return candidate;
    candidate = Joined(folder, entry);
    exists = OnDisk(candidate);  // a dangling link is listed, yet leads nowhere
    return candidate;
}

}  // namespace

std::string ResolvePath(std::string_view path) {
    const sPathParts split = SplitPath(path);
    bool exists = false;
    return ResolveParts(split, split.parts.size(), exists);
}

std::string ResolvePath(std::wstring_view path) { return ResolvePath(EncodeUtf8(path)); }

cFreshFolderScope::cFreshFolderScope(const std::string& folder) : previous_(std::move(tFreshFolder)) {
    // Named as ResolveParts joins a path's components: no "." and no trailing slash.
    tFreshFolder = ResolvePath(std::string_view(folder));
    while (tFreshFolder.size() > 1 && tFreshFolder.back() == '/') tFreshFolder.pop_back();
}

cFreshFolderScope::~cFreshFolderScope() { tFreshFolder = std::move(previous_); }

bool IsSafeComponent(std::wstring_view name) {
    if (name.empty() || name == L"." || name == L".." || name.front() == L'.') return false;
    for (wchar_t c : name) {
        if (c == L'/' || c == L'\\' || c == L':' || IsControlOrInvisible(c)) return false;
    }
    return name.find(L"..") == std::wstring_view::npos;
}

// Paths: the game folder, the case-blind resolver for names from code and data, the name check.
#include "kit/paths.h"

#include <unistd.h>

#include <cwctype>
#include <filesystem>
#include <system_error>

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

std::string ResolvePath(std::string_view path) {
    std::string p(path);
    for (char& c : p)
        if (c == '\\') c = '/';
    if (p.empty()) return p;

    fs::path result = p[0] == '/' ? fs::path("/") : fs::path();
    size_t start = p[0] == '/' ? 1 : 0;
    bool exists = true;  // the folder built so far exists, so its entries can be searched
    while (start <= p.size()) {
        size_t end = p.find('/', start);
        if (end == std::string::npos) end = p.size();
        std::string part = p.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") {
            if (end == p.size()) break;
            continue;
        }
        fs::path candidate = result / part;
        std::error_code ec;
        // One look at the disk for a component that exists as named (a save asks for dozens of paths).
        bool found = exists && fs::exists(candidate, ec);
        if (exists && !found && part != "..") {
            fs::path folder = result.empty() ? fs::path(".") : result;
            std::wstring want = DecodeUtf8(part);
            for (wchar_t& c : want) c = static_cast<wchar_t>(towlower(c));
            fs::directory_iterator it(folder, ec), endIt;
            for (; !ec && it != endIt; it.increment(ec)) {
                std::wstring name = DecodeUtf8(it->path().filename().string());
                for (wchar_t& c : name) c = static_cast<wchar_t>(towlower(c));
                if (name == want) {
                    candidate = result / it->path().filename();
                    found = fs::exists(candidate, ec);  // a dangling link is listed, yet leads nowhere
                    break;
                }
            }
        }
        exists = found;
        result = candidate;
        if (end == p.size()) break;
    }
    return result.string();
}

std::string ResolvePath(std::wstring_view path) { return ResolvePath(EncodeUtf8(path)); }

bool IsSafeComponent(std::wstring_view name) {
    if (name.empty() || name == L"." || name == L".." || name.front() == L'.') return false;
    for (wchar_t c : name) {
        if (c == L'/' || c == L'\\' || c == L':' || c < 0x20 || c == 0x7F) return false;
    }
    return name.find(L"..") == std::wstring_view::npos;
}

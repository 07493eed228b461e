// Map tool: builds map.brv from a readable map source, and runs the weather merge of a scenario folder.
#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "kit/console.h"
#include "kit/fatal.h"
#include "kit/format.h"
#include "kit/text_codec.h"
#include "map/hex_map.h"
#include "map/map_source.h"

#include "kit/poison.h"

namespace {

void PrintUsage() {
    std::fputs("usage: brvmap build <source.txt> <map.brv>\n"
               "       brvmap weather <scenario folder>   (reads map.brv and the weather tables there,\n"
               "                                          writes output_map.brv beside them)\n",
               stderr);
}

// The tool's log goes to a file of its own; its lines are echoed to the terminal at the end.
void EchoLog(const std::string& path) {
    gConsole.Flush();  // the lines gather in memory until then
    std::string bytes;
    if (!ReadFileBytes(path, bytes)) return;
    const std::wstring text = DecodeUtf16le(bytes);
    for (auto line : SplitLines(std::wstring_view(text))) std::fprintf(stderr, "%s\n", EncodeUtf8(line).c_str());
    std::remove(path.c_str());
}

int Build(const std::string& sourcePath, const std::string& outputPath) {
    std::string source;
    if (!ReadFileBytes(sourcePath, source)) {
        std::fprintf(stderr, "%s: cannot read the file\n", sourcePath.c_str());
        return 1;
    }
    cMap map;
    sMapSourceError error;
    if (!BuildMapFromSource(source, map, error)) {
        std::fprintf(stderr, "%s:%d: %s\n", sourcePath.c_str(), error.line, EncodeUtf8(error.message).c_str());
        return 1;
    }
    if (!map.WriteFile(outputPath)) {
        std::fprintf(stderr, "%s: cannot write the map\n", outputPath.c_str());
        return 1;
    }
    std::printf("%s: %dx%d hexes\n", outputPath.c_str(), map.GetWidth(), map.GetHeight());
    return 0;
}

int Weather(const std::string& folder) {
    const std::string logPath = (std::filesystem::temp_directory_path() / ("brvmap-log-" + std::to_string(::getpid()) + ".txt")).string();
    gConsole.OpenAt(logPath);
    SetFatalTeardown([logPath] { EchoLog(logPath); });
    const bool saved = cMap::LoadWithWeather(DecodeUtf8(folder) + L"/%s");
    EchoLog(logPath);
    return saved ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "build" && argc == 4) return Build(argv[2], argv[3]);
    if (command == "weather" && argc == 3) return Weather(argv[2]);
    PrintUsage();
    return 2;
}

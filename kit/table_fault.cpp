// A fault of a table's text that the kit's readers find themselves.
#include "kit/table_fault.h"

#include <atomic>

#include "kit/console.h"
#include "kit/fatal.h"
#include "kit/format.h"

#include "kit/poison.h"

namespace {

// Turns the position of a NUL byte in a table's text into one line naming file, line and field,
// then ends the program's load or logs it. The wording comes from the installed maker, or from the
// English frame while the pointer is null.
std::atomic<TableFaultLineMaker> gMaker = nullptr;

}  // namespace

void SetTableFaultLineMaker(TableFaultLineMaker maker) { gMaker = maker; }

std::wstring NulInTableLine(std::wstring_view path, std::wstring_view before) {
    long long line = 1;
    int field = 1;
    for (size_t i = 0; i < before.size(); ++i) {
        const wchar_t c = before[i];
        if (c == L'\r' || c == L'\n') {
            if (c == L'\r' && i + 1 < before.size() && before[i + 1] == L'\n') ++i;
            ++line;
            field = 1;
        } else if (c == L';') {
            ++field;
        }
    }
    const std::wstring fieldName = Format(L"%i", field);
    const std::wstring problem = L"a NUL byte, which no text of a table holds (saved in another encoding, or damaged)";
    // The pointer is loaded once, so the test and the call use the same maker.
    if (const TableFaultLineMaker maker = gMaker) return maker(path, line, fieldName, problem);
    return Format(L"ERROR: %s line %i, field %s: %s", std::wstring(path), static_cast<int>(line), fieldName, problem);
}

// For kRefusesTheFile this only logs and returns; refusing the file is left to the caller.
void RefuseNulInTable(std::wstring_view path, std::wstring_view before, eNulByte nul) {
    const std::wstring line = NulInTableLine(path, before);
    if (nul == eNulByte::kEndsTheLoad) FatalExit(line, 1);
    Log(line);
}

// The screen-layout table and the interface fonts.
#include "framework/gui_layout.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <map>
#include <mutex>
#include <optional>

#include "framework/string_base.h"
#include "kit/console.h"
#include "kit/fatal.h"
#include "kit/format.h"
#include "kit/game_file.h"
#include "kit/paths.h"
#include "framework/preferences.h"
#include "kit/text_codec.h"
#include "platform/text.h"

#include "kit/poison.h"

std::array<sLayoutRect, kLayoutCount> GuiLayout::table_ = {};
std::array<int, kLayoutCount> GuiLayout::lines_ = {};
std::array<bool, kLayoutCount> GuiLayout::warned_ = {};
std::wstring GuiLayout::fileName_;
std::array<sFontRecord, kFontCount> GuiLayout::fonts_ = {};
sFrameRect gMinimapFrame;
std::vector<sDisplayMode> gDisplayModes;

namespace {

// Lines of a text file read as text: at most 999 characters at a time.
constexpr size_t kLinePiece = 999;

struct sGroup {
    int head, first, last;
};
constexpr sGroup kGroups[] = {
    {82, 83, 171},    {252, 253, 258},  {480, 481, 505},  {550, 551, 578},  {630, 631, 640},  {667, 668, 673},
    {675, 676, 677},  {678, 679, 680},  {681, 682, 683},  {684, 685, 688},  {689, 690, 693},  {694, 695, 700},
    {701, 702, 707},  {708, 709, 714},  {715, 716, 721},  {722, 723, 728},  {730, 731, 733},  {740, 741, 757},
    {790, 791, 800},  {810, 811, 826},  {840, 841, 852},  {860, 861, 871},  {880, 881, 894},  {900, 901, 919},
    {930, 931, 938},  {940, 941, 956},  {960, 961, 968},  {1010, 1011, 1025},
};

constexpr int kPanelFrames[] = {350, 400, 450, 600};

std::mutex gHooksLock;
// By default the layout's fonts are the platform's, one per face, height and weight, kept until the end
// (so releasing one is nothing to do).
sFontFactory PlatformFonts() {
    return {[](std::wstring_view face, int height, int weight) {
                return static_cast<FontHandle>(CreateFont(face, height, weight));
            },
            [](FontHandle) {}};
}
sFontFactory& FontFactory() {
    static sFontFactory factory = PlatformFonts();
    return factory;
}
std::map<int, std::function<bool(int, int)>>& PanelShifters() {
    static std::map<int, std::function<bool(int, int)>> shifters;
    return shifters;
}

// The non-empty fields of a line: runs of ';' count as one separator.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (start <= line.size()) {
        size_t end = line.find(';', start);
        if (end == std::string_view::npos) end = line.size();
        if (end > start) fields.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

// The whole field (blanks at either end aside) is a whole number, or there is none: an optional sign and
// digits. One beyond the int range is held to it, as the text-to-integer conversion holds it.
std::optional<int> WholeNumber(std::string_view field) {
    while (!field.empty() && (field.front() == ' ' || field.front() == '\t')) field.remove_prefix(1);
    while (!field.empty() && (field.back() == ' ' || field.back() == '\t')) field.remove_suffix(1);
    size_t i = field.empty() || (field[0] != '+' && field[0] != '-') ? 0 : 1;
    if (i >= field.size()) return std::nullopt;
    int64_t value = 0;
    for (; i < field.size(); ++i) {
        if (field[i] < '0' || field[i] > '9') return std::nullopt;
        value = std::min<int64_t>(value * 10 + (field[i] - '0'), int64_t{2147483648});
    }
    if (field[0] == '-') value = -value;
    return static_cast<int>(std::min<int64_t>(value, std::numeric_limits<int>::max()));
}

// One line's fields as numbers: a field that is none ends the load naming file, line and field, as every
// other table does, rather than reading as 0 (a control at the screen's edge).
struct sLayoutRow {
    const std::wstring& file;
    int line;
    const std::vector<std::string_view>& fields;

    int Int(size_t index, const wchar_t* name) const {
        if (const std::optional<int> value = WholeNumber(fields[index])) return *value;
        FatalExit(TableErrorLine(file, line, name,
                                 Format(L"\"%s\" is not a whole number", DecodeCp1252(fields[index].substr(0, 40)))),
                  1);
    }
    // Rectangle values are screen pixels: held to a range no screen comes near, so that the sums made of
    // them (corners, the minimap frame, the icon grid) stay inside int.
    int Coordinate(size_t index, const wchar_t* name) const {
        return std::clamp(Int(index, name), -kLayoutCoordinateLimit, kLayoutCoordinateLimit);
    }
    // The file's weight field x 8 + 100, held to the weights a font can have.
    int FontWeight(size_t index) const {
        return static_cast<int>(std::clamp<int64_t>(int64_t{Int(index, L"weight")} * 8 + 100, 0, 1000));
    }
};

uint32_t Colour(int r, int g, int b) {
    return 0xFF000000u + (static_cast<uint32_t>(r) & 0xFF) * 65536u + (static_cast<uint32_t>(g) & 0xFF) * 256u +
           (static_cast<uint32_t>(b) & 0xFF);
}

}  // namespace

bool IsCornerFormLayoutId(int id) { return id == 1 || (id >= 3 && id <= 9) || (id >= 16 && id <= 56); }

void LayoutRectToCorners(sLayoutRect& rect) {
    rect.width = static_cast<int32_t>(static_cast<uint32_t>(rect.x) + static_cast<uint32_t>(rect.width));
    rect.height = static_cast<int32_t>(static_cast<uint32_t>(rect.y) + static_cast<uint32_t>(rect.height));
}

sLayoutRect GuiLayout::Get(int id) { return IsValidId(id) ? table_[static_cast<size_t>(id)] : sLayoutRect{-1, -1, -1, -1}; }

void GuiLayout::Set(int id, const sLayoutRect& rect) {
    if (IsValidId(id)) table_[static_cast<size_t>(id)] = rect;
}

std::wstring GuiLayout::ControlFault(int id, int screenWidth, int screenHeight) {
    if (!IsValidId(id)) return {};
    const size_t at = static_cast<size_t>(id);
    const sLayoutRect r = table_[at];
    if (lines_[at] == 0) {
        // An entry the code placed (a test's, a dragged panel's) has no line to name.
        if (r != sLayoutRect{-1, -1, -1, -1} && r != sLayoutRect{}) return {};
        return Format(L"%s: layout id %i has no row, and the screen's control %i is missing", fileName_, id, id);
    }
    // Corner-form entries hold right and bottom: their size (the file's width and height) is the difference.
    const int64_t width = IsCornerFormLayoutId(id) ? int64_t{r.width} - r.x : r.width;
    const int64_t height = IsCornerFormLayoutId(id) ? int64_t{r.height} - r.y : r.height;
    auto fault = [&](const wchar_t* field, const std::wstring& problem) {
        return Format(L"%s line %i, field %s: control %i %s", fileName_, lines_[at], field, id, problem);
    };
    if (width <= 0)
        return fault(L"width", Format(L"is %i pixels wide; the screen needs a width above 0", static_cast<int>(width)));
    if (height <= 0)
        return fault(L"height",
                     Format(L"is %i pixels high; the screen needs a height above 0", static_cast<int>(height)));
    const std::wstring place = Format(L"(%i, %i to %i, %i) lies off the %ix%i screen", r.x, r.y,
                                      static_cast<int>(r.x + width), static_cast<int>(r.y + height), screenWidth,
                                      screenHeight);
    // The field at fault: where the control starts, else how far it reaches.
    if (r.x < 0 || r.x >= screenWidth) return fault(L"x", place);
    if (r.y < 0 || r.y >= screenHeight) return fault(L"y", place);
    if (r.x + width > screenWidth) return fault(L"width", place);
    if (r.y + height > screenHeight) return fault(L"height", place);
    return {};
}

void GuiLayout::WarnAboutControl(int id) {
    if (!IsValidId(id) || warned_[static_cast<size_t>(id)]) return;
    const std::wstring fault = ControlFault(id, gResolutionX, gResolutionY);
    if (fault.empty()) return;
    warned_[static_cast<size_t>(id)] = true;
    Log(L"WARNING: %s", fault);
}

std::wstring LayoutFileName(int width, int height) { return Format(L"data\\GUI_%ix%i.csv", width, height); }

bool LayoutFileExists(int width, int height) {
    std::error_code error;
    return std::filesystem::is_regular_file(ResolvePath(std::wstring_view(LayoutFileName(width, height))), error);
}

void GuiLayout::Load() { Load(LayoutFileName(gResolutionX, gResolutionY)); }

void GuiLayout::Load(const std::wstring& fileName) {
    std::string bytes;
    if (!ReadGameFileBytes(ResolvePath(std::wstring_view(fileName)), bytes))
        FatalExit(Format(gStringBase.LookupText("loading_gui_coordinates_from_%s_failed"), fileName), 1);
    // A table saved as UTF-16 (or no text at all) would read as header lines only: a black screen.
    if (bytes.find('\0') != std::string::npos)
        FatalExit(Format(gStringBase.LookupText("layout_error:_%s_is_no_8-bit_text"), fileName), 1);
    // The UTF-8 byte-order mark an editor puts first would hide the header's '#': every row would be skipped.
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.erase(0, 3);

    for (int id = 0; id < 1000; ++id) table_[static_cast<size_t>(id)] = {-1, -1, -1, -1};
    fileName_ = fileName;
    lines_.fill(0);
    warned_.fill(false);

    enum { Header, Rectangles, FontRows } section = Header;
    int lastFontIndex = 0;
    int lineNumber = 0;
    int rectangles = 0;
    int fonts = 0;
    for (std::string_view wholeLine : SplitLines(bytes)) {
        // The pieces of a long line all carry its number: the lines after it keep theirs.
        ++lineNumber;
        for (size_t at = 0; at == 0 || at < wholeLine.size(); at += kLinePiece) {
            std::string_view line = wholeLine.substr(at, kLinePiece);
            bool mark = !line.empty() && line[0] == '#';
            if (section == Header) {
                if (mark) section = Rectangles;
                continue;
            }
            if (section == Rectangles && mark) {
                section = FontRows;
                continue;
            }
            if (mark) continue;
            std::vector<std::string_view> fields = Fields(line);
            if (fields.empty()) continue;
            const sLayoutRow row{fileName, lineNumber, fields};
            const int index = row.Int(0, section == Rectangles ? L"id" : L"index");
            if (section == Rectangles) {
                if (!IsValidId(index)) {
                    Log(L"WARNING: %s line %i: layout id %i is outside the table, row skipped", fileName, lineNumber,
                        index);
                    continue;
                }
                sLayoutRect& rect = table_[static_cast<size_t>(index)];
                int32_t* values[] = {&rect.x, &rect.y, &rect.width, &rect.height};
                static const wchar_t* const kNames[] = {L"x", L"y", L"width", L"height"};
                for (size_t i = 1; i < fields.size() && i <= 4; ++i) *values[i - 1] = row.Coordinate(i, kNames[i - 1]);
                lines_[static_cast<size_t>(index)] = lineNumber;
                ++rectangles;
            } else {
                if (index < 1 || index > kFontCount) {
                    Log(L"WARNING: %s line %i: font %i is outside the table, row skipped", fileName, lineNumber, index);
                    continue;
                }
                sFontRecord& font = fonts_[static_cast<size_t>(index - 1)];
                lastFontIndex = index;
                ++fonts;
                if (fields.size() > 1) font.face = DecodeCp1252(fields[1]);
                if (fields.size() > 2) font.height = std::clamp(row.Int(2, L"height"), -kFontHeightLimit, kFontHeightLimit);
                if (fields.size() > 3) font.weight = row.FontWeight(3);
                if (fields.size() > 6) font.color1 = Colour(row.Int(4, L"red1"), row.Int(5, L"green1"), row.Int(6, L"blue1"));
                if (fields.size() > 9) font.color2 = Colour(row.Int(7, L"red2"), row.Int(8, L"green2"), row.Int(9, L"blue2"));
            }
        }
    }

    // Nothing to place a control with (an empty file, no '#' line before the rows): every screen would be
    // black, so the start ends here as it does for a field that is no number.
    if (rectangles == 0) FatalExit(Format(gStringBase.LookupText("layout_error:_%s_holds_no_rectangle"), fileName), 1);
    // Nothing to write a word with (the font rows or their '#' line lost): every label would stay empty.
    if (fonts == 0) FatalExit(Format(gStringBase.LookupText("layout_error:_%s_holds_no_font"), fileName), 1);

    if (lastFontIndex <= 7) {
        FontHandle own = fonts_[7].font;
        fonts_[7] = fonts_[6];
        fonts_[7].font = own;
        fonts_[7].height = static_cast<int>(fonts_[6].height * 0.75);
    }
    Log(L"Loading GUI coordinates nad fonts from \"%s\"... OK", fileName);

    for (int id = 0; id < kLayoutCount; ++id) {
        sLayoutRect& rect = table_[static_cast<size_t>(id)];
        // An unset entry stays marked as such.
        if (IsCornerFormLayoutId(id) && rect != sLayoutRect{-1, -1, -1, -1}) LayoutRectToCorners(rect);
    }
    const sLayoutRect& minimap = table_[315];
    gMinimapFrame = {minimap.x - 2, minimap.y - 2, minimap.x + minimap.width + 4, minimap.y + minimap.height + 4};
}

void SetFontFactory(sFontFactory factory) {
    std::lock_guard guard(gHooksLock);
    FontFactory() = factory.create ? std::move(factory) : PlatformFonts();
}

void CreateLayoutFonts() {
    sFontFactory factory;
    {
        std::lock_guard guard(gHooksLock);
        factory = FontFactory();
    }
    if (!factory.create) return;
    for (sFontRecord& record : GuiLayout::Fonts()) {
        if (record.font != 0 && factory.release) factory.release(record.font);
        record.font = factory.create(record.face, record.height, record.weight);
    }
}

void ReleaseLayoutFonts() {
    sFontFactory factory;
    {
        std::lock_guard guard(gHooksLock);
        factory = FontFactory();
    }
    for (sFontRecord& record : GuiLayout::Fonts()) {
        if (record.font != 0 && factory.release) factory.release(record.font);
        record.font = 0;
    }
}

void SetPanelShifter(int frameId, std::function<bool(int dx, int dy)> shifter) {
    std::lock_guard guard(gHooksLock);
    if (shifter)
        PanelShifters()[frameId] = std::move(shifter);
    else
        PanelShifters().erase(frameId);
}

bool LayoutControls(cLayoutDialog* dialog, int id, int left, int top, int right, int bottom, int dx, int dy) {
    if (id <= 0 || id >= kLayoutCount || id == 780) return true;
    // Entries kept as corners take the new rectangle as corners, or they would be read wrongly.
    sLayoutRect stored = IsCornerFormLayoutId(id) ? sLayoutRect{left, top, right, bottom}
                                                  : sLayoutRect{left, top, right - left, bottom - top};
    for (int frame : kPanelFrames) {
        if (id != frame) continue;
        if (left < 0 || top < 0 || right > gResolutionX || bottom > gResolutionY) return false;
        std::function<bool(int, int)> shifter;
        {
            std::lock_guard guard(gHooksLock);
            auto it = PanelShifters().find(id);
            if (it != PanelShifters().end()) shifter = it->second;
        }
        if (shifter && !shifter(dx, dy)) return false;
        GuiLayout::Set(id, stored);
        return true;
    }
    GuiLayout::Set(id, stored);
    for (const sGroup& group : kGroups)
        if (group.head == id && dialog) dialog->MoveControlsInRange(group.first, group.last, dx, dy);
    return true;
}

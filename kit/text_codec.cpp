// Text conversions at the file boundary.
#include "kit/text_codec.h"

#include <cstdio>

#include <sys/stat.h>

#include "kit/poison.h"

namespace {

// Converts text between wide strings, one code point per wchar_t, and bytes in UTF-16LE,
// Windows-1252 or UTF-8, and also classifies characters, splits lines and reads whole files. The
// conversions report no failure: what cannot be represented turns into this replacement character,
// or into '?' for Windows-1252. Callers that must not lose text ask FitsCp1252 or IsUtf8
// beforehand. Encoding and decoding share the same validity test and the same code page table, so
// the two directions agree. Nothing here keeps state between calls.
constexpr wchar_t kReplacement = 0xFFFD;

// Windows-1252 bytes 0x80..0x9F; 0 marks the five bytes the code page leaves undefined.
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Surrogate halves are code points but not characters. A negative wchar_t, cast to char32_t,
// becomes a huge value and fails the upper bound.
bool IsValidScalar(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

// The lines are views into the caller's text, not copies, so they are valid only as long as its
// buffer is. "a\r\n\nb" gives "a", "" and "b".
template <class Char>
std::vector<std::basic_string_view<Char>> SplitLinesImpl(std::basic_string_view<Char> text) {
    std::vector<std::basic_string_view<Char>> lines;
    size_t start = 0;
    size_t i = 0;
    while (i < text.size()) {
        Char c = text[i];
        if (c == Char('\r') || c == Char('\n')) {
            lines.push_back(text.substr(start, i - start));
            // Steps over the LF of a CR LF pair, which would otherwise add an empty line after
            // each line.
            if (c == Char('\r') && i + 1 < text.size() && text[i + 1] == Char('\n')) ++i;
            ++i;
            start = i;
        } else {
            ++i;
        }
    }
    // Only text after the last line end is added here, so "a\n" gives one line, not two.
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

}  // namespace

std::string EncodeUtf16le(std::wstring_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    AppendUtf16le(out, text);
    return out;
}

void AppendUtf16le(std::string& out, std::wstring_view text) {
    // Encoded a piece at a time on the stack and appended whole: the log and the report log pass megabytes
    // through here, and a byte at a time costs more than the encoding.
    char piece[1024];
    size_t used = 0;
    auto put = [&](uint32_t unit) {
        piece[used++] = static_cast<char>(unit & 0xFF);
        piece[used++] = static_cast<char>((unit >> 8) & 0xFF);
    };
    for (wchar_t wc : text) {
        // One character takes at most 4 bytes, a surrogate pair, so flushing here keeps both calls
        // of put inside the piece.
        if (used + 4 > sizeof piece) {
            out.append(piece, used);
            used = 0;
        }
        char32_t c = static_cast<char32_t>(wc);
        if (!IsValidScalar(c)) c = kReplacement;
        if (c >= 0x10000) {
            // The 20 bits left after the subtraction are split into two halves of ten. U+1F600
            // leaves 0xF600, giving the units 0xD83D and 0xDE00.
            c -= 0x10000;
            put(0xD800 + (c >> 10));
            put(0xDC00 + (c & 0x3FF));
        } else {
            put(c);
        }
    }
    // Writes out what the last flush left in the piece; without it the end of the text would be
    // lost.
    out.append(piece, used);
}

std::wstring DecodeUtf16le(std::string_view bytes) {
    std::wstring out;
    // The division rounds down, which is what drops an odd last byte.
    size_t n = bytes.size() / 2;
    out.reserve(n);
    auto unit = [&bytes](size_t i) {
        // Each byte goes through uint8_t first: where char is signed, a byte from 0x80 up would
        // otherwise be sign-extended and spoil the upper bits.
        return static_cast<uint32_t>(static_cast<uint8_t>(bytes[2 * i])) |
               (static_cast<uint32_t>(static_cast<uint8_t>(bytes[2 * i + 1])) << 8);
    };
    for (size_t i = 0; i < n; ++i) {
        uint32_t u = unit(i);
        // A high surrogate in the last unit has no partner to read, hence the bound on i + 1.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n) {
            uint32_t low = unit(i + 1);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // The reverse of the split in AppendUtf16le: 0xD83D and 0xDE00 give 0x10000 +
                // 0xF400 + 0x200 = 0x1F600.
                out.push_back(static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00)));
                ++i;
                continue;
            }
        }
        // An unpaired half is replaced alone; the unit after it is decoded on its own in the next
        // round.
        out.push_back(u >= 0xD800 && u <= 0xDFFF ? kReplacement : static_cast<wchar_t>(u));
    }
    return out;
}

namespace {

// The code page's byte of the character; false when it has none.
bool Cp1252Byte(wchar_t wc, char& byte) {
    const char32_t c = static_cast<char32_t>(wc);
    // In these two ranges the code page and Unicode have the same numbers, so only 0x80 to 0x9F
    // needs the table.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        byte = static_cast<char>(c);
        return true;
    }
    for (int i = 0; i < 32; ++i) {
        // Undefined bytes round-trip as their own code point.
        const char32_t code = kCp1252High[i] ? kCp1252High[i] : char32_t(0x80 + i);
        // U+20AC matches entry 0 and becomes byte 0x80. U+0081 matches the undefined entry 1 and
        // becomes 0x81, while U+0080 matches nothing, as its entry is taken by U+20AC.
        if (code == c) {
            byte = static_cast<char>(0x80 + i);
            return true;
        }
    }
    return false;
}

}  // namespace

std::string EncodeCp1252(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t wc : text) {
        // Cp1252Byte writes the byte only when it succeeds, so the '?' stays for a character
        // without one.
        char byte = '?';
        Cp1252Byte(wc, byte);
        out.push_back(byte);
    }
    return out;
}

// Stops at the first character without a byte; an empty text fits.
bool FitsCp1252(std::wstring_view text) {
    char byte = 0;
    for (wchar_t wc : text)
        if (!Cp1252Byte(wc, byte)) return false;
    return true;
}

std::wstring DecodeCp1252(std::string_view bytes) {
    std::wstring out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        uint8_t b = static_cast<uint8_t>(ch);
        // An undefined byte has 0 in the table and falls through to its own number, so 0x81
        // becomes U+0081 and Cp1252Byte turns it back into 0x81.
        if (b >= 0x80 && b < 0xA0 && kCp1252High[b - 0x80])
            out.push_back(static_cast<wchar_t>(kCp1252High[b - 0x80]));
        else
            out.push_back(static_cast<wchar_t>(b));
    }
    return out;
}

std::string EncodeUtf8(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    AppendUtf8(out, text);
    return out;
}

void AppendUtf8(std::string& out, std::wstring_view text) {
    char piece[1024];
    size_t used = 0;
    auto put = [&](uint32_t byte) { piece[used++] = static_cast<char>(byte); };
    for (wchar_t wc : text) {
        // Four bytes are the longest sequence written below, so a character is never begun without
        // room for all of it.
        if (used + 4 > sizeof piece) {
            out.append(piece, used);
            used = 0;
        }
        char32_t c = static_cast<char32_t>(wc);
        if (!IsValidScalar(c)) c = kReplacement;
        if (c < 0x80) {
            put(c);
        } else if (c < 0x800) {
            put(0xC0 | (c >> 6));
            put(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // U+20AC is written here as E2 82 AC: the top four bits, then two groups of six.
            put(0xE0 | (c >> 12));
            put(0x80 | ((c >> 6) & 0x3F));
            put(0x80 | (c & 0x3F));
        } else {
            put(0xF0 | (c >> 18));
            put(0x80 | ((c >> 12) & 0x3F));
            put(0x80 | ((c >> 6) & 0x3F));
            put(0x80 | (c & 0x3F));
        }
    }
    out.append(piece, used);
}

namespace {

// The character whose UTF-8 sequence begins at `i`, and the sequence's length; 0 for a malformed sequence
// (a stray or missing continuation byte, an overlong form, a surrogate, beyond U+10FFFF).
size_t Utf8Sequence(std::string_view bytes, size_t i, char32_t& c) {
    const uint8_t b = static_cast<uint8_t>(bytes[i]);
    size_t extra = 0;
    char32_t min = 0;
    if (b < 0x80) {
        c = b;
        return 1;
    } else if ((b & 0xE0) == 0xC0) {
        // min is the smallest value that needs a sequence of this length; the check after the loop
        // uses it to refuse overlong forms.
        extra = 1, c = b & 0x1F, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        extra = 2, c = b & 0x0F, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        extra = 3, c = b & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the bytes is malformed, and this check keeps the loop from
    // reading past them.
    if (i + extra >= bytes.size()) return 0;
    for (size_t k = 1; k <= extra; ++k) {
        const uint8_t cont = static_cast<uint8_t>(bytes[i + k]);
        if ((cont & 0xC0) != 0x80) return 0;
        c = (c << 6) | (cont & 0x3F);
    }
    // C0 AF would decode to 0x2F, below the 0x80 a two-byte form must reach, and ED A0 80 to the
    // surrogate 0xD800; both are refused.
    if (c < min || !IsValidScalar(c)) return 0;
    return extra + 1;
}

}  // namespace

std::wstring DecodeUtf8(std::string_view bytes) {
    std::wstring out;
    out.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size()) {
        char32_t c = 0;
        const size_t length = Utf8Sequence(bytes, i, c);
        out.push_back(length ? static_cast<wchar_t>(c) : static_cast<wchar_t>(kReplacement));
        // After a malformed sequence only one byte is skipped, so that a good character right
        // behind it survives: E2 82 41 gives two U+FFFD and then "A".
        i += length ? length : 1;
    }
    return out;
}

// Uses the same Utf8Sequence as DecodeUtf8, so true means that decoding replaces nothing. Empty
// input counts as UTF-8.
bool IsUtf8(std::string_view bytes) {
    char32_t c = 0;
    for (size_t i = 0; i < bytes.size();) {
        const size_t length = Utf8Sequence(bytes, i, c);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

// The range in the default case ends at U+200A because U+200B, the zero-width space, belongs to
// IsControlOrInvisible. Tab, the line ends, U+2028 and U+2029 satisfy both tests.
bool IsUnicodeBlank(wchar_t c) {
    switch (c) {
        case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20:
        case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
            return true;
        default: return c >= 0x2000 && c <= 0x200A;
    }
}

bool IsControlOrInvisible(wchar_t c) {
    const auto u = static_cast<uint32_t>(c);
    if (u < 0x20 || (u >= 0x7F && u <= 0x9F)) return true;
    // The format characters (general category Cf) and the characters that show as nothing.
    static constexpr struct {
        uint32_t first, last;
    } kInvisible[] = {
        {0x00AD, 0x00AD},   {0x034F, 0x034F},   {0x061C, 0x061C},   {0x115F, 0x1160},   {0x17B4, 0x17B5},
        {0x180B, 0x180F},   {0x200B, 0x200F},   {0x2028, 0x202E},   {0x2060, 0x206F},   {0x3164, 0x3164},
        {0xD800, 0xDFFF},   {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0},   {0xFFF9, 0xFFFB},
        {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
    };
    for (const auto& range : kInvisible)
        if (u >= range.first && u <= range.last) return true;
    return false;
}

std::wstring ShownWithInvisibles(std::wstring_view text) {
    std::wstring shown;
    for (wchar_t c : text) {
        if (!IsControlOrInvisible(c)) {
            shown += c;
            continue;
        }
        const auto u = static_cast<uint32_t>(c);
        shown += L"<U+";
        // Starts at the fourth hexadecimal digit, or the fifth above 0xFFFF: U+200B shows as
        // <U+200B>, U+E0001 as <U+E0001>. Five digits suffice, since the last range in
        // IsControlOrInvisible ends at 0xE0FFF.
        for (int shift = u > 0xFFFF ? 16 : 12; shift >= 0; shift -= 4) shown += L"0123456789ABCDEF"[(u >> shift) & 0xF];
        shown += L'>';
    }
    return shown;
}

std::vector<std::string_view> SplitLines(std::string_view text) { return SplitLinesImpl(text); }
std::vector<std::wstring_view> SplitLines(std::wstring_view text) { return SplitLinesImpl(text); }

bool ReadFileBytes(const std::string& path, std::string& out) {
    // A folder opens for reading on Linux and only fails at the first read (where a stream would throw):
    // read with plain calls and report it as unreadable.
    out.clear();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    // Room for the whole file at once: growing by chunks would copy a save's megabytes over and over.
    struct stat info {};
    // The size is only a hint for the reservation. When it is unknown or zero, the loop below
    // still reads until nothing more comes.
    if (::fstat(::fileno(file), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        out.reserve(static_cast<size_t>(info.st_size));
    char chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) out.append(chunk, got);
    // fread returns 0 at the end of the file and on an error alike; ferror tells them apart and
    // has to be asked before the file is closed.
    bool ok = !std::ferror(file);
    std::fclose(file);
    // After a failed read the caller gets an empty string, not the part read so far.
    if (!ok) out.clear();
    return ok;
}

// The one formatter: Windows wide-printf rules, checked against its arguments.
#include "kit/format.h"

#include <charconv>
#include <cstdio>

#include "kit/console.h"
#include "kit/text_codec.h"

#include "kit/poison.h"

// Turns a wide printf-style format and a span of typed arguments into a wide string, taking each
// argument by its recorded kind rather than by what the format claims. FormatArgs walks the text,
// ParseConversion reads each specification into a Conversion, and Convert appends the matching
// argument, handing formatted numbers to snprintf and padding text itself. One mismatch anywhere
// rejects the whole result and the bare format comes back. FormatLogged adds a warning in the log
// for that case.
thread_local wchar_t gTextBuffer[kTextBufferSize];

namespace {

struct Conversion {
    std::string flags;
    // -1 means not given, which differs from an explicit 0: "%.0s" prints no characters, "%s"
    // prints the whole text.
    int width = -1;
    int precision = -1;
    enum class Length { None, Short, Long, LongLong } length = Length::None;
    wchar_t conversion = 0;
};

// Parses one conversion after '%'; returns false on a malformed or refused one.
bool ParseConversion(std::wstring_view f, size_t& i, Conversion& conv) {
    // A leading 0 is taken here as a flag, so "%08X" gives flags "0" and width 8.
    while (i < f.size() && std::wstring_view(L"-+ #0").find(f[i]) != std::wstring_view::npos)
        conv.flags.push_back(static_cast<char>(f[i++]));
    auto number = [&](int& out) {
        if (i < f.size() && f[i] == L'*') return false;  // widths from arguments are not allowed
        int v = 0;
        bool any = false;
        // The limit is tested after each digit, so a long run of digits is refused before v can
        // overflow.
        while (i < f.size() && f[i] >= L'0' && f[i] <= L'9') {
            v = v * 10 + (f[i++] - L'0');
            if (v > 4096) return false;
            any = true;
        }
        // Without digits the caller's value stands: the width stays -1, and the precision stays at
        // the 0 set after the point, so "%.f" means "%.0f".
        if (any) out = v;
        return true;
    };
    if (!number(conv.width)) return false;
    if (i < f.size() && f[i] == L'.') {
        ++i;
        conv.precision = 0;
        if (!number(conv.precision)) return false;
    }
    if (f.substr(i, 3) == L"I64") {
        conv.length = Conversion::Length::LongLong;
        i += 3;
    } else if (f.substr(i, 2) == L"ll") {
        // Tested before the single l, which would otherwise take the first letter and leave the
        // second as the conversion.
        conv.length = Conversion::Length::LongLong;
        i += 2;
    } else if (i < f.size() && (f[i] == L'l' || f[i] == L'L' || f[i] == L'w')) {
        conv.length = Conversion::Length::Long;
        ++i;
    } else if (i < f.size() && f[i] == L'h') {
        conv.length = Conversion::Length::Short;
        ++i;
    }
    if (i >= f.size()) return false;
    conv.conversion = f[i++];
    return true;
}

// Char counts as an integer, so %d prints a character's code and %c accepts a plain number.
bool IsIntegerKind(FormatArg::Kind k) {
    return k == FormatArg::Kind::Signed || k == FormatArg::Kind::Unsigned || k == FormatArg::Kind::Char;
}

void Pad(std::wstring& out, std::wstring_view text, const Conversion& conv) {
    // Pads with spaces only and never cuts: "ab" at width 5 gets three spaces in front, or behind
    // with the '-' flag.
    size_t width = conv.width > 0 ? static_cast<size_t>(conv.width) : 0;
    bool left = conv.flags.find('-') != std::string::npos;
    if (!left && text.size() < width) out.append(width - text.size(), L' ');
    out.append(text);
    if (left && text.size() < width) out.append(width - text.size(), L' ');
}

// Rebuilds a narrow specification for snprintf. The length comes from the caller, matching the
// type really passed, not from the format: "%05I64d" becomes "%05lld".
std::string NumberFormat(const Conversion& conv, const char* length, char conversion) {
    std::string f(1, '%');
    f += conv.flags;
    if (conv.width >= 0) f += std::to_string(conv.width);
    if (conv.precision >= 0) {
        f += '.';
        f += std::to_string(conv.precision);
    }
    f += length;
    f.push_back(conversion);
    return f;
}

void AppendNarrow(std::wstring& out, std::string_view s) {
    // Through unsigned char, so that a byte such as 0xE9 becomes character 0xE9 and is not
    // sign-extended.
    for (char c : s) out.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
}

// Appends one converted argument; false when the argument does not fit the conversion.
bool Convert(std::wstring& out, const Conversion& conv, const FormatArg& arg) {
    // Roomy enough for the parser's limit of 4096: the largest double with that precision takes a
    // sign, 309 digits, a point and 4096 decimals, 4407 characters.
    char buffer[5000];
    switch (conv.conversion) {
    case L'd':
    case L'i': {
        if (!IsIntegerKind(arg.kind())) return false;
        long long v = arg.AsSigned();
        if (conv.flags.empty() && conv.width < 0 && conv.precision < 0) {
            // The plain case, most of the log's numbers: the digits printf would give, without its parsing.
            const std::to_chars_result end = std::to_chars(buffer, buffer + sizeof buffer, v);
            AppendNarrow(out, std::string_view(buffer, end.ptr));
            return true;
        }
        std::snprintf(buffer, sizeof buffer, NumberFormat(conv, "ll", 'd').c_str(), v);
        AppendNarrow(out, buffer);
        return true;
    }
    case L'u':
    case L'x':
    case L'X':
    case L'o': {
        if (!IsIntegerKind(arg.kind())) return false;
        unsigned long long v = arg.AsUnsigned();
        // A negative int printed unsigned shows its 32-bit pattern, as on the original platform.
        if (conv.length != Conversion::Length::LongLong && arg.kind() != FormatArg::Kind::Unsigned)
            v = static_cast<uint32_t>(arg.AsSigned());
        std::snprintf(buffer, sizeof buffer, NumberFormat(conv, "ll", static_cast<char>(conv.conversion)).c_str(), v);
        AppendNarrow(out, buffer);
        return true;
    }
    case L'c':
    case L'C': {
        if (!IsIntegerKind(arg.kind())) return false;
        wchar_t c = static_cast<wchar_t>(arg.AsSigned());
        Pad(out, std::wstring_view(&c, 1), conv);
        return true;
    }
    case L'e':
    case L'E':
    case L'f':
    case L'F':
    case L'g':
    case L'G': {
        if (arg.kind() != FormatArg::Kind::Float) return false;
        std::snprintf(buffer, sizeof buffer, NumberFormat(conv, "", static_cast<char>(conv.conversion)).c_str(),
                      arg.AsFloat());
        AppendNarrow(out, buffer);
        return true;
    }
    case L's':
    case L'S': {
        // %s takes wide text and %S narrow, unless a length overrides the letter: %hs is narrow,
        // %lS wide. The argument's kind must then match exactly, as nothing is converted between
        // them.
        bool wide = conv.conversion == L's';
        if (conv.length == Conversion::Length::Long || conv.length == Conversion::Length::LongLong) wide = true;
        if (conv.length == Conversion::Length::Short) wide = false;
        if (arg.kind() != (wide ? FormatArg::Kind::Wide : FormatArg::Kind::Narrow)) return false;
        if (conv.width < 0 && conv.precision < 0) {
            // Nothing to cut or pad: the text goes straight into the line.
            if (wide)
                out.append(arg.AsWide());
            else
                AppendNarrow(out, arg.AsNarrow());
            return true;
        }
        std::wstring text;
        if (wide)
            text.assign(arg.AsWide());
        else
            AppendNarrow(text, arg.AsNarrow());
        // Cut first, then padded: "%5.2s" of "abcd" gives three spaces and "ab".
        if (conv.precision >= 0 && text.size() > static_cast<size_t>(conv.precision)) text.resize(conv.precision);
        Pad(out, text, conv);
        return true;
    }
    default:
        return false;  // %n, %p and anything unknown are refused
    }
}

}  // namespace

std::wstring FormatArgs(std::wstring_view format, std::span<const FormatArg> args, bool* ok) {
    std::wstring out;
    out.reserve(format.size() + 16 * args.size());
    size_t next = 0;
    bool good = true;
    for (size_t i = 0; i < format.size() && good;) {
        wchar_t c = format[i++];
        if (c != L'%') {
            out.push_back(c);
            continue;
        }
        if (i < format.size() && format[i] == L'%') {
            out.push_back(L'%');
            ++i;
            continue;
        }
        Conversion conv;
        // A lone '%' at the end, as in "100%", fails in the parser, so the whole text is refused.
        if (!ParseConversion(format, i, conv) || next >= args.size() || !Convert(out, conv, args[next])) {
            good = false;
            break;
        }
        ++next;
    }
    // Left-over arguments are a mismatch too, not only missing ones.
    if (next != args.size()) good = false;
    if (ok) *ok = good;
    if (!good) return std::wstring(format);
    return out;
}

std::wstring FormatLogged(std::wstring_view format, std::span<const FormatArg> args) {
    bool ok = true;
    std::wstring text = FormatArgs(format, args, &ok);
    if (!ok) {
        // On failure the text is the format itself, its '%' signs intact, so it goes to Write,
        // which does not format it again.
        gConsole.Write(L"WARNING: a text's format does not match its arguments, shown unformatted: " + text);
    }
    return text;
}

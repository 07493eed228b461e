// The one formatter: Windows wide-printf rules, checked against its arguments.
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

// One argument of Format, tagged with what it holds so that the format can be checked against it.
class FormatArg {
public:
    enum class Kind { Signed, Unsigned, Char, Float, Wide, Narrow };

    FormatArg(wchar_t c) : kind_(Kind::Char), i_(static_cast<int64_t>(c)) {}
    FormatArg(bool b) : kind_(Kind::Signed), i_(b ? 1 : 0) {}
    template <std::signed_integral T>
        requires(!std::same_as<T, wchar_t>)
    FormatArg(T v) : kind_(Kind::Signed), i_(static_cast<int64_t>(v)) {}
    template <std::unsigned_integral T>
        requires(!std::same_as<T, bool>)
    FormatArg(T v) : kind_(Kind::Unsigned), u_(static_cast<uint64_t>(v)) {}
    template <class E>
        requires std::is_enum_v<E>
    FormatArg(E v) : FormatArg(static_cast<std::underlying_type_t<E>>(v)) {}
    FormatArg(char c) : kind_(Kind::Signed), i_(static_cast<unsigned char>(c)) {}
    FormatArg(double v) : kind_(Kind::Float), f_(v) {}
    FormatArg(float v) : kind_(Kind::Float), f_(v) {}
    FormatArg(const wchar_t* s) : kind_(Kind::Wide), w_(s ? std::wstring_view(s) : std::wstring_view(L"(null)")) {}
    FormatArg(const std::wstring& s) : kind_(Kind::Wide), w_(s) {}
    FormatArg(std::wstring_view s) : kind_(Kind::Wide), w_(s) {}
    FormatArg(const char* s) : kind_(Kind::Narrow), n_(s ? std::string_view(s) : std::string_view("(null)")) {}
    FormatArg(const std::string& s) : kind_(Kind::Narrow), n_(s) {}
    FormatArg(std::string_view s) : kind_(Kind::Narrow), n_(s) {}

    Kind kind() const { return kind_; }
    int64_t AsSigned() const { return kind_ == Kind::Unsigned ? static_cast<int64_t>(u_) : i_; }
    uint64_t AsUnsigned() const { return kind_ == Kind::Unsigned ? u_ : static_cast<uint64_t>(i_); }
    double AsFloat() const { return f_; }
    std::wstring_view AsWide() const { return w_; }
    std::string_view AsNarrow() const { return n_; }

private:
    Kind kind_;
    union {
        int64_t i_;
        uint64_t u_;
        double f_;
    };
    std::wstring_view w_;
    std::string_view n_;
};

// Formats with the Windows wide-printf rules: "%s" takes a wide text, "%S" a narrow one (each byte one
// character), "%ls"/"%lS" wide and "%hs"/"%hS" narrow; %d %i %u %x %X %o %c %C %e %f %g with flags, width
// and precision; "%%". When the format does not match the arguments (count or kind, "%n", "*" widths) the
// format itself comes back unformatted and `ok` is false.
std::wstring FormatArgs(std::wstring_view format, std::span<const FormatArg> args, bool* ok = nullptr);

// As FormatArgs, and a mismatch also writes one WARNING line to the log.
std::wstring FormatLogged(std::wstring_view format, std::span<const FormatArg> args);

template <class... Args>
std::wstring Format(std::wstring_view format, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return FormatLogged(format, {});
    } else {
        const FormatArg list[] = {FormatArg(args)...};
        return FormatLogged(format, list);
    }
}

// gTextBuffer: one buffer of 4096 wide characters for each thread, into which log lines and screen texts
// are formatted.
constexpr size_t kTextBufferSize = 4096;
extern thread_local wchar_t gTextBuffer[kTextBufferSize];

// Formats into this thread's gTextBuffer (cut to fit) and returns it.
template <class... Args>
const wchar_t* FormatToTextBuffer(std::wstring_view format, const Args&... args) {
    std::wstring text = Format(format, args...);
    size_t n = text.size() < kTextBufferSize - 1 ? text.size() : kTextBufferSize - 1;
    text.copy(gTextBuffer, n);
    gTextBuffer[n] = L'\0';
    return gTextBuffer;
}

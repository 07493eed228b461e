// Text conversions at the file boundary: UTF-16LE, Windows-1252, UTF-8, and line splitting.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Wide text is UTF-32 inside the game; these are the only places where it meets bytes.

// UTF-16LE bytes of the text (characters beyond the BMP as surrogate pairs); no byte-order mark.
std::string EncodeUtf16le(std::wstring_view text);
// The same bytes appended to `out`, for a file built of many texts.
void AppendUtf16le(std::string& out, std::wstring_view text);
// Decodes UTF-16LE bytes; an odd last byte is dropped, a lone surrogate becomes U+FFFD.
std::wstring DecodeUtf16le(std::string_view bytes);

// Windows-1252 bytes of the text; a character the code page lacks becomes '?'.
std::string EncodeCp1252(std::wstring_view text);
// Whether every character has a Windows-1252 byte, so that the text comes back from an 8-bit file as it was
// (EncodeCp1252 writes a '?' for any other): the entries that refuse what the files cannot hold ask it.
bool FitsCp1252(std::wstring_view text);
// Every byte maps to one character (the five undefined bytes keep their own code point).
std::wstring DecodeCp1252(std::string_view bytes);

std::string EncodeUtf8(std::wstring_view text);
// The same bytes appended to `out`.
void AppendUtf8(std::string& out, std::wstring_view text);
// Malformed sequences become U+FFFD, one per bad byte.
std::wstring DecodeUtf8(std::string_view bytes);
// Whether the bytes are UTF-8 throughout: a name that is not would be decoded to U+FFFD, and two such names
// to the same text.
bool IsUtf8(std::string_view bytes);

// White space as Unicode has it (the ASCII blanks and line ends, U+0085, the no-break space U+00A0, the
// ideographic space U+3000 and the other spaces of punctuation), so that a trimmed name is trimmed of every
// blank a keyboard or a clipboard gives.
bool IsUnicodeBlank(wchar_t c);
// A character that shows nothing of itself or changes how the text around it shows: the C0 and C1 controls and
// DEL, the invisible format characters (zero-width spaces and joiners, the direction marks, embeddings,
// overrides and isolates, the word joiner and invisible operators, the byte-order mark, the tags), the line and
// paragraph separators, the blank fillers of Hangul and the surrogate halves, which are no characters. A name
// holding one would show as another name, or break the line it is shown on.
bool IsControlOrInvisible(wchar_t c);
// The text with each such character written as <U+XXXX>, for a line that names it.
std::wstring ShownWithInvisibles(std::wstring_view text);

// Splits text into lines ending at CR LF, LF or CR alike. A last line without a line end counts;
// an empty text has no lines.
std::vector<std::string_view> SplitLines(std::string_view text);
std::vector<std::wstring_view> SplitLines(std::wstring_view text);

// Reads a whole file into bytes; false when it cannot be opened or read.
bool ReadFileBytes(const std::string& path, std::string& out);

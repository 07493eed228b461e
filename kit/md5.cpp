// The MD5 digest (RFC 1321).
#include "kit/md5.h"

#include <cstring>

#include "kit/poison.h"

namespace {

// Computes an MD5 digest from bytes fed in pieces of any size and returns it as lowercase hex.
// Update gathers the bytes into 64-byte blocks, Block mixes each one into the four state words
// through four rounds, and FinishHex pads the rest and prints the state. FinishHex feeds its
// padding through Update and so changes the state: call it once, after the last data.
constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// n must lie between 1 and 31, since a shift by 32 is undefined; the shifts below run from 4 to
// 23.
uint32_t RotateLeft(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// One of the 64 steps; the round's function, the word and the shift are constants once the rounds below are
// unrolled, which is what makes the save's digests of a long war's report log cheap.
template <int Round>
inline void Step(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t word, uint32_t sine, int shift) {
    uint32_t f;
    // Takes the bit of c where b is set and that of d elsewhere, without needing a complement.
    if constexpr (Round == 0) f = d ^ (b & (c ^ d));
    else if constexpr (Round == 1) f = c ^ (d & (b ^ c));
    else if constexpr (Round == 2) f = b ^ c ^ d;
    else f = c ^ (b | ~d);
    a = b + RotateLeft(a + f + sine + word, shift);
}

constexpr int kShifts[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// The word of step i within its round.
constexpr int WordOf(int round, int i) {
    // Each round reads all 16 words once, as 5, 3 and 7 share no factor with 16. Round 1 begins
    // with words 1, 6, 11, 0.
    return round == 0 ? i : round == 1 ? (5 * i + 1) % 16 : round == 2 ? (3 * i + 5) % 16 : (7 * i) % 16;
}

template <int Round>
inline void RunRound(uint32_t (&v)[4], const uint32_t (&m)[16]) {
    // Four steps at a time, the registers turning: a, b, c, d then d, a, b, c and so on.
#pragma GCC unroll 4
    for (int i = 0; i < 16; i += 4) {
        const int k = Round * 16 + i;
        Step<Round>(v[0], v[1], v[2], v[3], m[WordOf(Round, i)], kSine[k], kShifts[Round][0]);
        Step<Round>(v[3], v[0], v[1], v[2], m[WordOf(Round, i + 1)], kSine[k + 1], kShifts[Round][1]);
        Step<Round>(v[2], v[3], v[0], v[1], m[WordOf(Round, i + 2)], kSine[k + 2], kShifts[Round][2]);
        Step<Round>(v[1], v[2], v[3], v[0], m[WordOf(Round, i + 3)], kSine[k + 3], kShifts[Round][3]);
    }
}

}  // namespace

cMd5::cMd5() : state_{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476}, buffer_{} {}

void cMd5::Block(const uint8_t* block) {
    uint32_t m[16];
    // Assembled low byte first whatever the machine's byte order, and without needing an aligned
    // block: 01 02 03 04 becomes 0x04030201.
    for (int i = 0; i < 16; ++i)
        m[i] = uint32_t{block[i * 4]} | uint32_t{block[i * 4 + 1]} << 8 | uint32_t{block[i * 4 + 2]} << 16 |
               uint32_t{block[i * 4 + 3]} << 24;
    uint32_t v[4] = {state_[0], state_[1], state_[2], state_[3]};
    RunRound<0>(v, m);
    RunRound<1>(v, m);
    RunRound<2>(v, m);
    RunRound<3>(v, m);
    // The rounds worked on a copy because the state from before the block is added back here.
    for (int i = 0; i < 4; ++i) state_[i] += v[i];
}

void cMd5::Update(const void* data, size_t length) {
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    length_ += length;
    if (buffered_ > 0) {
        // Tops up a partial block first. With 60 bytes held and 10 given, 4 complete the block and
        // 6 end up in the buffer.
        const size_t take = 64 - buffered_ < length ? 64 - buffered_ : length;
        std::memcpy(buffer_ + buffered_, bytes, take);
        buffered_ += take;
        bytes += take;
        length -= take;
        // Without this return the tail copy below would reset the count and lose the bytes
        // gathered so far.
        if (buffered_ < 64) return;
        Block(buffer_);
        buffered_ = 0;
    }
    // Whole blocks straight from the caller's bytes.
    for (; length >= 64; bytes += 64, length -= 64) Block(bytes);
    std::memcpy(buffer_, bytes, length);
    buffered_ = length;
}

std::string cMd5::FinishHex() {
    // Read before padding, because Update counts the padding bytes in length_ too.
    uint64_t bits = length_ * 8;
    const uint8_t pad = 0x80;
    // The marker is added even when the data fills whole blocks. If it lands beyond byte 56, the
    // zeros run through the block's end and on to 56 in the next.
    Update(&pad, 1);
    const uint8_t zero = 0;
    while (buffered_ != 56) Update(&zero, 1);
    uint8_t tail[8];
    for (int i = 0; i < 8; ++i) tail[i] = static_cast<uint8_t>(bits >> (8 * i));
    // These 8 bytes fill the block from 56 to 64, so Update processes it at once and the state is
    // final.
    Update(tail, 8);
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    for (uint32_t word : state_)
        for (int i = 0; i < 4; ++i) {
            // Low byte first again, so a word 0x67452301 prints as "01234567".
            uint8_t byte = static_cast<uint8_t>(word >> (8 * i));
            hex += kHex[byte >> 4];
            hex += kHex[byte & 15];
        }
    return hex;
}

std::string Md5Hex(const void* data, size_t length) {
    cMd5 md5;
    const char* bytes = static_cast<const char*>(data);
    // 1024 is a multiple of 64, so only the last piece can leave bytes in the buffer; 2500 bytes
    // go as 1024, 1024 and 452.
    for (size_t done = 0; done < length; done += 1024) md5.Update(bytes + done, length - done < 1024 ? length - done : 1024);
    return md5.FinishHex();
}

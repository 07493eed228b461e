// The MD5 digest (RFC 1321), used to recognise the shipped string base.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class cMd5 {
public:
    cMd5();
    void Update(const void* data, size_t length);
    // The 32 lowercase hexadecimal digits of the digest; the object is spent afterwards.
    std::string FinishHex();

private:
    void Block(const uint8_t* block);

    uint32_t state_[4];
    uint64_t length_ = 0;
    uint8_t buffer_[64];
    size_t buffered_ = 0;
};

// The digest of the bytes as 32 lowercase hexadecimal digits, fed in pieces of 1024 bytes.
std::string Md5Hex(const void* data, size_t length);
inline std::string Md5Hex(std::string_view bytes) { return Md5Hex(bytes.data(), bytes.size()); }

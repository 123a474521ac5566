// Small image files that tests write for themselves: a BMP and a PNG of a
// known pattern (PNG with uncompressed deflate blocks, which every decoder
// reads), and broken variants of them. Writers only: reading is the
// platform codecs' job.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace qv::fixtures {

using Bytes = std::vector<uint8_t>;

// The pattern's colour of pixel (x, y), y from the top, as 0x00BBGGRR.
inline uint32_t PatternColor(uint32_t x, uint32_t y) {
    return uint32_t((x * 37 + y * 11) & 0xFF) | uint32_t((x * 5 + 90) & 0xFF) << 8 | uint32_t((y * 23 + 7) & 0xFF) << 16;
}

inline void Put16(Bytes& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
inline void Put32(Bytes& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
inline void Put32BigEndian(Bytes& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

// A 24-bit bottom-up BMP of the pattern. claimedWidth and claimedHeight,
// when non-zero, go into the header in place of the real size (the pixel
// data stays that of width x height).
inline Bytes MakeBmp(uint32_t width, uint32_t height, uint32_t claimedWidth = 0, uint32_t claimedHeight = 0) {
    const uint32_t rowBytes = (width * 3 + 3) / 4 * 4;
    Bytes out;
    out.push_back('B');
    out.push_back('M');
    Put32(out, 54 + rowBytes * height);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, claimedWidth ? claimedWidth : width);
    Put32(out, claimedHeight ? claimedHeight : height);
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);  // BI_RGB
    Put32(out, rowBytes * height);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    for (uint32_t row = 0; row < height; ++row) {
        const uint32_t y = height - 1 - row;
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t color = PatternColor(x, y);
            out.push_back(uint8_t(color >> 16));
            out.push_back(uint8_t(color >> 8));
            out.push_back(uint8_t(color));
        }
        for (uint32_t pad = width * 3; pad < rowBytes; ++pad) out.push_back(0);
    }
    return out;
}

inline uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline void PutChunk(Bytes& out, const char type[5], const Bytes& data) {
    Put32BigEndian(out, uint32_t(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Put32BigEndian(out, Crc32(out.data() + start, out.size() - start));
}

// An 8-bit RGB PNG of the pattern, its image data in stored deflate blocks.
inline Bytes MakePng(uint32_t width, uint32_t height) {
    Bytes raw;
    for (uint32_t y = 0; y < height; ++y) {
        raw.push_back(0);  // filter: none
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t color = PatternColor(x, y);
            raw.push_back(uint8_t(color));
            raw.push_back(uint8_t(color >> 8));
            raw.push_back(uint8_t(color >> 16));
        }
    }
    Bytes zlib = {0x78, 0x01};
    for (size_t at = 0; at < raw.size() || at == 0;) {
        const size_t length = raw.size() - at < 65535 ? raw.size() - at : 65535;
        zlib.push_back(at + length == raw.size() ? 1 : 0);
        Put16(zlib, uint32_t(length));
        Put16(zlib, uint32_t(~length & 0xFFFF));
        zlib.insert(zlib.end(), raw.begin() + long(at), raw.begin() + long(at + length));
        at += length;
        if (length == 0) break;
    }
    uint32_t a = 1, b = 0;  // Adler-32 of the raw data
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    Put32BigEndian(zlib, (b << 16) | a);

    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    Put32BigEndian(header, width);
    Put32BigEndian(header, height);
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter, no interlace
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", zlib);
    PutChunk(out, "IEND", {});
    return out;
}

inline bool WriteFile(const std::string& path, const Bytes& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

}  // namespace qv::fixtures

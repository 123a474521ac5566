// Small image files that tests write for themselves: BMPs, PNGs, GIFs, TIFFs
// and JPEGs of known pixels in the kinds that files come in (palette, grey,
// 16 bits, transparency), and broken variants of them. PNGs hold their data
// in uncompressed deflate blocks, which every decoder reads. Writers only:
// reading is the platform codecs' job.
#pragma once
#include <cstdint>
#include <cstdio>
#include <iterator>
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

// A 24-bit bottom-up BMP with colorOf(x, y) (0x00BBGGRR, y from the top)
// in each pixel. claimedWidth and claimedHeight, when non-zero, go into the
// header in place of the real size (the pixel data stays that of width x
// height).
template <typename ColorOf>
Bytes MakeBmpOf(uint32_t width, uint32_t height, ColorOf colorOf, uint32_t claimedWidth = 0,
                uint32_t claimedHeight = 0) {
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
            const uint32_t color = colorOf(x, y);
            out.push_back(uint8_t(color >> 16));
            out.push_back(uint8_t(color >> 8));
            out.push_back(uint8_t(color));
        }
        for (uint32_t pad = width * 3; pad < rowBytes; ++pad) out.push_back(0);
    }
    return out;
}

// A 24-bit BMP of the pattern, its header claiming another size if asked.
inline Bytes MakeBmp(uint32_t width, uint32_t height, uint32_t claimedWidth = 0, uint32_t claimedHeight = 0) {
    return MakeBmpOf(width, height, PatternColor, claimedWidth, claimedHeight);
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

// The zlib stream of raw in stored (uncompressed) deflate blocks.
inline Bytes ZlibStored(const Bytes& raw) {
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
    return zlib;
}

// Samples packed into bytes, the first in the highest bits (PNG, BMP and
// TIFF rows); 16-bit samples big-endian.
inline Bytes PackSamples(const std::vector<uint32_t>& samples, uint32_t bits) {
    Bytes out;
    if (bits == 16) {
        for (uint32_t v : samples) {
            out.push_back(uint8_t(v >> 8));
            out.push_back(uint8_t(v));
        }
        return out;
    }
    uint32_t filled = 0;
    for (uint32_t v : samples) {
        if (filled % 8 == 0) out.push_back(0);
        out.back() |= uint8_t((v & ((1u << bits) - 1)) << (8 - bits - filled % 8));
        filled += bits;
    }
    return out;
}

// A PNG of the given bit depth and colour type (0 grey, 2 RGB, 3 palette,
// 4 grey and alpha, 6 RGBA) from its rows of samples, top row first, each
// row's samples in the file's order. palette: 0x00BBGGRR entries (PLTE);
// transparency: the tRNS chunk's bytes, if any.
inline Bytes MakePngFrom(uint32_t width, uint32_t height, uint8_t bitDepth, uint8_t colorType,
                         const std::vector<std::vector<uint32_t>>& rows, const std::vector<uint32_t>& palette = {},
                         const Bytes& transparency = {}) {
    Bytes raw;
    for (const std::vector<uint32_t>& row : rows) {
        raw.push_back(0);  // filter: none
        const Bytes packed = PackSamples(row, bitDepth);
        raw.insert(raw.end(), packed.begin(), packed.end());
    }
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    Put32BigEndian(header, width);
    Put32BigEndian(header, height);
    header.insert(header.end(), {bitDepth, colorType, 0, 0, 0});  // deflate, no filter, no interlace
    PutChunk(out, "IHDR", header);
    if (!palette.empty()) {
        Bytes entries;
        for (uint32_t color : palette) entries.insert(entries.end(), {uint8_t(color), uint8_t(color >> 8), uint8_t(color >> 16)});
        PutChunk(out, "PLTE", entries);
    }
    if (!transparency.empty()) PutChunk(out, "tRNS", transparency);
    PutChunk(out, "IDAT", ZlibStored(raw));
    PutChunk(out, "IEND", {});
    return out;
}

// An 8-bit RGB PNG of the pattern.
inline Bytes MakePng(uint32_t width, uint32_t height) {
    std::vector<std::vector<uint32_t>> rows(height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t color = PatternColor(x, y);
            rows[y].insert(rows[y].end(), {color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF});
        }
    return MakePngFrom(width, height, 8, 2, rows);
}

// An image of palette indices, top row first, with its palette (0x00BBGGRR).
struct IndexedImage {
    uint32_t width = 0, height = 0;
    std::vector<uint32_t> palette;
    std::vector<uint32_t> index;  // width * height
    uint32_t At(uint32_t x, uint32_t y) const { return index[size_t(y) * width + x]; }
    std::vector<uint32_t> Row(uint32_t y) const {
        return std::vector<uint32_t>(index.begin() + long(size_t(y) * width), index.begin() + long(size_t(y + 1) * width));
    }
};

// A BMP of 1, 4 or 8 bits per pixel with its palette, bottom-up.
inline Bytes MakeIndexedBmp(const IndexedImage& image, uint32_t bits) {
    const uint32_t rowBytes = (image.width * bits + 31) / 32 * 4;
    const uint32_t paletteBytes = uint32_t(image.palette.size()) * 4;
    const uint32_t offset = 54 + paletteBytes;
    Bytes out = {'B', 'M'};
    Put32(out, offset + rowBytes * image.height);
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, 40);
    Put32(out, image.width);
    Put32(out, image.height);
    Put16(out, 1);
    Put16(out, bits);
    Put32(out, 0);  // BI_RGB
    Put32(out, rowBytes * image.height);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, uint32_t(image.palette.size()));
    Put32(out, 0);
    for (uint32_t color : image.palette) out.insert(out.end(), {uint8_t(color >> 16), uint8_t(color >> 8), uint8_t(color), 0});
    for (uint32_t row = 0; row < image.height; ++row) {
        Bytes packed = PackSamples(image.Row(image.height - 1 - row), bits);
        packed.resize(rowBytes, 0);
        out.insert(out.end(), packed.begin(), packed.end());
    }
    return out;
}

// A 32-bit BMP (BI_RGB) of the pattern whose fourth bytes are all zero, as
// most programs write them: the codecs must take it as opaque.
inline Bytes MakeBmp32(uint32_t width, uint32_t height) {
    Bytes out = {'B', 'M'};
    Put32(out, 54 + width * height * 4);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, width);
    Put32(out, height);
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, 0);  // BI_RGB
    Put32(out, width * height * 4);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    for (uint32_t row = 0; row < height; ++row)
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t color = PatternColor(x, height - 1 - row);
            out.insert(out.end(), {uint8_t(color >> 16), uint8_t(color >> 8), uint8_t(color), 0});
        }
    return out;
}

// A GIF89a of the image, its palette padded to a power of two, optionally
// with a transparent index. The LZW codes are all single pixels, with a
// clear code before the code table would grow, so that every code has the
// starting width.
inline Bytes MakeGif(const IndexedImage& image, int transparentIndex = -1) {
    uint32_t tableBits = 1;
    while ((1u << tableBits) < image.palette.size()) ++tableBits;
    Bytes out = {'G', 'I', 'F', '8', '9', 'a'};
    Put16(out, image.width);
    Put16(out, image.height);
    out.push_back(uint8_t(0x80 | ((tableBits - 1) << 4) | (tableBits - 1)));
    out.push_back(0);  // background index
    out.push_back(0);  // aspect
    for (uint32_t i = 0; i < (1u << tableBits); ++i) {
        const uint32_t color = i < image.palette.size() ? image.palette[i] : 0;
        out.insert(out.end(), {uint8_t(color), uint8_t(color >> 8), uint8_t(color >> 16)});
    }
    if (transparentIndex >= 0) out.insert(out.end(), {0x21, 0xF9, 4, 1, 0, 0, uint8_t(transparentIndex), 0});
    out.push_back(0x2C);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, image.width);
    Put16(out, image.height);
    out.push_back(0);
    const uint32_t minimum = tableBits < 2 ? 2 : tableBits;
    const uint32_t clear = 1u << minimum, width = minimum + 1;
    Bytes data;
    uint32_t bitBuffer = 0, bitCount = 0;
    auto emit = [&](uint32_t code) {
        bitBuffer |= code << bitCount;
        bitCount += width;
        while (bitCount >= 8) {
            data.push_back(uint8_t(bitBuffer));
            bitBuffer >>= 8;
            bitCount -= 8;
        }
    };
    uint32_t sinceClear = 0;
    emit(clear);
    for (uint32_t index : image.index) {
        if (sinceClear == clear - 3) {
            emit(clear);
            sinceClear = 0;
        }
        emit(index);
        ++sinceClear;
    }
    emit(clear + 1);  // end of information
    if (bitCount) data.push_back(uint8_t(bitBuffer));
    out.push_back(uint8_t(minimum));
    for (size_t at = 0; at < data.size(); at += 255) {
        const size_t length = data.size() - at < 255 ? data.size() - at : 255;
        out.push_back(uint8_t(length));
        out.insert(out.end(), data.begin() + long(at), data.begin() + long(at + length));
    }
    out.push_back(0);
    out.push_back(0x3B);
    return out;
}

// An uncompressed palette TIFF (little-endian, one strip) of 4 or 8 bits
// per pixel.
inline Bytes MakePaletteTiff(const IndexedImage& image, uint32_t bits) {
    Bytes pixels;
    for (uint32_t y = 0; y < image.height; ++y) {
        const Bytes packed = PackSamples(image.Row(y), bits);
        pixels.insert(pixels.end(), packed.begin(), packed.end());
    }
    const uint32_t entries = 1u << bits;
    Bytes colorMap;
    for (uint32_t channel = 0; channel < 3; ++channel)
        for (uint32_t i = 0; i < entries; ++i) {
            const uint32_t color = i < image.palette.size() ? image.palette[i] : 0;
            Put16(colorMap, ((color >> (8 * channel)) & 0xFF) * 257);
        }
    const uint32_t stripBytes = uint32_t(pixels.size());
    if (pixels.size() % 2) pixels.push_back(0);  // what follows starts on a word boundary
    const uint32_t pixelsAt = 8, mapAt = pixelsAt + uint32_t(pixels.size());
    const uint32_t resolutionAt = mapAt + uint32_t(colorMap.size()), directoryAt = resolutionAt + 8;
    Bytes out = {'I', 'I', 42, 0};
    Put32(out, directoryAt);
    out.insert(out.end(), pixels.begin(), pixels.end());
    out.insert(out.end(), colorMap.begin(), colorMap.end());
    Put32(out, 72);
    Put32(out, 1);
    const struct {
        uint16_t tag, type;
        uint32_t count, value;
    } fields[] = {
        {256, 4, 1, image.width},  {257, 4, 1, image.height}, {258, 3, 1, bits},
        {259, 3, 1, 1},            {262, 3, 1, 3},            {273, 4, 1, pixelsAt},
        {277, 3, 1, 1},            {278, 4, 1, image.height}, {279, 4, 1, stripBytes},
        {282, 5, 1, resolutionAt}, {283, 5, 1, resolutionAt}, {296, 3, 1, 2},
        {320, 3, 3 * entries, mapAt},
    };
    Put16(out, uint32_t(std::size(fields)));
    for (const auto& field : fields) {
        Put16(out, field.tag);
        Put16(out, field.type);
        Put32(out, field.count);
        Put32(out, field.value);  // SHORT values sit in the low half, as little-endian places them
    }
    Put32(out, 0);  // no further directory
    return out;
}

// A baseline greyscale JPEG of 8 x 8 blocks, each of one grey (greys: row
// by row, blocksAcross per row). Only the blocks' mean values are coded, and
// with quantisation steps of 1, so that a decoder gives each block its grey.
inline Bytes MakeGreyJpeg(uint32_t blocksAcross, uint32_t blocksDown, const std::vector<uint8_t>& greys) {
    Bytes out = {0xFF, 0xD8};
    auto segment = [&out](uint8_t marker, const Bytes& body) {
        out.insert(out.end(), {0xFF, marker, uint8_t((body.size() + 2) >> 8), uint8_t(body.size() + 2)});
        out.insert(out.end(), body.begin(), body.end());
    };
    segment(0xE0, {'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0});
    Bytes quantisation = {0};
    quantisation.resize(65, 1);
    segment(0xDB, quantisation);
    segment(0xC0, {8, uint8_t((blocksDown * 8) >> 8), uint8_t(blocksDown * 8), uint8_t((blocksAcross * 8) >> 8),
                   uint8_t(blocksAcross * 8), 1, 1, 0x11, 0});
    // DC differences: categories 0 to 11, each coded in 4 bits as its own
    // number; AC: only the end of block, coded as a single 0 bit.
    Bytes dcTable = {0x00, 0, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (uint8_t category = 0; category < 12; ++category) dcTable.push_back(category);
    segment(0xC4, dcTable);
    segment(0xC4, {0x10, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00});
    segment(0xDA, {1, 1, 0x00, 0, 63, 0});
    uint32_t bitBuffer = 0, bitCount = 0;
    auto put = [&](uint32_t value, uint32_t bits) {
        for (uint32_t i = bits; i-- > 0;) {
            bitBuffer = (bitBuffer << 1) | ((value >> i) & 1);
            if (++bitCount == 8) {
                out.push_back(uint8_t(bitBuffer));
                if (uint8_t(bitBuffer) == 0xFF) out.push_back(0);  // stuffed
                bitBuffer = bitCount = 0;
            }
        }
    };
    int32_t previous = 0;
    for (uint8_t grey : greys) {
        const int32_t dc = 8 * (int32_t(grey) - 128), difference = dc - previous;
        previous = dc;
        uint32_t category = 0;
        for (uint32_t magnitude = uint32_t(difference < 0 ? -difference : difference); magnitude; magnitude >>= 1)
            ++category;
        put(category, 4);
        put(uint32_t(difference < 0 ? difference + (1 << category) - 1 : difference), category);
        put(0, 1);  // end of block
    }
    if (bitCount) put(0xFF, 8 - bitCount);  // padded with ones
    out.insert(out.end(), {0xFF, 0xD9});
    return out;
}

inline bool WriteFile(const std::string& path, const Bytes& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

}  // namespace qv::fixtures

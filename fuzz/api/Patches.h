// The input format of the fuzz targets that drive whole calls: a list of patches laid over a
// valid scenario. Each patch is [mask u8][offset u24 little-endian][length u8][length bytes]; the
// offset is taken modulo the scenario's size and the bytes wrap around its end. An input of no
// patches is the valid scenario itself, and a patch of a few bytes is one hostile field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct Patch {
    uint8_t mask;  // which steps of the scenario the patch applies to, one bit each
    uint32_t offset;
    const uint8_t* bytes;
    size_t length;
};

inline std::vector<Patch> ReadPatches(const uint8_t* data, size_t size) {
    std::vector<Patch> patches;
    size_t at = 0;
    while (at + 5 <= size) {
        Patch p{data[at],
                static_cast<uint32_t>(data[at + 1] | (data[at + 2] << 8) | (data[at + 3] << 16)),
                data + at + 5, data[at + 4]};
        at += 5;
        if (p.length > size - at) {
            p.length = size - at;
        }
        at += p.length;
        patches.push_back(p);
    }
    return patches;
}

// Applies the patches whose mask has bit `step` (modulo 8) to `blob`.
inline void ApplyPatches(const std::vector<Patch>& patches, unsigned step, uint8_t* blob,
                         size_t blobSize) {
    for (const Patch& p : patches) {
        if ((p.mask >> (step % 8) & 1u) == 0) {
            continue;
        }
        for (size_t i = 0; i < p.length; ++i) {
            blob[(p.offset + i) % blobSize] = p.bytes[i];
        }
    }
}

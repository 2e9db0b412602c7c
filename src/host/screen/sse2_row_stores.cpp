#include "host/screen/row_stores.h"

#include <emmintrin.h>

#include <cstring>

namespace kav {

void store_row(std::uint32_t* to, const std::uint32_t* from, std::size_t count, bool stream) {
    if (!stream) {
        std::memcpy(to, from, count * sizeof *to);
        return;
    }
    // Streaming stores take 16 bytes on a 16-byte boundary; the pixels before the first and
    // after the last are stored as usual. Four at a time fill a cache line.
    std::size_t i = 0;
    for (; i < count && (reinterpret_cast<std::uintptr_t>(to + i) & 15) != 0; ++i) to[i] = from[i];
    for (; i + 16 <= count; i += 16) {
        const auto* in = reinterpret_cast<const __m128i*>(from + i);
        auto* out = reinterpret_cast<__m128i*>(to + i);
        const __m128i a = _mm_loadu_si128(in);
        const __m128i b = _mm_loadu_si128(in + 1);
        const __m128i c = _mm_loadu_si128(in + 2);
        const __m128i d = _mm_loadu_si128(in + 3);
        _mm_stream_si128(out, a);
        _mm_stream_si128(out + 1, b);
        _mm_stream_si128(out + 2, c);
        _mm_stream_si128(out + 3, d);
    }
    for (; i < count; ++i) to[i] = from[i];
}

void finish_streamed_rows() { _mm_sfence(); }

}  // namespace kav

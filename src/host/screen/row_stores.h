#pragma once
// Rows written into a window's image. An image larger than the processor's caches is written
// past them (streaming stores), as SDL's own fills are: it is written once and then read by the
// display server, and ordinary stores would first read every line of it in from memory.

#include <cstddef>
#include <cstdint>

namespace kav {

// `count` pixels of `from` to `to`; streamed past the caches when `stream`.
void store_row(std::uint32_t* to, const std::uint32_t* from, std::size_t count, bool stream);
// After the last streamed row: what was streamed is in memory before anyone reads it.
void finish_streamed_rows();

}  // namespace kav

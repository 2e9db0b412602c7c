#include "host/screen/row_stores.h"

#include <cstring>

namespace kav {

// Plain C++ has no streaming stores: every row is an ordinary copy.
void store_row(std::uint32_t* to, const std::uint32_t* from, std::size_t count, bool) {
    std::memcpy(to, from, count * sizeof *to);
}

void finish_streamed_rows() {}

}  // namespace kav

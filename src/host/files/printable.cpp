#include "host/files/printable.h"

#include "platform/code_page_437.h"

namespace kav {

std::string printable(std::string_view text) {
    constexpr int most_characters = 80;
    std::string shown;
    std::size_t pos = 0;
    for (int count = 0; pos < text.size() && count < most_characters; ++count) {
        const std::size_t start = pos;
        const char32_t c = decode_utf8(text, pos);
        if (c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0) && c != 0xFFFD) {
            shown.append(text.substr(start, pos - start));
            continue;
        }
        for (std::size_t i = start; i < pos; ++i) {
            static constexpr char hex[] = "0123456789ABCDEF";
            const auto byte = static_cast<unsigned char>(text[i]);
            shown += "\\x";
            shown += hex[byte >> 4];
            shown += hex[byte & 0xF];
        }
    }
    if (pos < text.size()) shown += "...";
    return shown;
}

}  // namespace kav

// Converts a picture's readable source into the game's picture file format.
//
// Source: one line per pixel row, one hexadecimal digit (the colour attribute 0-15) per pixel;
// blank lines and lines starting with '#' are skipped; every row must have the same width.
// Output: marker 0xFD, two unused address words, the data length n, then the data: width,
// height, and each row as four plane rows (planes 0 to 3) of (width + 7) / 8 bytes, leftmost
// pixel in the most significant bit. All words are 16-bit little-endian.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr std::size_t store_size = 808;

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void put_word(std::vector<std::uint8_t>& out, std::size_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

bool read_rows(const char* path, std::vector<std::vector<int>>& rows) {
    std::ifstream in(path);
    if (!in) {
        std::cerr << "make_picture: cannot open " << path << "\n";
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::vector<int> row;
        for (char c : line) {
            const int v = hex_value(c);
            if (v < 0) {
                std::cerr << "make_picture: " << path << ":" << number << ": not a hex digit: '" << c << "'\n";
                return false;
            }
            row.push_back(v);
        }
        if (!rows.empty() && row.size() != rows.front().size()) {
            std::cerr << "make_picture: " << path << ":" << number << ": row width " << row.size()
                      << " differs from " << rows.front().size() << "\n";
            return false;
        }
        rows.push_back(std::move(row));
    }
    if (rows.empty()) {
        std::cerr << "make_picture: " << path << ": no pixel rows\n";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_picture SOURCE.txt OUTPUT.zvk\n";
        return 2;
    }
    std::vector<std::vector<int>> rows;
    if (!read_rows(argv[1], rows)) return 1;

    const std::size_t width = rows.front().size();
    const std::size_t height = rows.size();
    const std::size_t row_bytes = (width + 7) / 8;
    const std::size_t n = 4 + 4 * row_bytes * height;
    if (n > store_size) {
        std::cerr << "make_picture: " << argv[1] << ": " << width << "x" << height << " needs " << n
                  << " bytes, more than the " << store_size << " of a picture store\n";
        return 1;
    }

    std::vector<std::uint8_t> out{0xFD};
    put_word(out, 0);  // the saved-from address is not used by the game
    put_word(out, 0);
    put_word(out, n);
    put_word(out, width);
    put_word(out, height);
    for (const auto& row : rows) {
        for (int plane = 0; plane < 4; ++plane) {
            for (std::size_t byte = 0; byte < row_bytes; ++byte) {
                std::uint8_t bits = 0;
                for (std::size_t bit = 0; bit < 8; ++bit) {
                    const std::size_t x = byte * 8 + bit;
                    if (x < width && ((row[x] >> plane) & 1)) bits |= static_cast<std::uint8_t>(0x80 >> bit);
                }
                out.push_back(bits);
            }
        }
    }

    std::ofstream file(argv[2], std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    if (!file) {
        std::cerr << "make_picture: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}

// Packs PNG pictures into one Windows icon file (.ico), each kept as PNG, which Windows reads
// in icons since Vista: the program's icon in several sizes, drawn by draw_icon.
// Usage: pack_ico OUTPUT.ico INPUT.png...   (each square, at most 256 pixels wide)

#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Picture {
    std::string bytes;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

std::uint32_t big_endian(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// A PNG's size from its header chunk, which every PNG has first.
bool read_png(const char* name, Picture& picture) {
    std::ifstream in(name, std::ios::binary);
    picture.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.eof() && in.fail()) return false;
    if (picture.bytes.size() < 24 || picture.bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
        picture.bytes.compare(12, 4, "IHDR") != 0) {
        return false;
    }
    picture.width = big_endian(picture.bytes, 16);
    picture.height = big_endian(picture.bytes, 20);
    return picture.width >= 1 && picture.width <= 256 && picture.height >= 1 && picture.height <= 256;
}

void put16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8 & 0xFF);
}

void put32(std::string& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: pack_ico OUTPUT.ico INPUT.png...\n";
        return 2;
    }
    std::vector<Picture> pictures(static_cast<std::size_t>(argc - 2));
    for (int i = 2; i < argc; ++i) {
        if (!read_png(argv[i], pictures[static_cast<std::size_t>(i - 2)])) {
            std::cerr << "pack_ico: " << argv[i] << " is not a PNG of at most 256x256 pixels\n";
            return 1;
        }
    }
    // The header, one directory entry a picture, then the pictures; 256 is written as 0.
    std::string out;
    put16(out, 0);
    put16(out, 1);  // an icon
    put16(out, static_cast<std::uint32_t>(pictures.size()));
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(pictures.size());
    for (const Picture& picture : pictures) {
        out += static_cast<char>(picture.width & 0xFF);
        out += static_cast<char>(picture.height & 0xFF);
        out += '\0';    // no palette
        out += '\0';    // reserved
        put16(out, 1);  // colour planes
        put16(out, 32);  // bits per pixel
        put32(out, static_cast<std::uint32_t>(picture.bytes.size()));
        put32(out, offset);
        offset += static_cast<std::uint32_t>(picture.bytes.size());
    }
    for (const Picture& picture : pictures) out += picture.bytes;
    std::ofstream file(argv[1], std::ios::binary);
    file << out;
    file.close();
    if (!file) {
        std::cerr << "pack_ico: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}

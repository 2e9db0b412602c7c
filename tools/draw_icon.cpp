// Draws the game's icon from its readable source, as a PNG of a given size or as an SVG.
//
// Source: one shape a line, painted in order on a transparent square (later shapes cover
// earlier ones); blank lines and text after '#' are skipped. Coordinates are units of the
// square, decimals allowed; colours are the screen's attributes 0-f in their standard colours.
//   size S               the square is S x S units (first)
//   colour A R G B       attribute A shows the colour R G B, each 0-63 as on the screen
//   box X0 Y0 X1 Y1 A    the rectangle from (X0,Y0) to (X1,Y1), filled with A
//   disc X Y R A         the disc of radius R around (X,Y), filled with A
// Usage: draw_icon SOURCE.txt OUTPUT.png PIXELS [maskable]
//        draw_icon SOURCE.txt OUTPUT.svg
// "maskable" makes the icon a launcher may cut to any shape: the picture in the middle, inside
// the circle every such shape keeps (radius 40 % of the square), on black all over.

#include <png.h>

#include <array>
#include <cstdio>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Rgb {
    int red = 0, green = 0, blue = 0;  // 0-63
};

struct Shape {
    enum class Kind { box, disc } kind = Kind::box;
    double a = 0, b = 0, c = 0, d = 0;  // box: x0 y0 x1 y1; disc: x y r
    int attribute = 0;
};

struct Icon {
    double size = 0;
    std::array<Rgb, 16> colours{};
    std::vector<Shape> shapes;
};

// The 16 attributes as the screen shows them after a mode switch.
std::array<Rgb, 16> standard_colours() {
    std::array<Rgb, 16> colours{};
    for (int attribute = 0; attribute < 16; ++attribute) {
        const int low = (attribute & 8) ? 21 : 0, high = (attribute & 8) ? 63 : 42;
        colours[attribute] = {(attribute & 4) ? high : low, (attribute & 2) ? high : low, (attribute & 1) ? high : low};
    }
    colours[6] = {42, 21, 0};
    return colours;
}

int channel_255(int value) { return (value * 255 + 31) / 63; }

int attribute_of(const std::string& word) {
    if (word.size() != 1) return -1;
    const char c = word[0];
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool fail(const std::string& where, const std::string& what) {
    std::cerr << "draw_icon: " << where << ": " << what << "\n";
    return false;
}

bool read_icon(const std::string& path, Icon& icon) {
    std::ifstream in(path);
    if (!in) return fail(path, "cannot open");
    icon.colours = standard_colours();
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string command;
        if (!(words >> command)) continue;
        const std::string where = path + ":" + std::to_string(number);
        std::string attribute_word, rest;
        Shape shape;
        if (command == "size") {
            if (!(words >> icon.size) || icon.size <= 0) return fail(where, "size wants a positive number");
        } else if (command == "colour") {
            Rgb rgb;
            const bool read = static_cast<bool>(words >> attribute_word >> rgb.red >> rgb.green >> rgb.blue);
            const int attribute = attribute_of(attribute_word);
            if (!read || attribute < 0 || rgb.red < 0 || rgb.red > 63 || rgb.green < 0 || rgb.green > 63 ||
                rgb.blue < 0 || rgb.blue > 63) {
                return fail(where, "colour wants an attribute 0-f and three values 0-63");
            }
            icon.colours[attribute] = rgb;
        } else if (command == "box" || command == "disc") {
            shape.kind = command == "box" ? Shape::Kind::box : Shape::Kind::disc;
            const bool read = command == "box" ? static_cast<bool>(words >> shape.a >> shape.b >> shape.c >> shape.d)
                                               : static_cast<bool>(words >> shape.a >> shape.b >> shape.c);
            if (!read || !(words >> attribute_word) || (shape.attribute = attribute_of(attribute_word)) < 0) {
                return fail(where, command + " wants its coordinates and an attribute 0-f");
            }
            icon.shapes.push_back(shape);
        } else {
            return fail(where, "unknown command '" + command + "'");
        }
        if (words >> rest) return fail(where, "more than the command wants: '" + rest + "'");
        if (icon.size <= 0) return fail(where, "the first command must be size");
    }
    if (icon.shapes.empty()) return fail(path, "no shapes");
    return true;
}

bool covers(const Shape& shape, double x, double y) {
    if (shape.kind == Shape::Kind::box) return x >= shape.a && x < shape.c && y >= shape.b && y < shape.d;
    const double dx = x - shape.a, dy = y - shape.b;
    return dx * dx + dy * dy < shape.c * shape.c;
}

// The attribute the topmost shape paints at (x, y), or -1 where no shape is.
int attribute_at(const Icon& icon, double x, double y) {
    for (auto shape = icon.shapes.rbegin(); shape != icon.shapes.rend(); ++shape) {
        if (covers(*shape, x, y)) return shape->attribute;
    }
    return -1;
}

// The share of a maskable icon's side that the picture takes: the square that fits the safe
// circle of radius 0.4, with a little room.
constexpr double maskable_share = 0.55;

// RGBA rows, each pixel the mean of 8 x 8 samples so that edges are smooth at every size.
std::vector<std::uint8_t> render(const Icon& icon, int pixels, bool maskable) {
    constexpr int samples = 8;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(pixels) * pixels * 4);
    const double share = maskable ? maskable_share : 1.0;
    const double unit = icon.size / (pixels * share);
    const double margin = maskable ? icon.size * (1.0 - share) / share / 2 : 0.0;
    for (int py = 0; py < pixels; ++py) {
        for (int px = 0; px < pixels; ++px) {
            int red = 0, green = 0, blue = 0, covered = 0;
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    int attribute = attribute_at(icon, (px + (sx + 0.5) / samples) * unit - margin,
                                                 (py + (sy + 0.5) / samples) * unit - margin);
                    if (attribute < 0 && maskable) attribute = 0;
                    if (attribute < 0) continue;
                    const Rgb& rgb = icon.colours[attribute];
                    red += channel_255(rgb.red), green += channel_255(rgb.green), blue += channel_255(rgb.blue);
                    ++covered;
                }
            }
            std::uint8_t* out = &rgba[(static_cast<std::size_t>(py) * pixels + px) * 4];
            if (covered > 0) {
                out[0] = static_cast<std::uint8_t>((red + covered / 2) / covered);
                out[1] = static_cast<std::uint8_t>((green + covered / 2) / covered);
                out[2] = static_cast<std::uint8_t>((blue + covered / 2) / covered);
            }
            out[3] = static_cast<std::uint8_t>((covered * 255 + samples * samples / 2) / (samples * samples));
        }
    }
    return rgba;
}

bool write_png(const std::string& path, const Icon& icon, int pixels, bool maskable) {
    const std::vector<std::uint8_t> rgba = render(icon, pixels, maskable);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) return fail(path, "cannot write");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return fail(path, "cannot write the PNG");
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(pixels), static_cast<png_uint_32>(pixels), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int row = 0; row < pixels; ++row) png_write_row(png, &rgba[static_cast<std::size_t>(row) * pixels * 4]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

std::string hex_colour(const Rgb& rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", channel_255(rgb.red), channel_255(rgb.green),
                  channel_255(rgb.blue));
    return text;
}

bool write_svg(const std::string& path, const Icon& icon) {
    std::ofstream out(path);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 " << icon.size << ' '
        << icon.size << "\">\n";
    for (const Shape& shape : icon.shapes) {
        const std::string fill = hex_colour(icon.colours[shape.attribute]);
        if (shape.kind == Shape::Kind::box) {
            out << "  <rect x=\"" << shape.a << "\" y=\"" << shape.b << "\" width=\"" << shape.c - shape.a
                << "\" height=\"" << shape.d - shape.b << "\" fill=\"" << fill << "\"/>\n";
        } else {
            out << "  <circle cx=\"" << shape.a << "\" cy=\"" << shape.b << "\" r=\"" << shape.c << "\" fill=\""
                << fill << "\"/>\n";
        }
    }
    out << "</svg>\n";
    out.close();
    if (!out) return fail(path, "cannot write");
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string output = argc >= 3 ? argv[2] : "";
    const bool svg = output.ends_with(".svg");
    const bool maskable = !svg && argc == 5 && std::string(argv[4]) == "maskable";
    if ((svg && argc != 3) || (!svg && argc != 4 && !maskable)) {
        std::cerr << "usage: draw_icon SOURCE.txt OUTPUT.png PIXELS [maskable]\n       draw_icon SOURCE.txt OUTPUT.svg\n";
        return 2;
    }
    Icon icon;
    if (!read_icon(argv[1], icon)) return 1;
    if (svg) return write_svg(output, icon) ? 0 : 1;
    const int pixels = std::atoi(argv[3]);
    if (pixels < 1 || pixels > 1024) {
        std::cerr << "draw_icon: PIXELS must be 1 to 1024, not '" << argv[3] << "'\n";
        return 2;
    }
    return write_png(output, icon, pixels, maskable) ? 0 : 1;
}

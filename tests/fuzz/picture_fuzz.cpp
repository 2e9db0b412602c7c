// Picture files: any bytes either load into the store exactly as the format says, or are refused
// with the store left as it was. A loaded picture fits its store and is placed or refused whole.
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_check.h"
#include "platform/display.h"
#include "platform/errors.h"
#include "platform/fonts.h"
#include "platform/picture.h"

namespace {

const std::filesystem::path& folder() {
    static const std::filesystem::path dir = [] {
        char name[] = "/tmp/kav_picture_fuzz_XXXXXX";
        FUZZ_CHECK(::mkdtemp(name) != nullptr);
        return std::filesystem::path(name);
    }();
    return dir;
}

unsigned word_at(const std::uint8_t* bytes) { return bytes[0] | static_cast<unsigned>(bytes[1]) << 8; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kav;
    {
        std::ofstream out(folder() / "kavo1.zvk", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    PictureStore store;
    for (std::size_t i = 0; i < store.bytes.size(); ++i) store.bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
    const PictureStore before = store;
    try {
        load_picture("kavo1.zvk", store, {folder()});
    } catch (const FatalError& error) {
        FUZZ_CHECK(std::memcmp(store.bytes.data(), before.bytes.data(), store.bytes.size()) == 0);
        FUZZ_CHECK(std::string(error.what()).starts_with("Falscher Dateimodus"));
        return 0;
    }
    // Accepted: the header's n bytes were copied to the start of the store, the rest untouched.
    FUZZ_CHECK(size >= 7);
    const unsigned count = word_at(data + 5);
    FUZZ_CHECK(count <= PictureStore::size && 7 + count <= size);
    FUZZ_CHECK(std::memcmp(store.bytes.data(), data + 7, count) == 0);
    FUZZ_CHECK(std::memcmp(store.bytes.data() + count, before.bytes.data() + count, PictureStore::size - count) == 0);
    const unsigned width = word_at(store.bytes.data());
    const unsigned height = word_at(store.bytes.data() + 2);
    FUZZ_CHECK(width >= 1 && height >= 1);
    // The picture may run past the file's data (the rest of the store stands in), never past the store.
    FUZZ_CHECK(4 + 4 * ((width + 7) / 8) * height <= PictureStore::size);

    // Placing it reads only the store, and a picture that would leave the screen is refused.
    static Display display{FontSet{}};
    display.set_screen_mode(ScreenMode::game);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{639, 479}, std::pair{303, 301}}) {
        try {
            display.put_image(x, y, store);
            FUZZ_CHECK(x + width <= 640 && y + height <= 480);
        } catch (const FatalError& error) {
            FUZZ_CHECK(std::string(error.what()).starts_with("Unzulässiger Funktionsaufruf"));
            FUZZ_CHECK(x + width > 640 || y + height > 480);
        }
    }
    return 0;
}

/*
 * Checks load_picture on files built byte by byte in scratch folders: which it accepts, what it
 * leaves in the store, and which folder it takes a file from. Accepted data is compared with the
 * store's bytes and, where it ends early, with the pixels put_image draws from it. Refused files
 * must raise FatalError with the expected message and leave the store as it was. Small helpers
 * build the files and alter their count, so a case can break one rule at a time.
 */
#include "platform/picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/errors.h"
#include "support/process.h"

namespace kav {
namespace {

using testing::ScratchDir;

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;


// The stream is a temporary that closes at the end of the statement, so the bytes have left its
// buffer before load_picture opens the file.
void write_file(const fs::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// A picture file: marker, saved address, n, then the data w, h and the plane rows.
Bytes picture_file(int w, int h, std::uint8_t marker = 0xFD, int surplus = 0) {
    // Rows are padded to whole bytes: 35 pixels take (35 + 7) / 8 = 5 bytes in each plane. With
    // four planes and 40 rows, n = 4 + 4 * 5 * 40 = 804, the first 4 being the size words.
    const int row_bytes = (w + 7) / 8;
    const int n = 4 + 4 * row_bytes * h;
    Bytes file = {marker, 0x00, 0xA0, 0x34, 0x12, static_cast<std::uint8_t>(n & 0xFF), static_cast<std::uint8_t>(n >> 8),
                  static_cast<std::uint8_t>(w & 0xFF), static_cast<std::uint8_t>(w >> 8),
                  static_cast<std::uint8_t>(h & 0xFF), static_cast<std::uint8_t>(h >> 8)};
    // Starts at 4 because the size words already fill data bytes 0 to 3. The cast keeps the low 8
    // bits of i * 7, so neighbouring bytes differ and a copy shifted by one would show.
    for (int i = 4; i < n; ++i) file.push_back(static_cast<std::uint8_t>(i * 7));
    file.insert(file.end(), static_cast<std::size_t>(surplus), 0xEE);
    return file;
}

// Changes only n, at offsets 5 and 6, so the count can contradict the size words and the data
// behind it. The file is taken by value, which leaves the caller's copy intact.
Bytes with_count(Bytes file, int n) {
    file[5] = static_cast<std::uint8_t>(n & 0xFF);
    file[6] = static_cast<std::uint8_t>(n >> 8);
    return file;
}

// The non-zero fill makes a stray write visible, even one of zeros.
PictureStore filled_store() {
    PictureStore store;
    store.bytes.fill(0x5A);
    return store;
}

TEST(LoadPicture, LoadsGoodFilesAndRefusesBadOnes) {
    struct Case {
        const char* what;
        Bytes file;
        const char* error;  // start of the message, or nullptr for a good file
    };
    const Bytes good = picture_file(35, 40);
    // The limit of 808 is met exactly by 24x67: 4 + 4 * 3 * 67. One row more needs 820, so that
    // file claims 808 to get past the count check and fail on its size. The 809 case carries ten
    // surplus bytes, so it is long enough for its count and only the limit can refuse it.
    const std::vector<Case> cases = {
        {"good, 35x40", good, nullptr},
        {"fills the store exactly, 24x67", picture_file(24, 67), nullptr},
        {"surplus bytes are ignored", picture_file(35, 40, 0xFD, 100), nullptr},
        {"marker not 0xFD", picture_file(35, 40, 0x00), nullptr},
        {"shorter than 7 + n", Bytes(good.begin(), good.end() - 1), "Falscher Dateimodus: pic.zvk ("},
        {"header cut short", Bytes(good.begin(), good.begin() + 5), "Falscher Dateimodus: pic.zvk ("},
        {"n > 808", with_count(picture_file(24, 67, 0xFD, 10), 809), "Falscher Dateimodus: pic.zvk ("},
        {"width 0", picture_file(0, 10), "Falscher Dateimodus: pic.zvk ("},
        {"height 0", picture_file(10, 0), "Falscher Dateimodus: pic.zvk ("},
        {"larger than the store", with_count(picture_file(24, 68), 808), "Falscher Dateimodus: pic.zvk ("},
        {"data ending before the picture it announces", with_count(picture_file(35, 40), 700), nullptr},
    };
    const ScratchDir dir_scratch("kav_pictures_table");
    const fs::path& dir = dir_scratch.path;
    for (const Case& c : cases) {
        write_file(dir / "pic.zvk", c.file);
        PictureStore store = filled_store();
        if (!c.error) {
            ASSERT_NO_THROW(load_picture("pic.zvk", store, {dir})) << c.what;
            // The shift binds tighter than the or: 804 is stored as 0x24, 0x03 and read back as
            // 0x24 | 0x300.
            const std::size_t n = c.file[5] | c.file[6] << 8;
            EXPECT_TRUE(std::equal(store.bytes.begin(), store.bytes.begin() + static_cast<std::ptrdiff_t>(n),
                                   c.file.begin() + 7))
                << c.what;
            EXPECT_TRUE(std::all_of(store.bytes.begin() + static_cast<std::ptrdiff_t>(n), store.bytes.end(),
                                    [](std::uint8_t b) { return b == 0x5A; }))
                << c.what << ": nothing is written beyond the n data bytes";
            continue;
        }
        try {
            load_picture("pic.zvk", store, {dir});
            ADD_FAILURE() << c.what << " was accepted";
        } catch (const FatalError& error) {
            // rfind with position 0 can match only at the start, so this is a prefix test; the
            // text after the bracket is left open.
            EXPECT_EQ(std::string(error.what()).rfind(c.error, 0), 0u) << c.what << ": " << error.what();
        }
        EXPECT_EQ(store.bytes, filled_store().bytes) << c.what << ": the store is left unchanged";
    }
}

// The data of a file may end before the picture it announces, even inside the size words: the
// rest of a new store is zeros, which put_image draws as attribute 0.
TEST(LoadPicture, ShortDataLeavesTheRestOfANewStoreAtAttributeZero) {
    struct ShortCase {
        const char* what;
        Bytes file;
        int width, height;
        int rows_given;     // whole rows in the data, all white (15)
        int partial_row;    // the attribute of the row after them: the planes the data gives
    };
    Bytes white_8x4 = picture_file(8, 4);
    // Offset 11 is the 7 header bytes plus the 4 size bytes, so the size stays 8x4 and only plane
    // data turns white.
    for (std::size_t i = 11; i < white_8x4.size(); ++i) white_8x4[i] = 0xFF;
    // A row of 8 pixels takes one byte per plane, four in all. A count of 4 + 2 thus gives planes
    // 0 and 1 of the first row, attribute 1 + 2 = 3. The white bytes after the count are still in
    // the file and must not be loaded.
    const std::vector<ShortCase> cases = {
        {"two of four rows", with_count(white_8x4, 4 + 2 * 4), 8, 4, 2, 0},
        {"half a row: planes 0 and 1 only", with_count(white_8x4, 4 + 2), 8, 4, 0, 3},
        {"only the size", with_count(white_8x4, 4), 8, 4, 0, 0},
        {"the height's high byte from the store", with_count(white_8x4, 3), 8, 4, 0, 0},
    };
    const ScratchDir dir("kav_pictures_short");
    for (const ShortCase& c : cases) {
        SCOPED_TRACE(c.what);
        write_file(dir.path / "pic.zvk", c.file);
        PictureStore store;
        ASSERT_NO_THROW(load_picture("pic.zvk", store, {dir.path}));
        EXPECT_EQ(store.width(), c.width);
        EXPECT_EQ(store.height(), c.height);
        Display display{FontSet{}};
        display.set_screen_mode(ScreenMode::game);
        // A background of 9 tells pixels drawn as attribute 0 from pixels not drawn at all.
        display.fill_box(0, 0, 20, 20, 9);
        display.put_image(1, 1, store);
        for (int y = 0; y < c.height; ++y) {
            // For the half row, rows_given is 0, so row 0 expects 3 and rows 1 to 3 expect 0.
            const int expected = y < c.rows_given ? 15 : y == c.rows_given ? c.partial_row : 0;
            for (int x = 0; x < c.width; ++x) ASSERT_EQ(display.pixel(1 + x, 1 + y), expected) << x << "," << y;
        }
        EXPECT_EQ(display.pixel(1 + c.width, 1), 9) << "nothing drawn beyond the picture";
    }
}

TEST(LoadPicture, SearchesTheFoldersInOrder) {
    const ScratchDir first_scratch("kav_pictures_first");
    const fs::path& first = first_scratch.path;
    const ScratchDir second_scratch("kav_pictures_second");
    const fs::path& second = second_scratch.path;
    const ScratchDir empty_scratch("kav_pictures_empty");
    const fs::path& empty = empty_scratch.path;
    // The widths 8, 16 and 24 tell the files apart: byte 0 of the store is the low byte of the
    // width.
    write_file(first / "kavo1.zvk", picture_file(8, 1));
    write_file(second / "kavo1.zvk", picture_file(16, 1));
    write_file(second / "kavo2.zvk", picture_file(24, 1));

    PictureStore store;
    load_picture("kavo1.zvk", store, {empty, first, second});
    EXPECT_EQ(store.bytes[0], 8) << "the first folder that has the file wins";
    load_picture("kavo2.zvk", store, {empty, first, second});
    EXPECT_EQ(store.bytes[0], 24);

    try {
        load_picture("kavo3.zvk", store, {empty, first, second});
        ADD_FAILURE() << "a missing file was accepted";
    } catch (const FatalError& error) {
        // The message names the folders in the order they were searched.
        EXPECT_EQ(std::string(error.what()), "Datei nicht gefunden: kavo3.zvk (gesucht in: " + empty.string() + ", " +
                                                 first.string() + ", " + second.string() + ")");
    }
    // The search must pass over this directory and go on to the second folder, whose file is 16
    // wide.
    fs::create_directories(empty / "kavo1.zvk");
    load_picture("kavo1.zvk", store, {empty, second});
    EXPECT_EQ(store.bytes[0], 16) << "a folder of the same name is not the file";
}

}  // namespace
}  // namespace kav

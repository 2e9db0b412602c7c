/*
 * Finds a picture file along a list of folders and reads its data into a fixed-size store.
 * load_picture asks find_picture for the path, checks the header, reads into a copy of the store
 * and assigns that copy back as its last step. Each refusal throws FatalError before that
 * assignment, so the caller's store is either fully loaded or untouched.
 */
#include "platform/picture.h"

#include <fstream>
#include <optional>
#include <string>
#include <system_error>

#include "platform/errors.h"

namespace kav {

namespace {

constexpr std::size_t header_size = 7;

std::filesystem::path folder_or_current(const std::filesystem::path& folder) {
    return folder.empty() ? std::filesystem::path(".") : folder;
}

std::string folder_list(const std::vector<std::filesystem::path>& search_path) {
    std::string list;
    for (const auto& folder : search_path) {
        if (!list.empty()) list += ", ";
        list += folder_or_current(folder).string();
    }
    return list;
}

[[noreturn]] void refuse(const std::string& name, const std::filesystem::path& file, const std::string& reason) {
    throw FatalError("Falscher Dateimodus: " + name + " (" + reason + ", in " + file.parent_path().string() + ")");
}

// Low byte first: 0x28 0x03 gives 0x28 + 0x300 = 808, the largest count that load_picture accepts.
unsigned word_at(const std::uint8_t* bytes) { return bytes[0] | static_cast<unsigned>(bytes[1]) << 8; }

}  // namespace

std::optional<std::filesystem::path> find_picture(const std::string& name,
                                                  const std::vector<std::filesystem::path>& search_path) {
    for (const auto& folder : search_path) {
        const std::filesystem::path candidate = folder_or_current(folder) / name;
        std::error_code error;
        // The error_code overload answers false for a missing or unreachable folder instead of
        // throwing, so the search goes on with the next one.
        if (std::filesystem::is_regular_file(candidate, error)) return candidate;
    }
    return std::nullopt;
}

void load_picture(const std::string& name, PictureStore& store,
                  const std::vector<std::filesystem::path>& search_path) {
    const std::optional<std::filesystem::path> file = find_picture(name, search_path);
    if (!file) throw FatalError("Datei nicht gefunden: " + name + " (gesucht in: " + folder_list(search_path) + ")");
    std::ifstream in(*file, std::ios::binary);
    if (!in) throw FatalError("Datei nicht gefunden: " + name + " (nicht lesbar: " + file->string() + ")");

    std::uint8_t header[header_size] = {};
    in.read(reinterpret_cast<char*>(header), header_size);
    if (static_cast<std::size_t>(in.gcount()) != header_size) refuse(name, *file, "Kopf unvollständig");
    // Byte 0 is the marker and bytes 1-4 the address the data was saved from; neither matters.
    const unsigned count = word_at(header + 5);
    // Must come before the read, which writes count bytes into an array of 808.
    if (count > PictureStore::size) {
        refuse(name, *file, std::to_string(count) + " Datenbytes, mehr als " + std::to_string(PictureStore::size));
    }

    PictureStore loaded = store;
    in.read(reinterpret_cast<char*>(loaded.bytes.data()), count);
    // A short read sets the stream's fail state without throwing, so gcount is what tells how much
    // came. Bytes after the announced count are not looked at.
    const auto got = static_cast<std::size_t>(in.gcount());
    if (got != count) {
        refuse(name, *file, "Datei zu kurz, " + std::to_string(got) + " statt " + std::to_string(count) + " Datenbytes");
    }
    // Data that ends before the picture it announces is a picture all the same: the part the
    // file does not give keeps the store's zeros. Only a picture the store cannot hold is refused.
    if (!loaded.holds_picture()) {
        // refuse does not return, so the second message is reached only with both sides above 0.
        // For 320x200 it reports 4 + 4 * 40 * 200 = 32004 bytes.
        if (loaded.width() == 0 || loaded.height() == 0) refuse(name, *file, "Breite oder Höhe 0");
        refuse(name, *file, "Bild " + std::to_string(loaded.width()) + "x" + std::to_string(loaded.height()) +
                                " braucht " + std::to_string(loaded.bytes_needed()) + " Bytes, mehr als " +
                                std::to_string(PictureStore::size));
    }
    store = loaded;
}

}  // namespace kav

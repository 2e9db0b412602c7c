// The last screen of a headless run, which a script cannot shoot: the program has ended (the
// closing notice) before the script's next command is read. Plays the script on the headless
// host exactly as `kavorimentas --headless` does and writes the screen it ends with.
//   final_shot SCRIPT PICTURE_DIR OUT.png   (the script's own shots are written beside OUT.png)

#include <filesystem>
#include <fstream>
#include <sstream>
#include <iostream>
#include <vector>

#include "host/headless/headless_host.h"
#include "host/files/png_writer.h"
#include "game/game.h"
#include "platform/errors.h"
#include "platform/fonts.h"
#include "platform/pc.h"

int main(int argc, char** argv) {
    using namespace kav;
    if (argc != 4) {
        std::cerr << "usage: final_shot SCRIPT PICTURE_DIR OUT.png\n";
        return 2;
    }
    std::ifstream script(argv[1]);
    if (!script) {
        std::cerr << "final_shot: cannot read " << argv[1] << '\n';
        return 1;
    }
    std::ostringstream console;
    HeadlessOptions host_options;
    host_options.console = &console;
    // The script's own shots go beside the final one, never into the current folder.
    host_options.shots_dir = std::filesystem::path(argv[3]).parent_path();
    HeadlessHost host(script, std::move(host_options));
    try {
        PcOptions options;
        options.fonts = load_fonts();
        options.picture_path = {argv[2]};
        Pc pc(host.services(), std::move(options));
        try {
            Game game(pc, GameSettings{KAVORIMENTAS_WEB_ADDRESS});
            game.run_program();
        } catch (const ProgramEnd&) {
            std::vector<std::uint32_t> pixels;
            pc.display().render(pixels);
            write_png(argv[3], pc.display().width(), pc.display().height(), pixels);
            return 0;
        }
    } catch (const FatalError& error) {
        std::cerr << error.what() << '\n';
    }
    return 1;
}

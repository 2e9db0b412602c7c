// The headless program at its edges: long runs with a sound file, outputs that would destroy an
// input, and failures that must not pass for success.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "host/files/printable.h"
#include "support/process.h"

namespace kav {
namespace {

using testing::quoted;
using testing::read_file;
using testing::run_shell;
using testing::ScratchDir;

const std::string binary = quoted(KAVORIMENTAS_BINARY);

// The peak resident memory of a command, in KiB (the shell execs it, so the figure is its own).
long peak_memory_kib(const std::string& command, const std::filesystem::path& dir) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::chdir(dir.c_str()) != 0) ::_exit(127);
        const std::string line = "exec " + command + " >/dev/null 2>&1 </dev/null";
        ::execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return usage.ru_maxrss;
}

// Ten minutes of sound are 53 MB of samples: a run that held them (or held them twice) would
// grow by that much; one that writes them as they come stays as small as a run without sound.
TEST(Robustness, ALongRunWithASoundFileRunsInConstantMemory) {
    ScratchDir dir("robust_long_wav");
    std::ofstream(dir.path / "long.txt") << "wait 600\n";
    const long without = peak_memory_kib(binary + " --headless --script long.txt", dir.path);
    const long with = peak_memory_kib(binary + " --headless --script long.txt --wav long.wav", dir.path);
    ASSERT_GT(without, 0);
    ASSERT_GT(with, 0);
    EXPECT_LT(with - without, 16 * 1024) << "peak " << with << " KiB with the sound file, " << without << " without";
    const std::uintmax_t size = std::filesystem::file_size(dir.path / "long.wav");
    EXPECT_GE(size, 44u + 600u * 44100u * 2u);
    const std::string header = read_file(dir.path / "long.wav").substr(0, 44);
    std::uint32_t data_size = 0;
    for (int i = 3; i >= 0; --i) data_size = data_size << 8 | static_cast<std::uint8_t>(header[40 + i]);
    EXPECT_EQ(data_size, size - 44) << "the header is finished with the true size";
}

TEST(Robustness, AnOutputThatIsAnInputOrAnotherOutputIsRefusedAndNothingIsWritten) {
    ScratchDir dir("robust_same_file");
    const std::string script = "wait 1\n";
    std::filesystem::create_directories(dir.path / "sub");
    std::filesystem::create_symlink("s.txt", dir.path / "link.txt");
    const std::string cases[] = {
        "--script s.txt --trace s.txt",
        "--script s.txt --wav s.txt",
        "--script s.txt --trace ./sub/../s.txt",
        "--script s.txt --wav link.txt",                  // the same file under another name
        "--script s.txt --trace out.txt --wav out.txt",   // two outputs, neither there yet
        "--script s.txt --trace sub/../out.txt --wav ./out.txt",
    };
    for (const std::string& args : cases) {
        std::ofstream(dir.path / "s.txt") << script;
        const testing::RunResult r = run_shell(binary + " --headless " + args, dir.path);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(r.out, "") << args;
        EXPECT_TRUE(r.err.starts_with("kavorimentas: ")) << args << ": " << r.err;
        EXPECT_TRUE(r.err.find("--trace") != std::string::npos || r.err.find("--wav") != std::string::npos)
            << args << ": " << r.err;
        EXPECT_EQ(read_file(dir.path / "s.txt"), script) << args;
        EXPECT_FALSE(std::filesystem::exists(dir.path / "out.txt")) << args;
    }
    // Devices destroy nothing: two outputs may both go to /dev/null.
    EXPECT_EQ(run_shell(binary + " --headless --script s.txt --trace /dev/null --wav /dev/null", dir.path).status, 0);
}

TEST(Robustness, AShotThatWouldOverwriteTheScriptOrAnOutputEndsTheRun) {
    ScratchDir dir("robust_shot_over_input");
    const std::string script = "wait 1\nshot s\n";
    std::ofstream(dir.path / "s.png") << script;
    const testing::RunResult r = run_shell(binary + " --headless --script s.png --trace trace.txt", dir.path);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("would overwrite the script s.png"), std::string::npos) << r.err;
    EXPECT_EQ(read_file(dir.path / "s.png"), script);
    EXPECT_TRUE(read_file(dir.path / "trace.txt").ends_with(" exit 1\n"));
}

TEST(Robustness, FailuresToReadOrWriteAreErrorsNamingTheFile) {
    ScratchDir dir("robust_failures");
    std::filesystem::create_directories(dir.path / "folder");
    std::ofstream(dir.path / "s.txt") << "wait 1\n";
    struct Case {
        std::string args;
        std::string named;
    };
    const Case cases[] = {
        {"--script folder", "folder"},
        {"--script s.txt --trace /dev/full", "cannot write the trace /dev/full (No space left on device)"},
        {"--script s.txt --wav /dev/full", "cannot write the sound file /dev/full (No space left on device)"},
        {"--script s.txt >/dev/full", "standard output"},
    };
    for (const Case& c : cases) {
        const testing::RunResult r = run_shell(binary + " --headless " + c.args, dir.path);
        EXPECT_EQ(r.status, 1) << c.args;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.args << ": " << r.err;
        EXPECT_TRUE(r.err.starts_with("kavorimentas: ")) << c.args << ": " << r.err;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << c.args << ": " << r.err;
    }
}

TEST(Robustness, AWaitLongerThanTheLimitIsRefusedWithItsLine) {
    ScratchDir dir("robust_wait_limit");
    std::ofstream(dir.path / "s.txt") << "wait 1\nwait 1000000000000\n";
    const testing::RunResult r = run_shell("timeout 60 " + binary + " --headless --script s.txt", dir.path);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("script line 2"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("at most 604800 seconds"), std::string::npos) << r.err;
}

TEST(Robustness, AScriptWithAByteOrderMarkRunsAndAShotNamedPngKeepsItsName) {
    ScratchDir dir("robust_bom");
    std::ofstream(dir.path / "s.txt") << "\xEF\xBB\xBFwait 1\nshot a.png\nshot b\n";
    const testing::RunResult r = run_shell(binary + " --headless --script s.txt", dir.path);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(std::filesystem::exists(dir.path / "a.png"));
    EXPECT_FALSE(std::filesystem::exists(dir.path / "a.png.png"));
    EXPECT_TRUE(std::filesystem::exists(dir.path / "b.png"));
}

// Every file the run reads is an input no output may be, found through every name it has: a
// script on standard input, a link that does not lead anywhere yet, the pictures and the fonts.
TEST(Robustness, NoOutputReplacesAFileTheRunReads) {
    ScratchDir dir("robust_inputs");
    const std::filesystem::path fonts = dir.path / "fonts";
    std::filesystem::create_directories(fonts);
    for (const char* font : {"default8x16.psf.gz", "cp850-8x14.psf.gz", "cp865-8x14.psf.gz"}) {
        std::filesystem::copy_file(std::filesystem::path("/usr/share/consolefonts") / font, fonts / font);
    }
    std::filesystem::copy_file(std::filesystem::path(KAVORIMENTAS_BUILD_DIR) / "kavo1.zvk", dir.path / "kavo1.zvk");
    std::filesystem::create_symlink("nowhere.txt", dir.path / "dangling");
    const std::string with_fonts = "KAVORIMENTAS_FONT_DIR=" + quoted(fonts.string()) + " ";
    const std::string cases[] = {
        "--script - --trace s.txt < s.txt",
        "--script s.txt --trace dangling --wav nowhere.txt",
        "--script s.txt --trace kavo1.zvk",
        "--script s.txt --wav fonts/cp850-8x14.psf.gz",
        "--script s.txt --trace ''",
        "--script s.txt --wav ''",
    };
    for (const std::string& args : cases) {
        std::ofstream(dir.path / "s.txt") << "wait 1\n";
        const std::string before = read_file(dir.path / "kavo1.zvk") + read_file(fonts / "cp850-8x14.psf.gz");
        const testing::RunResult r = run_shell(with_fonts + binary + " --headless " + args, dir.path);
        EXPECT_EQ(r.status, 2) << args << ": " << r.err;
        EXPECT_TRUE(r.err.starts_with("kavorimentas: ")) << args << ": " << r.err;
        EXPECT_EQ(read_file(dir.path / "s.txt"), "wait 1\n") << args;
        EXPECT_EQ(read_file(dir.path / "kavo1.zvk") + read_file(fonts / "cp850-8x14.psf.gz"), before) << args;
        EXPECT_FALSE(std::filesystem::exists(dir.path / "nowhere.txt")) << args;
    }
}

// A read that fails is no end of the input, and a reader of the standard output that has gone
// (each run here starts once the pipe's reader has ended) is a failure: one message, status 1,
// and the outputs finished all the same.
TEST(Robustness, AFailedReadOrAGoneReaderEndsTheRunAsAFailure) {
    ScratchDir dir("robust_reads");
    std::filesystem::create_directories(dir.path / "folder");
    std::ofstream(dir.path / "s.txt") << "wait 2\npress alt+e\nwait 2\n";
    struct Case {
        std::string args;
        std::string message;
    };
    const Case cases[] = {
        {"--script - < folder", "the script (standard input) is a folder"},
        {"--script - <&-", "the standard input is closed"},
        {"--script /proc/self/mem", "cannot read the script /proc/self/mem"},
        {"--replay folder", "the recording folder is a folder"},
        {"--replay /proc/self/mem", "cannot read the recording /proc/self/mem"},
        {"--script s.txt --trace t.txt --wav w.wav", "cannot write the standard output"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(dir.path / "w.wav");
        const testing::RunResult r =
            run_shell("{ sleep 0.3; " + binary + " --headless " + c.args + "; echo \"status $?\" >&2; } | true", dir.path);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2) << c.args << ": " << r.err;
        EXPECT_TRUE(r.err.ends_with("status 1\n")) << c.args << ": " << r.err;
    }
    // The gone reader: the trace ends with the failure, the sound file's header counts its samples.
    EXPECT_TRUE(read_file(dir.path / "t.txt").ends_with(" exit 1\n"));
    const std::string sound = read_file(dir.path / "w.wav");
    ASSERT_GT(sound.size(), 44u);
    std::uint32_t data_size = 0;
    for (int i = 3; i >= 0; --i) data_size = data_size << 8 | static_cast<std::uint8_t>(sound[40 + i]);
    EXPECT_EQ(data_size, sound.size() - 44);
}

// Inputs that never end, that are no file or that are absurdly large, and outputs no one reads:
// each refused at once with one message, never waited on and never read whole.
TEST(Robustness, EndlessSpecialOrHugeFilesAreRefusedAtOnce) {
    ScratchDir dir("robust_special");
    std::ofstream(dir.path / "s.txt") << "wait 1\n";
    std::ofstream(dir.path / "long.txt") << "wait 1\n" << std::string(5000, 'x') << "\n";
    ASSERT_EQ(::mkfifo((dir.path / "fifo").c_str(), 0600), 0);
    // Sparse: 20 GB that take no room.
    for (const char* big : {"big.rec", "big.txt"}) {
        std::ofstream(dir.path / big) << "";
        std::filesystem::resize_file(dir.path / big, 20'000'000'000);
    }
    struct Case {
        std::string args;
        std::string message;
    };
    const Case cases[] = {
        {"--script - </dev/zero", "script line 1: a line may be at most 4096 bytes long: "},
        {"--script long.txt", "script line 2: a line may be at most 4096 bytes long: xxx"},
        {"--script /dev/zero", "the script /dev/zero is not a plain file"},
        {"--script fifo", "the script fifo is not a plain file"},
        {"--replay fifo", "the recording fifo is not a plain file"},
        {"--script big.txt", "the script big.txt is larger than 1 GiB"},
        {"--replay big.rec", "the recording big.rec is larger than 1 GiB"},
        {"--script s.txt --trace fifo", "cannot write the trace fifo (a FIFO that no program reads)"},
        {"--script s.txt --wav fifo", "cannot write the sound file fifo (a FIFO that no program reads)"},
    };
    for (const Case& c : cases) {
        const testing::RunResult r = run_shell("timeout 20 " + binary + " --headless " + c.args, dir.path);
        EXPECT_EQ(r.status, 1) << c.args << ": " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.args << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
    }
    // A FIFO someone reads takes the trace as a file does.
    const testing::RunResult r =
        run_shell("timeout 20 cat fifo > got.txt & timeout 20 " + binary + " --headless --script s.txt --trace fifo; "
                  "status=$?; wait; exit $status",
                  dir.path);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(read_file(dir.path / "got.txt").ends_with(" exit 0\n")) << read_file(dir.path / "got.txt");
}

// Whether `text` is well-formed UTF-8 of printable characters only: what a terminal shows as it is.
bool is_printable_utf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                                   : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
        if (length == 0 || i + length > text.size()) return false;
        if (length == 1 && (lead < 0x20 || lead == 0x7F)) return false;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            c = c << 6 | (next & 0x3F);
        }
        const char32_t shortest = length == 1 ? 0 : length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (c < shortest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) || (c >= 0x80 && c < 0xA0)) return false;
        i += length;
    }
    return true;
}

// Hostile names through every message that names a file: each message one line, printable,
// bounded in bytes, whatever the name holds.
TEST(Robustness, EveryMessageNamingAFileShowsAHostileNameSafely) {
    ScratchDir dir("robust_names");
    std::ofstream(dir.path / "s.txt") << "wait 1\n";
    // A program with no pictures beside it, to look for them where the environment says.
    std::filesystem::create_directories(dir.path / "bin");
    std::filesystem::copy_file(KAVORIMENTAS_BINARY_WITHOUT_DATA_DIR, dir.path / "bin" / "kavorimentas");
    const std::string hostile[] = {
        "\x1B[2J\x1B[31mEVIL\rX", "no\ndir", "\xFF\xFE\x7F", "surrogate\xED\xA0\x80", "overlong\xC0\xAF",
        std::string(3000, '\xFF'),
    };
    for (const std::string& name : hostile) {
        const std::string q = quoted(name);
        // A shot that cannot be written: a folder in its file's place.
        std::filesystem::create_directories(dir.path / "shots" / (name.substr(0, 200) + ".png"));
        std::ofstream(dir.path / "shot.txt") << "wait 1\nshot " << name.substr(0, 200) << "\n";
        const std::string cases[] = {
            "--headless --script " + q,
            "--headless --replay " + q,
            // A folder from the environment: the pictures' and the fonts' messages name it.
            "--headless --script s.txt #XDG_DATA_HOME=" + quoted("/" + name),
            "--headless --script s.txt #KAVORIMENTAS_FONT_DIR=" + quoted("/" + name),
            "--headless --script s.txt --trace " + quoted(name + "/t.txt"),
            "--headless --script s.txt --wav " + quoted(name + "/w.wav"),
            "--headless --script s.txt --shots " + quoted(name + "/missing"),
            "--headless --script s.txt --trace " + q + " --wav " + q,
            "--headless --script s.txt --start-time " + q,
            "--headless --script shot.txt --shots shots",
            "--headless --script s.txt " + q,
        };
        for (const std::string& args : cases) {
            // "ARGS #VARIABLE=VALUE": the program without a data folder, in that environment.
            const std::size_t variable = args.find(" #");
            const testing::RunResult r =
                variable == std::string::npos
                    ? run_shell(binary + " " + args, dir.path)
                    : run_shell(args.substr(variable + 2) + " bin/kavorimentas " + args.substr(0, variable), dir.path);
            const std::string first = r.err.substr(0, r.err.find('\n'));
            // Told in the failures through the function under test: raw, they would reach the terminal.
            const std::string shown = printable(args, 200) + ": " + printable(r.err, 400);
            EXPECT_NE(r.status, 0) << shown;
            // The program's own, or the game's own for a picture it cannot find.
            EXPECT_TRUE(first.starts_with("kavorimentas: ") || first.starts_with("Datei nicht gefunden: ")) << shown;
            EXPECT_TRUE(is_printable_utf8(first)) << shown;
            EXPECT_LE(first.size(), most_shown_message + 3) << shown;
            if (r.status == 1) {
                EXPECT_EQ(first.size() + 1, r.err.size()) << shown;
            }
        }
        std::filesystem::remove_all(dir.path / "shots");
    }
}

// A shot that cannot be written whole (the file size limit here stands for a full disk) leaves
// no part of itself: the shot that was there stays as it was, and no file of the writing remains.
TEST(Robustness, AShotThatCannotBeWrittenWholeLeavesNoPartBehind) {
    ScratchDir dir("robust_full_shot");
    std::ofstream(dir.path / "s.txt") << "wait 1\nshot first\n";
    std::ofstream(dir.path / "first.png") << "the shot before";
    const testing::RunResult r =
        run_shell("trap '' XFSZ; ulimit -f 2; exec " + binary + " --headless --script s.txt", dir.path);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot write the shot ./first.png (File too large)"), std::string::npos) << r.err;
    EXPECT_EQ(read_file(dir.path / "first.png"), "the shot before");
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(dir.path)) {
        EXPECT_FALSE(entry.path().filename().string().starts_with(".kavorimentas-")) << entry.path();
    }
    // Whole, it takes the name.
    EXPECT_EQ(run_shell(binary + " --headless --script s.txt", dir.path).status, 0);
    EXPECT_TRUE(read_file(dir.path / "first.png").starts_with("\x89PNG"));
}

}  // namespace
}  // namespace kav

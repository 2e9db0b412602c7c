// The window's sound device on SDL's disk driver (into a scratch file: newer SDL refuses
// /dev/null, which is no regular file): when it rests and how a key wakes it.

#include "host/speaker/sdl_speaker.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace kav {
namespace {

using Clock = std::chrono::steady_clock;

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE"}) {
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
        }
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", sound_file_.c_str(), 1);
    }
    void TearDown() override {
        std::remove(sound_file_.c_str());
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }

    double now() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }

    // Keeps asking the device to rest, as the host does before each wait, until `done` holds
    // (or ten seconds have passed).
    bool rest_until(SdlAudio& audio, const std::function<bool()>& done) {
        const auto until = Clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (Clock::now() > until) return false;
            audio.rest_when_quiet(now());
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    Clock::time_point start_ = Clock::now();

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
    const std::string sound_file_ = ::testing::TempDir() + "kavorimentas-sdl-audio-test-" +
                                    std::to_string(::getpid()) + ".raw";
};

// A key after a rest opens the device without a tone; keys while it is awake do not open it
// again; and with nothing to play it rests once more and the next key opens it a third time.
// A key that comes while the device is closing for its rest opens it again once closed.
TEST_F(SdlAudioTest, AKeyAfterARestOpensTheDeviceAndItRestsAgain) {
    constexpr double rest = 0.03;
    SdlAudio audio(start_, rest);
    ASSERT_TRUE(rest_until(audio, [&] { return audio.device_opens() == 1; }));
    // Long enough for the rest to be asked for and the disk driver's device to close.
    const auto rested = [&] {
        const double from = now();
        return rest_until(audio, [&] { return now() > from + 0.3; });
    };
    ASSERT_TRUE(rested());
    audio.wake(now());
    ASSERT_TRUE(rest_until(audio, [&] { return audio.device_opens() == 2; }));
    audio.wake(now());
    audio.wake(now());
    ASSERT_TRUE(rested());
    EXPECT_EQ(audio.device_opens(), 2U);
    audio.wake(now());
    ASSERT_TRUE(rest_until(audio, [&] { return audio.device_opens() == 3; }));
    EXPECT_TRUE(audio.shut_down());
}

}  // namespace
}  // namespace kav

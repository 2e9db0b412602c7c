#pragma once
// Helpers of the screens' tests: the headless frame length, reading a picture store back and
// a host that lets keys arrive in the middle of drawing.

#include <cstdint>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "host/headless/headless_host.h"
#include "game/game.h"
#include "platform/pc.h"

namespace kav::testing {

// One display frame of the headless host, in seconds.
double headless_frame();
// Clock ticks of 1/18.2 s as seconds.
double ticks(double n);

// Width, height and pixel attributes of the picture in a store.
int picture_width(const PictureStore& store);
int picture_height(const PictureStore& store);
int picture_pixel(const PictureStore& store, int x, int y);
// A store holding a w x h picture of one colour.
PictureStore plain_picture(int w, int h, int colour);
void set_picture_pixel(PictureStore& store, int x, int y, int colour);

// Key presses as the PC keyboard reports them.
KeyEvent key_event_of(char character);  // a letter, a digit, '\r' for Enter
KeyEvent arrow_right();

// A headless host that also delivers keys while the program is drawing: a key is handed over at
// the first poll at which its condition on the screen holds. Everything else is the headless host.
class DrawingTimeKeys final : public HostScreen, public HostKeyboard {
public:
    DrawingTimeKeys(std::istream& script, HeadlessOptions options);
    void key_when(std::function<bool(const Display&)> condition, KeyEvent key);

    // The headless host's services, its keyboard and screen seen on their way.
    HostServices services();
    double now() { return inner_.now(); }

    void attach_display(const Display& display) override;
    void detach_display(const Display& display) override { inner_.services().screen.detach_display(display); }
    void screen_changed() override { inner_.services().screen.screen_changed(); }
    void attach_input(HostInput& input) override;
    void detach_input(HostInput& input) override { inner_.detach_input(input); }
    void poll() override;
    LockState locks() override { return inner_.locks(); }
    void set_locks(LockState locks) override { inner_.set_locks(locks); }

    int keys_left() const { return static_cast<int>(pending_.size()); }

private:
    struct Pending {
        std::function<bool(const Display&)> condition;
        KeyEvent key;
    };
    HeadlessHost inner_;
    HostInput* input_ = nullptr;
    const Display* display_ = nullptr;
    std::vector<Pending> pending_;
};

// A game on DrawingTimeKeys, the program's own random generator and the build's pictures.
struct DrawingTimeGame {
    explicit DrawingTimeGame(const std::string& script);
    std::istringstream script_stream;
    DrawingTimeKeys host;
    Pc pc;
    Game game;
    // Runs `step`; the exit status if the program ended, nullopt if it returned.
    std::optional<int> run(const std::function<void()>& step);
};

}  // namespace kav::testing

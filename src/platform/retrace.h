#pragma once
// The emulated screen's vertical retrace: the pace of every frame-paced animation, the same on
// every host. The PC's VGA graphics modes refresh at about 70 Hz; a monitor's or a browser's own
// refresh plays no part, so an animation lasts as long in a window, in a page and headless.

namespace kav {

inline constexpr double retrace_period = 1.0 / 70.0;

}  // namespace kav

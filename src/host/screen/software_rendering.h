#pragma once
// Whether the window's pictures are drawn on the processor, asked before its renderer is made.
// A renderer on OpenGL pays off only with a graphics card behind it. Without one, Mesa's software
// rasterisers draw every frame with a pass per texture over the whole window on a pool of worker
// threads, which costs several times what SDL's own software renderer into a shared-memory image
// costs.

#include <SDL.h>

namespace kav {

// Whether the display server can give OpenGL a graphics card: an X server without any
// direct-rendering extension has none (x11_direct_rendering.cpp); a window on any other
// display server is taken to have one (win32_direct_rendering.cpp, and Wayland under X11's).
bool display_renders_directly(SDL_Window* window);
// Whether the renderer SDL made draws through OpenGL, and whether that OpenGL is one of Mesa's
// software rasterisers (sdl_software_rendering.cpp).
bool uses_opengl(SDL_Renderer* renderer);
bool software_opengl();

}  // namespace kav

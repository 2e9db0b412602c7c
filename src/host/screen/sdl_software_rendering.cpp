/*
 * Tells from the names drivers report whether a renderer uses OpenGL and whether that OpenGL runs
 * on the processor; a failed query answers no.
 */
#include "host/screen/software_rendering.h"

#include <cstring>
#include <initializer_list>

namespace kav {

// Mesa's software rasterisers, named as OpenGL reports its renderer.
bool software_opengl() {
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int gl_renderer = 0x1F01;
    const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (get_string == nullptr) return false;
    const auto* name = reinterpret_cast<const char*>(get_string(gl_renderer));
    // glGetString gives null without a current context, so an OpenGL renderer has to exist before
    // this is asked.
    if (name == nullptr) return false;
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"}) {
        if (std::strstr(name, software) != nullptr) return true;
    }
    return false;
}

bool uses_opengl(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    // Six characters are compared, so SDL's "opengles2" matches as well.
    return SDL_GetRendererInfo(renderer, &info) == 0 && std::strncmp(info.name, "opengl", 6) == 0;
}

}  // namespace kav

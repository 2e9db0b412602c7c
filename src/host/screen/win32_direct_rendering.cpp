// Windows has no extension to ask for direct rendering: its windows are taken to have a card,
// and OpenGL's own answer (software_opengl) decides.

#include "host/screen/software_rendering.h"

namespace kav {

bool display_renders_directly(SDL_Window*) { return true; }

}  // namespace kav

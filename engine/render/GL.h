#pragma once
// The GL ES 3.0 entry points: through libepoxy natively, WebGL 2 in the
// browser. Include only from .cpp files (and from programs that talk to GL
// directly, like the raw benchmark).
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

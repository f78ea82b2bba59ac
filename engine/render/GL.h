#pragma once
// The GL ES 3.0 entry points, through libepoxy. Include only from .cpp files
// (and from programs that talk to GL directly, like the raw benchmark).
#include <epoxy/gl.h>

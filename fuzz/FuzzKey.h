#pragma once
#include <stdlib.h>

// The fuzz targets read records under a key of their own, never the game's.
inline void UseFuzzKey() { setenv("PATHPAW_CIPHER_KEY", "fuzzing-key-text-0123456789", 1); }

#include "engine/core/Engine.h"
int main() {
  Engine e;
  e.Boot();
  e.RunFrames(10);
  return 0;
}

/*
 * Supplies the version text compiled in through PATHPAW_VERSION, built once and shared.
 */
#include "engine/platform/BuildInfo.h"

const std::string& BuildInfo::version() {
  static const std::string v = PATHPAW_VERSION;
  return v;
}

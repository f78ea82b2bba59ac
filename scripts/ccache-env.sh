# Sourced by the build scripts: compile through ccache when it is installed.
# The cache lives outside the clone (ccache's own default folder) and paths
# under the clone are hashed relative to it, so another clone of the project
# on the same machine reuses what this one compiled.
if command -v ccache >/dev/null; then
  _clone_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
  export CCACHE_BASEDIR="$_clone_root" CCACHE_NOHASHDIR=true
  # A fresh clone's sources are only seconds old when compiled: hash their
  # content, not their times.
  export CCACHE_SLOPPINESS=include_file_mtime,include_file_ctime
  unset _clone_root
fi

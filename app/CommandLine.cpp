#include "app/CommandLine.h"

#include <charconv>

const char* CommandLine::Usage() {
  return "usage: pathpaw [options]\n"
         "  --headless          run without a window on a fixed 1/60 s clock\n"
         "  --frames N          stop after N frames (required with --headless)\n"
         "  --screenshot FILE   write the last frame to FILE as PNG\n"
         "  --input FILE        play an input script instead of the mouse\n"
         "  --record FILE       write the player's input to FILE as a script\n"
         "  --data-dir DIR      keep saved data in DIR\n"
         "  --version           print the version\n"
         "  --help              print this text\n";
}

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
  CommandLine c;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    if (a == "--headless") {
      c.headless = true;
    } else if (a == "--help" || a == "-h") {
      c.help = true;
    } else if (a == "--version") {
      c.version = true;
    } else if (a == "--frames") {
      std::string v;
      if (!value(v)) return std::nullopt;
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), c.frames);
      if (ec != std::errc() || p != v.data() + v.size() || c.frames < 0) {
        error = "--frames needs a whole number of frames, not '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--data-dir") {
      if (!value(c.dataDir)) return std::nullopt;
    } else if (a == "--screenshot") {
      if (!value(c.screenshot)) return std::nullopt;
    } else if (a == "--input") {
      if (!value(c.inputScript)) return std::nullopt;
    } else if (a == "--record") {
      if (!value(c.recordScript)) return std::nullopt;
    } else {
      error = "unknown option '" + a + "'";
      return std::nullopt;
    }
  }
  if (c.headless && c.frames < 0 && !c.help && !c.version) {
    error = "--headless needs --frames N";
    return std::nullopt;
  }
  return c;
}

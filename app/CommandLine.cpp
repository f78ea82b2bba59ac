/*
 * Turns the executable's arguments into a CommandLine and builds the help text, both from one
 * table of options. Parse looks each argument up in that table, takes a value when the row has a
 * placeholder, and lets the row's function check and store it. Rules that join several options are
 * tested after the loop, so the order of the arguments does not matter to them. Usage walks the
 * same table, so a new row is parsed and documented at once; the environment variables it lists
 * are only text here.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <functional>

namespace {
// Whole decimal numbers only: no sign, no spaces, no suffix.
template <class T>
bool WholeNumber(const std::string& s, T& out) {
  // The minus test matters because from_chars reads "-1" into a signed type: "--frames -1" would
  // then pass for the default that means no limit.
  if (s.empty() || s[0] == '+' || s[0] == '-') return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // from_chars stops at the first character it cannot use, so "12abc" leaves p at the a. A number
  // too large for T sets ec instead. out may have been written even when this returns false.
  return ec == std::errc() && p == s.data() + s.size();
}

// A null value steers parsing as well as help: Parse then takes no following argument and hands
// apply an empty string.
struct Option {
  const char* name;
  const char* value;  // placeholder of the value; null for a switch
  const char* help;
  // Returns an error message, or empty when the value was taken.
  std::function<std::string(CommandLine&, const std::string&)> apply;
};

// One row per option; Usage() prints them in this order.
const std::vector<Option>& Options() {
  // Built on the first call and constant from then on, so the pointer Parse holds to a row stays
  // valid.
  static const std::vector<Option> options = {
      {"--headless", nullptr, "run without a window on a fixed 1/60 s clock",
       [](CommandLine& c, const std::string&) { c.headless = true; return std::string(); }},
      {"--frames", "N", "stop after N frames (required with --headless)",
       [](CommandLine& c, const std::string& v) {
         return WholeNumber(v, c.frames) ? std::string() : "--frames needs a whole number of frames, not '" + v + "'";
       }},
      {"--size", "WxH", "window size (headless: screen size) in pixels, default 540x960",
       [](CommandLine& c, const std::string& v) {
         const auto x = v.find('x');
         int w = 0, h = 0;
         // The first x splits the value: "540x960" gives "540" and "960", while "540x960x2" leaves
         // "960x2", which is no whole number. The npos test comes first because npos + 1 wraps to
         // 0, and the second part would be the whole string.
         if (x == std::string::npos || !WholeNumber(v.substr(0, x), w) || !WholeNumber(v.substr(x + 1), h) ||
             w < CommandLine::MinSide || h < CommandLine::MinSide || w > CommandLine::MaxSide ||
             h > CommandLine::MaxSide)
           return "--size needs WIDTHxHEIGHT, each from " + std::to_string(CommandLine::MinSide) + " to " +
                  std::to_string(CommandLine::MaxSide) + " pixels, not '" + v + "'";
         // Stored only after both sides passed, so a refused size leaves the earlier width and
         // height.
         c.width = w;
         c.height = h;
         return std::string();
       }},
      {"--screenshot", "FILE", "write the last frame that ran to FILE as PNG",
       [](CommandLine& c, const std::string& v) { c.screenshot = v; return std::string(); }},
      {"--input", "FILE", "play an input script or a replay instead of the mouse, in a scratch data folder",
       [](CommandLine& c, const std::string& v) { c.inputScript = v; return std::string(); }},
      {"--record", "FILE", "write the player's input to FILE as a replay",
       [](CommandLine& c, const std::string& v) { c.recordScript = v; return std::string(); }},
      {"--audio-out", "FILE", "write the mixed sound to FILE as a WAV, on the run's own clock",
       [](CommandLine& c, const std::string& v) { c.audioOut = v; return std::string(); }},
      {"--data-dir", "DIR", "keep saved data in DIR (with --input: play over DIR, not a scratch folder)",
       [](CommandLine& c, const std::string& v) { c.dataDir = v; return std::string(); }},
      {"--verbose", nullptr, "print debug lines on stderr too (they always go to the log file)",
       [](CommandLine& c, const std::string&) { c.verbose = true; return std::string(); }},
      {"--version", nullptr, "print the version",
       [](CommandLine& c, const std::string&) { c.version = true; return std::string(); }},
      {"--help", nullptr, "print this text",
       [](CommandLine& c, const std::string&) { c.help = true; return std::string(); }},
  };
  return options;
}

// A row with an empty name carries on the help text of the row above it.
struct Variable {
  const char* name;
  const char* help;
};

// One row per environment variable the game reads.
const std::vector<Variable>& Variables() {
  static const std::vector<Variable> vars = {
      {"PATHPAW_DATA_DIR", "data folder (saved record, settings, log); --data-dir sets it"},
      {"XDG_DATA_HOME", "without PATHPAW_DATA_DIR the data folder is $XDG_DATA_HOME/pathpaw,"},
      {"", "else ~/.local/share/pathpaw"},
      {"PATHPAW_CONTENT_DIR", "content folder (default: the content folder beside the executable)"},
      {"PATHPAW_CIPHER_KEY", "key text of the saved record's cipher (default: the content setting)"},
      {"PATHPAW_NTP_SERVERS", "time servers asked in order, comma separated (default: settings/network.json)"},
      {"PATHPAW_NTP_PORT", "UDP port of the time servers (default 123)"},
      {"PATHPAW_OFFLINE", "1 (true, yes, on): report no internet, so the clock check asks no server"},
      {"PATHPAW_AD_APP_KEY", "application key of the ad network (default: settings/keys.json)"},
      {"PATHPAW_ATTRIBUTION_KEY", "install-attribution key (default: settings/keys.json)"},
      {"PATHPAW_ANALYTICS", "0 (false, no, off): write no analytics or attribution events (default: on)"},
      {"PATHPAW_TRACKING_AUTHORIZATION", "tracking answer: authorized, denied, restricted or notDetermined"},
      {"", "(default: settings/services.json, else denied)"},
      {"PATHPAW_PLATFORM", "platform the analytics start-up reports: android or ios (default: android)"},
      {"PATHPAW_HOUSE_AD_FAILURE", "house ads fail to test the game: none, load or show (default: none)"},
      {"PATHPAW_SAFE_AREA", "safe-area insets in pixels, \"left,right,top,bottom\""},
      {"PATHPAW_FONT", "TrueType font file for texts (PATHPAW_FONT_BOLD: for bold texts)"},
      {"TMPDIR", "folder of the scratch data folder of --input (default /tmp)"},
      {"SDL_VIDEODRIVER", "\"offscreen\" runs any window headless"},
      {"SDL_AUDIODRIVER", "\"dummy\" plays silently"},
  };
  return vars;
}

// Longer text comes back whole, not cut, and pushes its help to the right. The widths used below
// just fit: "--screenshot FILE" has 17 of 18 characters, PATHPAW_TRACKING_AUTHORIZATION all 30.
std::string Padded(std::string s, size_t width) {
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}
}  // namespace

std::string CommandLine::Usage() {
  std::string u = "usage: pathpaw [options]\n";
  for (const Option& o : Options())
    u += "  " + Padded(std::string(o.name) + (o.value ? std::string(" ") + o.value : ""), 18) + "  " + o.help + "\n";
  // These numbers are typed out and have to agree with the constants in ExitCode.
  u +=
      "\n"
      "exit status:\n"
      "  0  the run ended normally\n"
      "  1  error: content folder or settings, input or replay file, screenshot or sound write,\n"
      "     data folder in use, progress that could not be saved, a failure while running\n"
      "  2  usage: the command line was not understood\n"
      "  3  replay drift: the game's state differed from the replay's checkpoint\n"
      "\n"
      "environment:\n";
  for (const Variable& v : Variables()) u += "  " + Padded(v.name, 30) + "  " + v.help + "\n";
  return u;
}

// The first problem ends parsing. An option given twice keeps its last value. args must not start
// with the program's name, which would be refused as an unknown option.
std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
  CommandLine c;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string a = args[i] == "-h" ? "--help" : args[i];
    const Option* option = nullptr;
    for (const Option& o : Options())
      if (a == o.name) option = &o;
    if (!option) {
      error = "unknown option '" + a + "'";
      return std::nullopt;
    }
    std::string value;
    if (option->value) {
      // An empty value is refused like a missing one, because an empty file name means "not given"
      // in the tests below.
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        error = a + " needs a value";
        return std::nullopt;
      }
      // Steps i past the value, or the loop would look it up as an option.
      value = args[++i];
    }
    error = option->apply(c, value);
    if (!error.empty()) return std::nullopt;
  }
  // Help and version skip the rules below, so "--headless --help" is accepted without --frames. An
  // unknown option or a bad value has already failed by here, even beside --help.
  if (c.help || c.version) return c;
  // Below 0 can only be the default -1, as WholeNumber takes no minus sign. 0 is a valid count.
  if (c.headless && c.frames < 0) {
    error = "--headless needs --frames N";
    return std::nullopt;
  }
  if (!c.inputScript.empty() && !c.recordScript.empty()) {
    error = "--input and --record cannot be combined: a run plays a script or records one";
    return std::nullopt;
  }
  if (!c.screenshot.empty() && c.frames == 0) {
    error = "--screenshot needs a frame to take: --frames 0 runs none";
    return std::nullopt;
  }
  return c;
}

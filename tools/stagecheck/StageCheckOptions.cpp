/*
 * Fills a StageCheckOptions from the command line in one pass from left to right and throws
 * std::invalid_argument at the first argument it cannot accept. Numbers go through one
 * range-checked parser, and a flag with a value consumes the argument after it. What flags need
 * from each other is checked after the loop, so it does not depend on their order. A bare name is
 * accepted only once --lint-skins has been seen.
 */
#include "tools/stagecheck/StageCheckOptions.h"

#include <charconv>

namespace {
// A whole decimal number in [min, max]; anything else names the flag.
template <class T>
T Whole(const std::string& flag, const std::string& v, T min, T max) {
  T out{};
  auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
  // from_chars stops at the first character it cannot use, so the comparison with the end refuses
  // "12x". A number too large for T comes back as an error code.
  if (v.empty() || v[0] == '+' || ec != std::errc() || p != v.data() + v.size() || out < min || out > max)
    throw std::invalid_argument(flag + " needs a whole number from " + std::to_string(min) + " to " +
                                std::to_string(max) + ", not '" + v.substr(0, 40) + "'");
  return out;
}
constexpr int MaxStage = 1000000;
constexpr long long MaxFrames = 100000000;
}  // namespace

StageCheckOptions StageCheckOptions::Parse(const std::vector<std::string>& args, std::filesystem::path defaultContent) {
  StageCheckOptions o;
  o.content = std::move(defaultContent);
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Advances i itself, so the loop's own increment then steps past the value.
    auto next = [&]() -> std::string {
      if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
      return args[++i];
    };
    if (a == "--content") o.content = next();
    else if (a == "--stage") o.only.push_back(Whole(a, next(), 1, MaxStage));
    else if (a == "--no-lint") o.lint = false;
    else if (a == "--sweep") o.sweep = true;
    else if (a == "-v") o.verbose = true;
    else if (a == "--run") o.run = Whole(a, next(), 1, MaxStage);
    else if (a == "--script") o.script = next();
    else if (a == "--frames") o.frames = Whole(a, next(), 1LL, MaxFrames);
    else if (a == "--skin") o.skin = Whole(a, next(), 1, MaxStage);
    else if (a == "--width") o.width = Whole(a, next(), 16, MaxSide);
    else if (a == "--height") o.height = Whole(a, next(), 16, MaxSide);
    else if (a == "--keep-going") o.keepGoing = true;
    else if (a == "--solve") o.solve = Whole(a, next(), 1, MaxStage);
    else if (a == "--plan") o.planFile = next();
    else if (a == "--out") o.outFile = next();
    else if (a == "--icons") o.iconDir = next();
    else if (a == "--icon-size") o.iconSize = Whole(a, next(), 16, MaxSide);
    else if (a == "--sheet") o.sheetFile = next();
    else if (a == "--shot") {
      const std::string v = next();
      // Splits at the first colon, so the file part may hold more: "120:C:/a.png" gives frame 120
      // and "C:/a.png".
      const auto colon = v.find(':');
      if (colon == std::string::npos || colon + 1 == v.size())
        throw std::invalid_argument("--shot needs FRAME:FILE, not '" + v.substr(0, 40) + "'");
      o.shots.emplace_back(Whole(a + " frame", v.substr(0, colon), 1LL, MaxFrames), v.substr(colon + 1));
    } else if (a == "--lint-skins") o.lintSkins = true;
    else if (o.lintSkins) o.skins.push_back(a);
    else throw std::invalid_argument("unknown option '" + a.substr(0, 40) + "'");
  }
  // Whole accepts nothing below 1 for these flags, so 0 means the flag was not given.
  if (o.run > 0 && o.script.empty()) throw std::invalid_argument("--run needs --script FILE");
  if (o.solve > 0 && o.planFile.empty()) throw std::invalid_argument("--solve needs --plan FILE");
  return o;
}

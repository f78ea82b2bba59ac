/*
 * Answers share calls by writing files to a folder. Call matches the method name and the argument
 * types, Write stores the image and then its JSON message under a fresh name, and Prune deletes
 * the oldest pairs beyond the limit. The result callback runs last, before Call returns, and a
 * call that matches no method also reports "1".
 */
#include "engine/platform/ShareTarget.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataFolder.h"

namespace fs = std::filesystem;

namespace {
std::string Utc(std::time_t t, const char* format) {
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[64];
  return std::string(buf, std::strftime(buf, sizeof buf, format, &tm));
}

// False when the argument is absent or holds another type; out is then left as it was. A string is
// not converted to bool.
template <class T>
bool Get(const std::vector<ShareTarget::Arg>& args, size_t i, T& out) {
  if (i >= args.size() || !std::holds_alternative<T>(args[i])) return false;
  out = std::get<T>(args[i]);
  return true;
}
}  // namespace

OutboxShareTarget::OutboxShareTarget(ResultCallback result, fs::path folder)
    : result_(std::move(result)), folder_(folder.empty() ? DefaultFolder() : std::move(folder)) {}

fs::path OutboxShareTarget::DefaultFolder() { return DataFolder::Path() / "outbox"; }

void OutboxShareTarget::Call(const std::string& method, const std::vector<Arg>& args) {
  bool ok = false;
  bool twitter = false;
  std::string message, extra, image;
  if (method == "postTwitterOrFacebook" && args.size() == 4 && Get(args, 0, twitter) && Get(args, 1, message) &&
      Get(args, 2, extra) && Get(args, 3, image)) {
    ok = Write(twitter ? "twitter" : "facebook", message, extra, image);
  } else if (method == "createChooser" && args.size() == 2 && Get(args, 0, message) && Get(args, 1, image)) {
    ok = Write("chooser", message, "", image);
  } else {
    Log::Error("share: the host has no method " + method + " taking these arguments");
  }
  if (result_) result_(ok ? "0" : "1");
}

bool OutboxShareTarget::Write(const std::string& service, const std::string& message, const std::string& extra,
                              const std::string& imagePath) {
  fs::path png, json;
  try {
    const auto bytes = AtomicFile::Read(imagePath);
    if (!bytes) {
      Log::Error("share: no image at " + imagePath);
      return false;
    }
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    const std::string stamp = Utc(now, "%Y%m%d-%H%M%S");
    std::error_code ec;
    // Shares within the same second get the same stamp, so n counts up until neither file name is
    // taken: -1, then -2.
    for (int n = 1;; ++n) {
      const std::string name = "share-" + stamp + "-" + std::to_string(n);
      png = folder_ / (name + ".png");
      json = folder_ / (name + ".json");
      if (!fs::exists(png, ec) && !fs::exists(json, ec)) break;
    }
    nlohmann::ordered_json j;
    j["service"] = service;
    j["message"] = message;
    j["extra"] = extra;
    j["image"] = png.filename().string();
    j["source"] = imagePath;
    j["time"] = Utc(now, "%Y-%m-%dT%H:%M:%SZ");
    // The image goes first; if the message then fails, the image is removed before the error goes
    // on to the outer handler, so no half share stays.
    AtomicFile::Write(png, *bytes);
    try {
      AtomicFile::Write(json, j.dump(2) + "\n");
    } catch (...) {
      fs::remove(png, ec);
      throw;
    }
  } catch (const std::exception& e) {
    Log::Error(std::string("share: could not write to the outbox: ") + e.what());
    return false;
  }
  // Reached only once both files are written, so a failed share leaves the previous paths in
  // place.
  lastImage_ = png;
  lastMessage_ = json;
  Log::Info("shared image written to " + png.string());
  Prune();
  return true;
}

void OutboxShareTarget::Prune() const {
  // share-<date>-<time>-<n>: by the stamp, then by n as a number.
  struct Share {
    std::string stamp;
    long long n;
    fs::path base;
  };
  std::vector<Share> shares;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder_, ec)) {
    const std::string name = e.path().filename().string();
    // Only images are listed; each message file is found later through its image's base name.
    if (e.path().extension() != ".png" || name.rfind("share-", 0) != 0) continue;
    const std::string stem = e.path().stem().string();
    const size_t dash = stem.rfind('-');
    char* end = nullptr;
    const long long n = std::strtoll(stem.c_str() + dash + 1, &end, 10);
    // "share-abc-12" has its last dash at 9, giving stamp "abc" and n 12. In "share-5" that dash
    // is at 5, so there is no stamp and the file is left alone.
    if (dash <= 6 || *end != '\0') continue;
    shares.push_back({stem.substr(6, dash - 6), n, folder_ / stem});
  }
  if (shares.size() <= MaxShares) return;
  // Stamps have fixed-width fields, biggest unit first, so text order is time order; n compares as
  // a number to put 10 after 9.
  std::sort(shares.begin(), shares.end(),
            [](const Share& a, const Share& b) { return a.stamp != b.stamp ? a.stamp < b.stamp : a.n < b.n; });
  // With 23 shares i runs from 0 to 2, removing the three oldest.
  for (size_t i = 0; i + MaxShares < shares.size(); ++i) {
    fs::path png = shares[i].base, json = shares[i].base;
    // Appended rather than replaced as an extension, which would cut a stem containing a dot.
    png += ".png";
    json += ".json";
    fs::remove(png, ec);
    fs::remove(json, ec);
  }
}

#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <variant>
#include <vector>

// Where shared images go: the host activity's share calls, by method name
// ("postTwitterOrFacebook"(bool twitter, message, extra, imagePath) and
// "createChooser"(message, imagePath)). The outcome comes back later through
// the result callback as text, "0" for success. A phone build puts in its
// host activity; the desktop one is the outbox below.
class ShareTarget {
 public:
  using Arg = std::variant<bool, std::string>;
  using ResultCallback = std::function<void(const std::string& result)>;
  virtual ~ShareTarget() = default;
  virtual void Call(const std::string& method, const std::vector<Arg>& args) = 0;
};

// The desktop share target: each share copies the image into an outbox
// folder (default: "outbox" in the data folder) and writes the message
// beside it as a small JSON file of the same name, then answers "0"; when
// either cannot be written it answers "1" and leaves nothing of that share
// behind. Nothing else in the folder is touched.
class OutboxShareTarget : public ShareTarget {
 public:
  explicit OutboxShareTarget(ResultCallback result, std::filesystem::path folder = {});
  void Call(const std::string& method, const std::vector<Arg>& args) override;

  static std::filesystem::path DefaultFolder();
  // The outbox keeps the last shares only; older pairs of files go.
  static constexpr size_t MaxShares = 20;
  const std::filesystem::path& folder() const { return folder_; }
  // The image and message files of the last share that succeeded.
  const std::filesystem::path& lastImage() const { return lastImage_; }
  const std::filesystem::path& lastMessage() const { return lastMessage_; }

 private:
  bool Write(const std::string& service, const std::string& message, const std::string& extra,
             const std::string& imagePath);
  void Prune() const;

  ResultCallback result_;
  std::filesystem::path folder_;
  std::filesystem::path lastImage_, lastMessage_;
};

#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/ShareTarget.h"
#include "game/shell/SingletonBehaviour.h"

class Texture2D;

// Shares an image (and a message) through the host's share mechanism. The
// host answers later with a text message to OnShareManagerResult: "0" is
// success. On desktop the host is the outbox folder in the data folder.
class ShareManager : public SingletonBehaviour<ShareManager> {
 public:
  using ResultCallback = std::function<void(bool)>;
  using TargetFactory = std::function<std::unique_ptr<ShareTarget>(ShareTarget::ResultCallback)>;

  ResultCallback callback;  // of the last request
  std::string TexturePath;  // where a texture to share is saved

  void Awake() override;
  void Update() override;

  // A failure to save the texture propagates; nothing is posted then.
  void ShareTwitter(const std::string& message, const Texture2D& texture, ResultCallback callback);
  void ShareTwitter(const std::string& message, const std::string& path, ResultCallback callback);
  void ShareFacebook(const std::string& message, const Texture2D& texture, ResultCallback callback);
  void ShareFacebook(const std::string& message, const std::string& path, ResultCallback callback);

  // The host's answer; true for "0".
  void OnShareManagerResult(const std::string& result);

  // The host a phone build (or a test) shares through; empty: the outbox.
  static void SetTargetFactory(TargetFactory factory);
  ShareTarget* worker() const { return worker_.get(); }

  template <class F>
  static void Fields(F& f) {
    f.Method("OnShareManagerResult", &ShareManager::OnShareManagerResult);
  }

 private:
  void SaveTexture(const Texture2D& texture, const std::string& path);
  void PostTwitter(const std::string& message, const std::string& imagePath);
  void PostFacebook(const std::string& imagePath);
  void CreateChooser(const std::string& message, const std::string& imagePath);

  std::unique_ptr<ShareTarget> worker_;
  // Answers of the host, delivered on the next frame as the host's messages are.
  std::shared_ptr<std::vector<std::string>> answers_ = std::make_shared<std::vector<std::string>>();
};

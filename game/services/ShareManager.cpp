/*
 * Sends an image, by file path, to a share target and reports the outcome to the last requester.
 * Awake creates the target; a share call stores its callback, saves the texture if it was given
 * one, and posts. Answers are collected in a list and handed out by Update, so a requester's
 * callback runs inside the manager's update and not inside the target's call.
 */
#include "game/services/ShareManager.h"

#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/Texture2D.h"

namespace {
ShareManager::TargetFactory& Factory() {
  static ShareManager::TargetFactory f;
  return f;
}
}  // namespace

// Awake reads the factory once, so it must be set before the manager wakes; a live worker is not
// replaced.
void ShareManager::SetTargetFactory(TargetFactory factory) { Factory() = std::move(factory); }

void ShareManager::Awake() {
  if (CheckInstance()) return;
  callback = [](bool) {};
  TexturePath = (DataFolder::Path() / "SNSTexture.png").string();
  // The answers list outlives this manager if the host answers late.
  std::weak_ptr<std::vector<std::string>> answers = answers_;
  // Holds the list weakly: once the manager is destroyed the lock fails and a late answer is
  // dropped.
  ShareTarget::ResultCallback deliver = [answers](const std::string& result) {
    if (auto a = answers.lock()) a->push_back(result);
  };
  worker_ = Factory() ? Factory()(deliver) : std::make_unique<OutboxShareTarget>(deliver);
}

void ShareManager::Update() {
  if (answers_->empty()) return;
  // Moved out first, so an answer that arrives while a callback runs waits for the next Update and
  // does not disturb the loop.
  auto answers = std::move(*answers_);
  answers_->clear();
  for (const auto& a : answers) OnShareManagerResult(a);
}

void ShareManager::OnShareManagerResult(const std::string& result) {
  if (callback) callback(result == "0");
}

void ShareManager::ShareTwitter(const std::string& message, const Texture2D& texture, ResultCallback cb) {
  callback = std::move(cb);
  SaveTexture(texture, TexturePath);
  PostTwitter(message, TexturePath);
}

void ShareManager::ShareTwitter(const std::string& message, const std::string& path, ResultCallback cb) {
  callback = std::move(cb);
  PostTwitter(message, path);
}

void ShareManager::ShareFacebook(const std::string& /*message*/, const Texture2D& texture, ResultCallback cb) {
  callback = std::move(cb);
  SaveTexture(texture, TexturePath);
  PostFacebook(TexturePath);
}

void ShareManager::ShareFacebook(const std::string& /*message*/, const std::string& path, ResultCallback cb) {
  callback = std::move(cb);
  PostFacebook(path);
}

void ShareManager::SaveTexture(const Texture2D& texture, const std::string& path) {
  const auto png = texture.EncodeToPNG();
  if (png.empty()) throw std::runtime_error("ShareManager: the texture cannot be encoded as PNG");
  AtomicFile::Write(path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
}

void ShareManager::PostTwitter(const std::string& message, const std::string& imagePath) {
  // The leading flag picks the service: true here, false in PostFacebook.
  if (worker_) worker_->Call("postTwitterOrFacebook", {true, message, std::string(), imagePath});
}

void ShareManager::PostFacebook(const std::string& imagePath) {
  if (worker_) worker_->Call("postTwitterOrFacebook", {false, std::string(), std::string(), imagePath});
}

void ShareManager::CreateChooser(const std::string& message, const std::string& imagePath) {
  if (worker_) worker_->Call("createChooser", {message, imagePath});
}

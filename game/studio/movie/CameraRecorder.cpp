#include "game/studio/movie/CameraRecorder.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/media/CameraFeed.h"
#include "engine/media/VideoDecoder.h"
#include "engine/media/VideoRecorder.h"
#include "engine/services/DataFolder.h"
#include "engine/services/Files.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/shell/PlayerPrefManager.h"
#include "game/studio/model/StudioModel.h"

namespace game {

namespace {

constexpr float kMessageSeconds = 5.0f;
constexpr const char* kNoNumberLeft = "no movie number is left";

}  // namespace

int CameraRecorder::MovieNumber(const std::string& name) {
  constexpr std::string_view prefix = "Movie_", suffix = ".mp4";
  if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix))
    return 0;
  const char* first = name.data() + prefix.size();
  const char* last = name.data() + name.size() - suffix.size();
  if (*first == '0') return 0;
  int n = 0;
  auto [end, ec] = std::from_chars(first, last, n);
  return ec == std::errc() && end == last && n > 0 ? n : 0;
}

namespace {

std::string MovieName(int number) {
  return "Movie_" + std::to_string(number) + ".mp4";
}

// Every number whose name is taken in the folder, by a movie or by anything else.
std::vector<int> TakenNumbers(const std::filesystem::path& folder) {
  std::vector<int> taken;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (int n = CameraRecorder::MovieNumber(it->path().filename().string()); n > 0) taken.push_back(n);
  std::sort(taken.begin(), taken.end());
  return taken;
}

// The sentence a player reads for each reason a save fails.
std::string FailureSentence(engine::RecordingFailure failure) {
  switch (failure) {
    case engine::RecordingFailure::DiskFull:
      return "Your movie could not be saved: the disk is full.";
    case engine::RecordingFailure::NoPicture:
      return "Your movie could not be saved: no picture was recorded.";
    case engine::RecordingFailure::Encoder:
      return "Your movie could not be saved: the video encoder failed.";
    case engine::RecordingFailure::None:
    case engine::RecordingFailure::FolderNotWritable:
      break;
  }
  return "Your movie could not be saved: the recordings folder cannot be written.";
}

engine::RecorderSettings MovieSettings() {
  engine::RecorderSettings settings;  // 640 x 360, 30 fps, no audio, 10 Mbit/s, 2 s keyframes
  settings.width = 640;
  settings.height = 360;
  settings.frameRate = 30;
  settings.audioSampleRate = 0;
  settings.audioChannels = 0;
  settings.videoBitRate = 10'000'000;
  settings.keyframeInterval = 2.0f;
  settings.audioBitRate = 64'000;
  // A world on the fixed frame clock (tests, scripts) runs faster than real
  // time: its frames are stamped with game time so the movie lasts as long.
  const bool fixedClock =
      engine::Runtime::HasCurrent() && engine::Runtime::Current().settings().fixedDeltaTime > 0.0f;
  settings.clock = fixedClock ? engine::RecorderClock::GameTime : engine::RecorderClock::RealTime;
  return settings;
}

}  // namespace

// Defined here, where the recorder and feed types are complete; the header only declares them, and
// the unique_ptr members need the full types to destroy them.
CameraRecorder::CameraRecorder() = default;
CameraRecorder::~CameraRecorder() = default;

std::filesystem::path CameraRecorder::RecordingsFolder() {
  return engine::DataFolder::Get() / kFolderName;
}

int CameraRecorder::NextFreeNumber(const std::filesystem::path& folder, int storedCount) {
  const std::vector<int> taken = TakenNumbers(folder);
  const int highest = std::max(std::max(storedCount, 0), taken.empty() ? 0 : taken.back());
  if (highest < std::numeric_limits<int>::max()) return highest + 1;
  // No number above is left: the lowest one free.
  long long free = 1;
  for (int n : taken) {
    if (n > free) break;
    if (n == free) ++free;
  }
  return free > std::numeric_limits<int>::max() ? 0 : static_cast<int>(free);
}

std::string CameraRecorder::NameMovie(const std::string& file, std::string& why) {
  // A name may be taken between the look and the move; the next free one is tried then.
  for (int attempt = 0; attempt < 8; ++attempt) {
    const int stored = PlayerPrefManager::GetRecordingCount();
    const int number = NextFreeNumber(savePath, stored);
    if (number <= 0) {
      why = kNoNumberLeft;
      return {};
    }
    const std::filesystem::path destination = std::filesystem::path(savePath) / MovieName(number);
    if (engine::Files::MoveFile(file, destination)) {
      // Stored once the file has its name, and never lowered.
      PlayerPrefManager::SetRecordingCount(std::max(stored, number));
      return destination.string();
    }
    std::error_code ec;
    if (!std::filesystem::exists(destination, ec)) break;
  }
  why = "the file could not be moved into " + savePath;
  return {};
}

void CameraRecorder::RecoverLeftovers() {
  for (const std::string& part : engine::VideoRecorder::Leftovers(savePath)) {
    engine::VideoDecoder check;
    if (!check.Open(part)) {
      engine::Files::DeleteFile(part);
      engine::Log::Info("Removed an unfinished recording: {}", part);
      continue;
    }
    std::string why;
    const std::string saved = NameMovie(part, why);
    if (saved.empty())
      engine::Log::Error("A finished recording could not be kept: {} ({})", part, why);
    else
      engine::Log::Info("Recovered a finished recording as: {}", saved);
  }
}

void CameraRecorder::OnStart() {
  savePath = RecordingsFolder().string();
  engine::Log::Info("SavePath: {}", savePath);
  engine::Files::CreateFolder(savePath);
  // A take whose save a kill cut short is kept when its file is whole.
  RecoverLeftovers();
  ShowTargetCamera(false);
}

void CameraRecorder::OnEnable() {
  if (recordingSlider) recordingSlider->object().SetActive(false);
}

Crew& CameraRecorder::crew() {
  return StudioModel::Of(scene()).crew;
}

void CameraRecorder::ShowTargetCamera(bool show) {
  if (targetCamera) targetCamera->object().SetActive(show);
}

void CameraRecorder::StartRecording() {
  if (isRecording) return;
  if (savePath.empty()) savePath = RecordingsFolder().string();
  // The actions stay on screen: the player directs the actor during the take.
  ShowTargetCamera(true);
  recorder = std::make_unique<engine::VideoRecorder>(MovieSettings(), savePath);
  if (targetCamera) cameraInput = std::make_unique<engine::CameraFeed>(*recorder, *targetCamera);
  isRecording = true;
  crew().StartTake();
  StartRoutine(RecordingTimer(++take_));
}

engine::Routine CameraRecorder::RecordingTimer(int take) {
  elapsed_ = 0.0f;
  const float d = recordingDuration;
  if (recordingSlider) {
    recordingSlider->object().SetActive(true);
    recordingSlider->SetRange(0.0f, d);
    recordingSlider->SetValue(0.0f);
  }
  // The take lasts as long as the file: on the recorder's clock once its
  // first picture is in (a slow or paused frame still counts), on the
  // game's until then.
  float gameElapsed = 0.0f, elapsed = 0.0f;
  while (elapsed < d) {
    co_await engine::NextFrame{};
    gameElapsed += engine::Time::deltaTime();
    const bool current = take == take_;
    const bool filmed = current && recorder && recorder->stats().committed > 0;
    elapsed = filmed ? static_cast<float>(recorder->Elapsed()) : gameElapsed;
    if (!current) continue;
    elapsed_ = elapsed;
    if (recordingSlider) recordingSlider->SetValue(elapsed_);
  }
  crew().TakeFilmed(take);
  // A timer left over from a take stopped early must not stop the next take.
  if (take == take_) StopRecording();
}

void CameraRecorder::StopRecording() {
  if (!isRecording) return;
  cameraInput.reset();
  engine::VideoRecorder* finishing = recorder.get();
  takes_.push_back({finishing, take_, static_cast<float>(finishing->Elapsed())});
  saving_.push_back(std::move(recorder));
  engine::Ref<CameraRecorder> self(*this);
  finishing->Finish([self, finishing](const engine::RecordingResult& result) {
    if (self) self->OnSaveFinished(finishing, result);
  });
  isRecording = false;
  crew().TakeStopped(take_);
}

void CameraRecorder::OnSaveFinished(engine::VideoRecorder* finished, const engine::RecordingResult& result) {
  // The recorder deletes its file when destroyed: keep it until the move is done.
  auto it =
      std::find_if(saving_.begin(), saving_.end(), [finished](const auto& r) { return r.get() == finished; });
  std::unique_ptr<engine::VideoRecorder> done;
  if (it != saving_.end()) {
    done = std::move(*it);
    saving_.erase(it);
    lastCommitted_ = done->stats().committed;
    lastDropped_ = done->stats().dropped;
  }
  MovieSaved saved{"", 0.0f, 0};
  auto take = std::find_if(takes_.begin(), takes_.end(),
                           [finished](const Saving& t) { return t.recorder == finished; });
  if (take != takes_.end()) {
    saved.take = take->take;
    saved.seconds = take->seconds;
    takes_.erase(take);
  }
  if (!result.ok) {
    ReportFailure(saved.take, result.error, FailureSentence(result.failure));
    ShowTargetCamera(isRecording);
    return;
  }
  engine::Log::Info("StopRecording");
  std::string why;
  saved.path = NameMovie(result.path, why);
  if (saved.path.empty()) {
    engine::Files::DeleteFile(result.path);
    ReportFailure(saved.take, why,
                  why == kNoNumberLeft ? "Your movie could not be saved: no movie number is left."
                                       : FailureSentence(engine::RecordingFailure::FolderNotWritable));
    ShowTargetCamera(isRecording);
    return;
  }
  OnVideoRecorded();
  lastSavedPath_ = saved.path;
  engine::Log::Info("Saved recording to: {}", lastSavedPath_);
  ShowTargetCamera(isRecording);
  crew().SaveMovie(saved);
}

int CameraRecorder::framesCommitted() const {
  // The running take answers first, then the take stopped last, at the back of saving_, and then
  // the counts copied from a finished save.
  if (recorder) return recorder->stats().committed;
  return saving_.empty() ? lastCommitted_ : saving_.back()->stats().committed;
}

int CameraRecorder::framesDropped() const {
  if (recorder) return recorder->stats().dropped;
  return saving_.empty() ? lastDropped_ : saving_.back()->stats().dropped;
}

void CameraRecorder::ReportFailure(int take, const std::string& reason, const std::string& sentence) {
  engine::Log::Error("The movie could not be saved: {}", reason);
  crew().LoseTake({take, sentence, isRecording});
  if (!messageText) return;
  messageText->text = sentence;
  messageText->object().SetActive(true);
  engine::Ref<engine::ui::Text> label = messageText;
  Invoke(kMessageSeconds, [label] {
    if (label) label->object().SetActive(false);
  });
}

// Deletes every file the folder lists, whatever its name. The stored count is left alone, so
// numbering goes on from it instead of starting again at 1.
void CameraRecorder::DeleteAllRecordings() {
  if (savePath.empty()) savePath = RecordingsFolder().string();
  if (!engine::Files::FolderExists(savePath)) return;
  for (const auto& file : engine::Files::ListFiles(savePath)) {
    if (engine::Files::DeleteFile(file)) engine::Log::Info("Deleted file: {}", file.string());
  }
}

void CameraRecorder::SetRecordingPanel(bool isActive) {
  if (recorderPanel) recorderPanel->SetActive(isActive);
}

void CameraRecorder::OnVideoRecorded() {
  // The list, and the staff leaving, follow the crew's MovieSaved.
  SetRecordingPanel(false);
  if (recordingSlider) recordingSlider->object().SetActive(false);
}

}  // namespace game

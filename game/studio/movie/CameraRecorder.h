#pragma once
// Films the movie camera into Recordings/Movie_{n}.mp4 in the data folder for
// a fixed time. The encoder finishes the file off the main loop; the save's
// numbering and move run on the main loop when the result arrives. A new
// recording may start while an earlier one is saving. It records and reports:
// the take filmed, stopped, saved (with its file) or lost go to the studio's
// crew, whose events the shoot's screens follow.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "game/studio/model/CrewEvents.h"

namespace engine {
class Camera;
class CameraFeed;
class VideoRecorder;
struct RecordingResult;
namespace ui {
class Slider;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class Crew;

class CameraRecorder : public engine::Component {
 public:
  static constexpr const char* kFolderName = "Recordings";

  // The movie camera; its object is active only while recording and saving.
  engine::Ref<engine::Camera> targetCamera;
  std::unique_ptr<engine::VideoRecorder> recorder;
  std::unique_ptr<engine::CameraFeed> cameraInput;
  bool isRecording = false;
  float recordingDuration = 5.0f;
  std::string savePath;
  engine::Ref<engine::ui::Slider> recordingSlider;
  // The recorder's controls, shown and hidden as "the recorder" by the shoot.
  // The component itself stays on an object that is always active, so its
  // timer runs out even after the panel is put away.
  engine::Ref<engine::SceneObject> recorderPanel;
  // Where a failed save says so in one sentence; optional.
  engine::Ref<engine::ui::Text> messageText;

  CameraRecorder();
  ~CameraRecorder() override;
  void OnStart() override;
  void OnEnable() override;

  void StartRecording();
  void StopRecording();
  void DeleteAllRecordings();
  void SetRecordingPanel(bool isActive);
  void OnVideoRecorded();

  // Saves whose file the encoder is still finishing.
  int savesInFlight() const { return static_cast<int>(saving_.size()); }
  float elapsed() const { return elapsed_; }
  // The take running, or the last one; 0 before the first.
  int currentTake() const { return take_; }
  const std::string& lastSavedPath() const { return lastSavedPath_; }
  // Pictures committed and dropped by the take running, else the last one.
  int framesCommitted() const;
  int framesDropped() const;

  // The recordings folder under the data folder.
  static std::filesystem::path RecordingsFolder();
  // The number in "Movie_12.mp4" as the game writes it (no sign, no leading
  // zero, within int), or 0 for any other name.
  static int MovieNumber(const std::string& fileName);
  // The number for the next movie: above the stored count and every name
  // taken in the folder, or, when no number is left above, the lowest free
  // one; 0 when there is none at all.
  static int NextFreeNumber(const std::filesystem::path& folder, int storedCount);

 private:
  engine::Routine RecordingTimer(int take);
  void OnSaveFinished(engine::VideoRecorder* finished, const engine::RecordingResult& result);
  // Moves a finished file to the next free Movie_N.mp4 and stores the count;
  // the new path, or empty with the reason in `why`.
  std::string NameMovie(const std::string& file, std::string& why);
  void RecoverLeftovers();
  void ReportFailure(int take, const std::string& reason, const std::string& sentence);
  void ShowTargetCamera(bool show);
  Crew& crew();

  std::vector<std::unique_ptr<engine::VideoRecorder>> saving_;
  // The take and its length of each save in flight.
  struct Saving {
    engine::VideoRecorder* recorder;
    int take;
    float seconds;
  };
  std::vector<Saving> takes_;
  int take_ = 0;
  float elapsed_ = 0.0f;
  std::string lastSavedPath_;
  int lastCommitted_ = 0, lastDropped_ = 0;
};

}  // namespace game

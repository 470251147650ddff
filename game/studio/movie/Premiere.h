#pragma once
// The premiere: when a take has been saved, the critics judge it from what
// the camera saw, the movie gets its title and poster, and its opening
// weekend is credited to the player's cash. The screen shows all of it over
// the recordings list, and Continue puts it away. The poster is also saved
// beside the movie as Movie_N.png, written off the main loop.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Image.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/studio/movie/BoxOffice.h"
#include "game/studio/movie/Critics.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class CameraRecorder;
class TakeSampler;
struct MovieSaved;

class Premiere : public engine::Component {
 public:
  engine::Ref<CameraRecorder> recorder;
  engine::Ref<TakeSampler> sampler;
  // The screen, its poster and texts (all optional but the panel).
  engine::Ref<engine::SceneObject> panel;
  engine::Ref<engine::ui::Image> posterImage;
  engine::Ref<engine::ui::Text> titleText;
  engine::Ref<engine::ui::Text> scoreText;
  engine::Ref<engine::ui::Text> boxOfficeText;
  std::vector<engine::Ref<engine::ui::Text>> reviewTexts;

  void OnStart() override;

  void OnMovieSaved(const MovieSaved& saved);
  void Close();

  bool isShown() const;
  const std::string& title() const { return title_; }
  const std::vector<Review>& reviews() const { return reviews_; }
  float score() const { return score_; }
  // What the critics judged the last movie by.
  const std::vector<FrameFacts>& samples() const { return samples_; }
  const TakeMeasures& measures() const { return measures_; }
  int64_t earnings() const { return earnings_; }
  const std::string& posterPath() const { return posterPath_; }
  // Whether the poster file has been written (false until it is).
  bool isPosterWritten() const { return posterWritten_; }

  // The crew who made the take: the staff hired in the cycle, as their records read.
  static std::vector<CrewMember> HiredCrew();
  // The poster: the picture (a plain dark one without it) with the title across its foot.
  static std::shared_ptr<engine::Image> MakePoster(const std::shared_ptr<engine::Image>& picture,
                                                   const std::string& title);

 private:
  void Show();

  std::string title_;
  std::vector<Review> reviews_;
  std::vector<FrameFacts> samples_;
  TakeMeasures measures_;
  float score_ = 0.0f;
  int64_t earnings_ = 0;
  std::string posterPath_;
  bool posterWritten_ = false;
};

// "★★★☆☆" for 3 of 5.
std::string StarsText(int stars);
// "$12,345".
std::string DollarsText(int64_t dollars);

}  // namespace game

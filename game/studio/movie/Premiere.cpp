/*
 * Handles the announcement of a saved movie: it takes the take's samples, crew and picture from
 * the sampler, then works out measures, reviews, score, earnings and title, in an order where
 * later steps read earlier results. These stay in members, which Show copies into the texts, until
 * the next movie replaces them. Cash, archive entry and poster follow from the same values, and
 * the screen comes up last. The poster's write callback can arrive after a later movie has taken
 * over, so it compares paths before setting the flag.
 */
#include "game/studio/movie/Premiere.h"

#include <fmt/format.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/render/ImageWriter.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextPainter.h"
#include "game/shell/CashLedger.h"
#include "game/studio/construction/StudioHud.h"
#include "game/studio/model/StudioModel.h"
#include "game/studio/movie/CameraRecorder.h"
#include "game/studio/movie/CinemaController.h"
#include "game/studio/movie/MovieArchive.h"
#include "game/studio/movie/TakeSampler.h"
#include "game/studio/movie/VideoListManager.h"

namespace game {

namespace {

// Reads the number after the prefix, so Movie_12.mp4 gives 12. Another prefix, no leading digits
// or a value too big for an int gives 0 instead of an exception.
int MovieNumberOf(const std::filesystem::path& file) {
  const std::string stem = file.stem().string();
  if (!stem.starts_with("Movie_")) return 0;
  try {
    return std::stoi(stem.substr(6));
  } catch (...) {
    return 0;
  }
}

}  // namespace

std::string StarsText(int stars) {
  std::string text;
  // Counts outside 0 to 5 need no check: a negative one draws five hollow stars, one above 5 draws
  // five full ones.
  for (int i = 0; i < 5; ++i) text += i < stars ? "\u2605" : "\u2606";
  return text;
}

std::string DollarsText(int64_t dollars) {
  std::string digits = std::to_string(dollars < 0 ? -dollars : dollars);
  // Works from the right so an insertion doesn't shift the positions still to come: 1234567 gets a
  // comma at 4, then at 1, giving 1,234,567.
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
    digits.insert(static_cast<size_t>(at), ",");
  return (dollars < 0 ? "-$" : "$") + digits;
}

void Premiere::OnStart() {
  // Every movie saved in the studio has its premiere.
  StudioModel::Of(scene()).crew.movieSaved.Listen(*this,
                                                  [this](const MovieSaved& saved) { OnMovieSaved(saved); });
}

bool Premiere::isShown() const {
  return panel && panel->activeInHierarchy();
}

std::shared_ptr<engine::Image> Premiere::MakePoster(const std::shared_ptr<engine::Image>& picture,
                                                    const std::string& title) {
  std::shared_ptr<engine::Image> poster = picture && !picture->rgba.empty()
                                              ? std::make_shared<engine::Image>(*picture)
                                              : engine::Image::Create(640, 360, 0x1a1c24ff);
  poster->liveSource.reset();
  poster->name = "Poster";
  // A dark band at the foot for the title to stand on.
  const int band = poster->height / 5;
  for (int y = poster->height - band; y < poster->height; ++y)
    for (int x = 0; x < poster->width; ++x) {
      uint8_t* p = poster->Pixel(x, y);
      for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(p[c] * 0.35f);
      p[3] = 255;
    }
  // For a picture 360 high the band is 72 and the size starts at 39. It drops by 2 until the title
  // fits 92% of the width or the size is no longer above 12, so a very long title can still
  // overrun.
  int size = std::max(12, band * 11 / 20);
  while (size > 12 && engine::ui::PaintedWidth(title, size, true) > poster->width * 0.92f) size -= 2;
  engine::ui::PaintText(*poster, title, {poster->width / 2.0f, poster->height - band / 2.0f + size * 0.36f},
                        size, {1.0f, 0.86f, 0.45f, 1.0f}, true);
  return poster;
}

void Premiere::OnMovieSaved(const MovieSaved& saved) {
  const std::filesystem::path file(saved.path);
  // The pointer leads into the sampler's map and dies with Forget, so everything needed is copied
  // out first. An unknown take is judged on no samples, with the staff hired now as its crew.
  const TakeRecord* take = sampler ? sampler->Take(saved.take) : nullptr;
  samples_ = take ? take->samples : std::vector<FrameFacts>{};
  std::vector<CrewMember> crew = take ? take->crew : TakeSampler::HiredCrew();
  std::shared_ptr<engine::Image> picture = take ? take->poster : nullptr;
  const bool setBuilt = !sampler || sampler->isSetBuilt();
  std::vector<std::string> names = sampler ? sampler->actionNames : std::vector<std::string>{};
  if (sampler) sampler->Forget(saved.take);

  measures_ = MeasureTake(samples_, 1.0f / TakeSampler::kSamplesPerSecond, setBuilt);
  reviews_ = ReviewTake(measures_, names);
  score_ = MovieScore(reviews_);
  earnings_ = OpeningWeekend(score_, crew);
  title_ = MovieTitle(crew, MovieNumberOf(file));
  // Credited once, here, to the cash both modes spend.
  CashLedger::Add(Money::WholeDollars(earnings_), CashReason::BoxOffice);
  engine::Log::Info("Premiere of {}: {:.2f} stars, {} at the box office", title_, score_,
                    DollarsText(earnings_));
  // Stored under the bare file name, the key the list rows look up, and before RefreshFacts below,
  // which makes the rows read it.
  MovieArchive::Save(file.filename().string(), {title_, reviews_, score_, earnings_});

  std::shared_ptr<engine::Image> poster = MakePoster(picture, title_);
  posterPath_ = (file.parent_path() / (file.stem().string() + ".png")).string();
  posterWritten_ = false;
  if (engine::ImageWriter* writer = engine::ImageWriter::Current()) {
    engine::Ref<Premiere> self(*this);
    const std::string path = posterPath_;
    writer->SavePng(poster, path, [self, path](bool ok) {
      if (self && self->posterPath_ == path) self->posterWritten_ = ok;
    });
  }
  if (posterImage) {
    posterImage->texture = poster;
    posterImage->color = {1, 1, 1, 1};
  }
  // The list was shown when the file got its name; its row learns its facts now.
  if (CinemaController::Instance && CinemaController::Instance->videoListManager)
    CinemaController::Instance->videoListManager->RefreshFacts();
  Show();
}

void Premiere::Show() {
  if (titleText) titleText->text = title_;
  // Stars round to the nearest whole while the number keeps a decimal: 3.4 shows three full stars,
  // 3.6 shows four.
  if (scoreText)
    scoreText->text = fmt::format("{} {:.1f}", StarsText(static_cast<int>(score_ + 0.5f)), score_);
  if (boxOfficeText) boxOfficeText->text = "Opening weekend: " + DollarsText(earnings_);
  for (size_t i = 0; i < reviewTexts.size(); ++i) {
    if (!reviewTexts[i]) continue;
    // Slots beyond the number of reviews are blanked, or they would keep lines from the previous
    // movie.
    if (i >= reviews_.size()) {
      reviewTexts[i]->text.clear();
      continue;
    }
    const Review& r = reviews_[i];
    reviewTexts[i]->text = fmt::format("<color=#F5B82E>{}</color>  {}, {}: \u201c{}\u201d",
                                       StarsText(r.stars), r.critic, r.outlet, r.line);
  }
  if (panel) {
    panel->SetActive(true);
    panel->transform().SetAsLastSibling();
  }
}

void Premiere::Close() {
  if (panel) panel->SetActive(false);
}

}  // namespace game

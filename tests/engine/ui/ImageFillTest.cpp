#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Image.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::ui {
namespace {

// A 200 x 100 image with its top-left corner at (100, 100).
class ImageFillTest : public UiFixture {
 protected:
  ImageFillTest() : image(CreateImage(root(), "Bar", {1, 0, 0, 1}, {200, 100})) {
    image.GetComponent<Widget>()->Place(Alignment::TopLeft, {100, 100}, {200, 100});
  }

  struct Shape {
    float area = 0;
    glm::vec2 min{1e9f}, max{-1e9f};
    size_t triangles = 0;
  };
  Shape Draw() {
    Shape s;
    for (auto& cmd : ui().BuildDrawList().commands)
      for (size_t i = 0; i + 2 < cmd.vertices.size(); i += 3) {
        glm::vec2 a = cmd.vertices[i].position, b = cmd.vertices[i + 1].position, c = cmd.vertices[i + 2].position;
        s.area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
        for (glm::vec2 p : {a, b, c}) {
          s.min = glm::min(s.min, p);
          s.max = glm::max(s.max, p);
        }
        ++s.triangles;
      }
    return s;
  }

  Image& image;
};

TEST_F(ImageFillTest, LinearFillsCoverTheirShareFromTheirOrigin) {
  struct Case {
    FillMethod method;
    FillOrigin origin;
    float amount;
    glm::vec2 min, max;
  };
  const Case cases[] = {
      {FillMethod::Horizontal, FillOrigin::Left, 0.25f, {100, 100}, {150, 200}},
      {FillMethod::Horizontal, FillOrigin::Right, 0.25f, {250, 100}, {300, 200}},
      {FillMethod::Vertical, FillOrigin::Bottom, 0.3f, {100, 170}, {300, 200}},
      {FillMethod::Vertical, FillOrigin::Top, 0.3f, {100, 100}, {300, 130}},
      {FillMethod::Horizontal, FillOrigin::Left, 1.0f, {100, 100}, {300, 200}},
      {FillMethod::Horizontal, FillOrigin::Left, 7.0f, {100, 100}, {300, 200}},  // kept within 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.fillAmount = c.amount;
    Shape s = Draw();
    EXPECT_NEAR(s.area, std::min(c.amount, 1.0f) * 20000, 0.5f);
    EXPECT_NEAR(s.min.x, c.min.x, 0.01f);
    EXPECT_NEAR(s.min.y, c.min.y, 0.01f);
    EXPECT_NEAR(s.max.x, c.max.x, 0.01f);
    EXPECT_NEAR(s.max.y, c.max.y, 0.01f);
  }
}

TEST_F(ImageFillTest, EmptyOrInvalidFillDrawsNothing) {
  for (float amount : {0.0f, -0.5f, std::nanf("")}) {
    image.fillAmount = amount;
    EXPECT_EQ(Draw().triangles, 0u) << amount;
  }
}

TEST_F(ImageFillTest, RadialFillSweepsItsShareOfTheRect) {
  image.fillMethod = FillMethod::Radial360;
  image.GetComponent<Widget>()->sizeDelta = {100, 100};  // a square: equal angles sweep equal areas
  image.fillOrigin = FillOrigin::Top;
  // The sweep is by angle: eighths of a turn end at corners or edge middles.
  for (float amount : {0.125f, 0.25f, 0.5f, 0.625f, 0.875f}) {
    image.fillAmount = amount;
    EXPECT_NEAR(Draw().area, amount * 10000, 1.0f) << amount;
  }
  image.fillAmount = 0.05f;  // 18 degrees from the top: a thin triangle to the top edge
  EXPECT_NEAR(Draw().area, 0.5f * 50 * 50 * std::tan(glm::radians(18.0f)), 1.0f);
  image.fillAmount = 0.95f;
  EXPECT_NEAR(Draw().area, 10000 - 0.5f * 50 * 50 * std::tan(glm::radians(18.0f)), 1.0f);
  // A quarter from the top, clockwise: the top-right quadrant.
  image.fillAmount = 0.25f;
  Shape s = Draw();
  EXPECT_NEAR(s.min.x, 150, 0.01f);
  EXPECT_NEAR(s.max.x, 200, 0.01f);
  EXPECT_NEAR(s.min.y, 100, 0.01f);
  EXPECT_NEAR(s.max.y, 150, 0.01f);
  image.fillClockwise = false;  // the top-left one
  s = Draw();
  EXPECT_NEAR(s.min.x, 100, 0.01f);
  EXPECT_NEAR(s.max.x, 150, 0.01f);
}

TEST_F(ImageFillTest, RoundedCornersCutTheCornersOnly) {
  // The four arcs make a 24-sided circle: area 12 r^2 sin 15 degrees.
  auto expected = [](float r) { return 20000 - (4 - 12 * std::sin(glm::radians(15.0f))) * r * r; };
  image.cornerRadius = 20;
  Shape s = Draw();
  EXPECT_NEAR(s.area, expected(20), 1.0f);
  EXPECT_NEAR(s.min.x, 100, 0.01f);
  EXPECT_NEAR(s.min.y, 100, 0.01f);
  EXPECT_NEAR(s.max.x, 300, 0.01f);
  EXPECT_NEAR(s.max.y, 200, 0.01f);
  image.cornerRadius = 500;  // at most half the short side: a pill
  EXPECT_NEAR(Draw().area, expected(50), 1.0f);
}

TEST_F(ImageFillTest, TextureUvsFollowTheFill) {
  image.texture = engine::Image::Create(4, 4);
  image.fillAmount = 0.5f;
  const DrawList& list = ui().BuildDrawList();
  ASSERT_EQ(list.commands.size(), 1u);
  EXPECT_EQ(list.commands[0].image, image.texture);
  float maxU = 0;
  for (auto& v : list.commands[0].vertices) maxU = std::max(maxU, v.uv.x);
  EXPECT_FLOAT_EQ(maxU, 0.5f);  // the left half of the picture, not all of it squeezed
}

TEST_F(ImageFillTest, HiddenOrTransparentImagesAreNotDrawn) {
  EXPECT_EQ(Draw().triangles, 2u);
  image.color.a = 0;
  EXPECT_EQ(Draw().triangles, 0u);
  image.color.a = 1;
  image.SetEnabled(false);
  EXPECT_EQ(Draw().triangles, 0u);
  image.SetEnabled(true);
  canvas.object().SetActive(false);
  EXPECT_EQ(Draw().triangles, 0u);
}

}  // namespace
}  // namespace engine::ui

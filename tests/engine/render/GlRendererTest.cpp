// The OpenGL renderer in a real window (Xvfb and Mesa's software GL in CI).
// Without a display SDL's offscreen driver stands in; skipped when neither opens. Set PP_SHOT_DIR to keep the
// pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Window.h"
#include "tests/support/TestWorld.h"

// Opening any SDL window leaves a few allocations in D-Bus and in the GL driver
// (unloaded by then, so no suppression can name it) until the process exits.
// Leak checks stay on for the null-renderer tests, which cover the same classes.
extern "C" const char* __asan_default_options() {
  // AddressSanitizer's runtime finds this function by its plain C name and reads the options at
  // start-up. Only leak detection is turned off; its other checks keep their settings.
  return "detect_leaks=0";
}

namespace engine {
namespace {

// A layer index, not a mask: the bit for it is 1u << 9.
constexpr int kExamine = 9;

// Plain ints, so that the differences taken in Near can go below zero. Alpha is left out.
struct Rgb {
  int r, g, b;
};

// Reads one pixel, counting y from the top row. The cast is there only to call Pixel on a const
// image; nothing is written. There is no range check here, so the point must lie inside the
// picture.
Rgb At(const Image& img, int x, int y) {
  const uint8_t* p = const_cast<Image&>(img).Pixel(x, y);
  return {p[0], p[1], p[2]};
}

::testing::AssertionResult Near(Rgb got, Rgb want, int tolerance = 40) {
  // Compares channel by channel: with a wanted value of 34 and a tolerance of 20, anything from 14
  // to 54 passes. On failure the message carries both colours.
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "got (" << got.r << ", " << got.g << ", " << got.b << "), want about (" << want.r << ", "
         << want.g << ", " << want.b << ")";
}

// Wide limits, so that the tests' red 0xdd2222, which is (221, 34, 34), still counts after some
// shading.
bool Reddish(Rgb c) {
  return c.r > 140 && c.g < 90 && c.b < 90;
}

struct GlFixture : ::testing::Test {
  // Declared first so that it goes last: the renderer's GL objects need its context.
  std::unique_ptr<Window> window;
  testing::TestWorld world;
  // Borrowed: the render system owns the renderer from SetUp on, and this pointer is not valid
  // after TearDown has removed it.
  GlRenderer* gl = nullptr;
  Camera* camera = nullptr;

  void SetUp() override {
    // The final 0 keeps a value already set in the environment. This has to come before the window
    // opens, while the GL driver is still to be chosen.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    std::string error;
    window = Window::Open({.title = "render test",
                           .width = 640,
                           .height = 360,
                           .resizable = false,
                           .vsync = false,
                           .allowOffscreen = true},
                          &error);
    // A skip returns from SetUp and leaves out the test body, but GoogleTest still calls TearDown,
    // which therefore looks at the window first.
    if (!window) GTEST_SKIP() << "no window: " << error;
    auto r = GlRenderer::Create(&error);
    // Once a window is open, a renderer that cannot be made counts as a failure and not as a skip.
    ASSERT_TRUE(r) << error;
    // The raw pointer is taken before the move on the next line empties r.
    gl = r.get();
    rs().SetRenderer(std::move(r));
    Layers::Define(kExamine, "Examine");

    Scene::BuildScope scope(world.scene());
    SceneObject& cam = world.scene().CreateObject("Main Camera");
    cam.tag = "MainCamera";
    // Looking down -Z from here, the camera has the origin in the middle of its view, 5 units
    // away.
    cam.transform().SetPosition({0, 0, 5});
    camera = &cam.AddComponent<Camera>();
    camera->clearColor = {0, 0, 0, 1};
    SceneObject& sun = world.scene().CreateObject("Sun");
    sun.transform().SetEulerAngles({-35, 20, 0});
    sun.AddComponent<Light>().color = glm::vec3(1.0f);
  }
  void TearDown() override {
    // Removes the renderer while the window and its GL context are still there. With no window, no
    // renderer was ever set.
    if (window) rs().SetRenderer(nullptr);
  }
  RenderSystem& rs() { return world.runtime().Get<RenderSystem>(); }

  // Makes a lit, single-coloured object on layer 0 unless told otherwise. The scene owns it; the
  // reference lets a test change its material or add components.
  SceneObject& Add(const std::string& name, const MeshShape& shape, uint32_t colour, glm::vec3 at,
                   int layer = 0) {
    Scene::BuildScope scope(world.scene());
    SceneObject& o = world.scene().CreateObject(name);
    o.SetLayer(layer);
    o.transform().SetPosition(at);
    o.AddComponent<MeshRenderer>(shape, Material::Hex(colour));
    return o;
  }
  // Runs one frame, checks that it raised no GL errors and reads the window back. EXPECT does not
  // leave the function, so a failed read-back reaches the caller as null.
  std::shared_ptr<Image> Draw() {
    world.Step();
    EXPECT_EQ(gl->lastStats().glErrors, 0);
    auto img = gl->ReadScreen();
    EXPECT_TRUE(img);
    return img;
  }
  // Writes the picture only when the environment variable names a directory, so an ordinary run
  // leaves no files.
  void Keep(const Image& img, const std::string& name) {
    if (const char* dir = std::getenv("PP_SHOT_DIR"))
      SavePng(img, (std::filesystem::path(dir) / name).string());
  }
};

TEST_F(GlFixture, RedCubeInFrontOfTheCameraFillsTheCentre) {
  Add("Cube", MeshShape::Cube(), 0xdd2222, {0, 0, 0});
  auto img = Draw();
  ASSERT_TRUE(img);
  ASSERT_EQ(img->width, 640);
  ASSERT_EQ(img->height, 360);
  Keep(*img, "red-cube.png");
  EXPECT_TRUE(Reddish(At(*img, 320, 180)));
  // The cube does not reach the corner, so this pixel shows the camera's clear colour, with a
  // little room for rounding.
  EXPECT_TRUE(Near(At(*img, 5, 5), {0, 0, 0}, 2));
  EXPECT_EQ(img->Pixel(320, 180)[3], 255);

  // The screenshot is the same picture, as a PNG.
  auto path = world.dataDir() / "shot.png";
  // No frame is run between the read-back and the screenshot. Since PNG loses nothing, the two
  // must agree byte for byte.
  ASSERT_TRUE(rs().SaveScreenshot(path.string()));
  auto png = LoadPng(path.string());
  ASSERT_TRUE(png);
  EXPECT_EQ(png->rgba, img->rgba);

  // Off the camera's culling mask it is gone.
  camera->SetLayerVisible(0, false);
  img = Draw();
  EXPECT_TRUE(Near(At(*img, 320, 180), {0, 0, 0}, 2));
}

TEST_F(GlFixture, ABurstDrawsItsPiecesOnItsLayerOnly) {
  ParticleBurst* burst = nullptr;
  {
    Scene::BuildScope scope(world.scene());
    SceneObject& o = world.scene().CreateObject("Burst");
    o.transform().SetPosition({0, -1, 0});
    burst = &o.AddComponent<ParticleBurst>();
  }
  // With no gravity, a set spread and a single red colour, the pieces stay near the view's middle
  // and can be found by colour alone.
  burst->gravity = 0;
  burst->spread = 25;
  burst->size = 0.25f;
  burst->count = 64;
  burst->colors = {{0.9f, 0.1f, 0.1f, 1.0f}};
  burst->Play();
  // Moves the burst on by hand, so the pieces have already left their starting point when the
  // frame is drawn.
  burst->Advance(0.2f);
  // Samples every second pixel both ways, a quarter of the picture. A count of 100 therefore
  // stands for roughly 400 red pixels.
  auto count = [](const Image& img) {
    int red = 0;
    for (int y = 0; y < img.height; y += 2)
      for (int x = 0; x < img.width; x += 2) red += Reddish(At(img, x, y));
    return red;
  };
  auto img = Draw();
  ASSERT_TRUE(img);
  Keep(*img, "burst.png");
  EXPECT_GT(count(*img), 100);
  camera->SetLayerVisible(0, false);
  EXPECT_EQ(count(*Draw()), 0);
}

TEST_F(GlFixture, LitFacesAreBrighterThanFacesAwayFromTheLight) {
  // From this corner the camera sees the top, +Z and +X faces at once.
  camera->transform().SetPosition({3, 3, 3});
  camera->transform().LookAt({0, 0, 0});
  Add("Cube", MeshShape::Cube({1.5f, 1.5f, 1.5f}), 0xcccccc, {0, 0, 0});
  // The light comes from above, in front and a little to the right.
  auto img = Draw();
  Keep(*img, "lit-cube.png");
  // Half of 1.5 is 0.75, so these three points are the centres of the visible faces.
  glm::vec3 top = camera->WorldToScreenPoint({0, 0.75f, 0});
  glm::vec3 left = camera->WorldToScreenPoint({0, 0, 0.75f});   // +Z face, towards the light
  glm::vec3 right = camera->WorldToScreenPoint({0.75f, 0, 0});  // +X face
  // One channel is enough: the cube is grey and the light white, so red, green and blue change
  // together.
  auto level = [&](glm::vec3 p) { return At(*img, static_cast<int>(p.x), static_cast<int>(p.y)).r; };
  // The light meets the top and +Z faces more directly than the +X face, so +X must be the darkest
  // of the three without going black.
  EXPECT_GT(level(top), level(right));
  EXPECT_GT(level(left), level(right));
  EXPECT_GT(level(right), 40);  // ambient still lights the far side
}

TEST_F(GlFixture, OutlineBandSurroundsTheObjectEvenBehindAnother) {
  SceneObject& cube = Add("Cube", MeshShape::Cube(), 0xdd2222, {0, 0, 0});
  Outline* outline = nullptr;
  {
    Scene::BuildScope scope(world.scene());
    outline = &cube.AddComponent<Outline>();
    outline->color = {1, 0, 1, 1};
    // In pixels: the checks below look 3 pixels outside the cube's edge, inside this band, and 12
    // pixels outside, beyond it.
    outline->width = 6;
  }
  // A post in front hides the cube's lower right corner.
  Add("Post", MeshShape::Cube({0.3f, 0.3f, 0.3f}), 0x2222dd, {0.45f, -0.45f, 1.5f});
  auto img = Draw();
  Keep(*img, "outline.png");
  // A point on the cube's front right edge, at a height the post does not cover. Pixel offsets
  // from it then fall on the cube, in the band or on the background.
  glm::vec3 edge = camera->WorldToScreenPoint({0.5f, 0.2f, 0.5f});
  int x = static_cast<int>(edge.x), y = static_cast<int>(edge.y);
  EXPECT_TRUE(Near(At(*img, x + 3, y), {255, 0, 255}, 10));
  EXPECT_TRUE(Near(At(*img, x + 12, y), {0, 0, 0}, 2));  // only a band
  EXPECT_TRUE(Reddish(At(*img, x - 4, y)));              // the object itself is not painted over
  EXPECT_TRUE(Reddish(At(*img, 320, 180)));

  // The same pixel that showed the band must go back to the clear colour.
  outline->SetOn(false);
  img = Draw();
  EXPECT_TRUE(Near(At(*img, x + 3, y), {0, 0, 0}, 2));
}

TEST_F(GlFixture, OverlayCameraDrawsItsLayerOverTheWorld) {
  // All layers except Examine, so that the card can reach the picture only through the overlay
  // camera added later.
  camera->cullingMask = Layers::kEverything & ~(1u << kExamine);
  // The wall is nearer to the camera than the card by 2 units, so an ordinary depth test between
  // them would hide the card.
  Add("Wall", MeshShape::Cube({10, 10, 0.2f}), 0x2222dd, {0, 0, 1});
  Add("Card", MeshShape::Cube({1, 1.4f, 0.05f}), 0x22dd22, {0, 0, -1}, kExamine);  // behind the wall
  auto img = Draw();
  EXPECT_TRUE(At(*img, 320, 180).b > 150);

  {
    Scene::BuildScope scope(world.scene());
    SceneObject& o = world.scene().CreateObject("Overlay Camera");
    o.transform().SetPosition({0, 0, 5});
    Camera& overlay = o.AddComponent<Camera>();
    // Makes this camera draw its one layer on top of the finished world picture instead of
    // replacing it.
    overlay.isOverlay = true;
    overlay.overlayLayer = kExamine;
  }
  img = Draw();
  Keep(*img, "overlay.png");
  Rgb centre = At(*img, 320, 180);
  // The card's green must win at the centre although the wall stands in front of it.
  EXPECT_TRUE(centre.g > 150 && centre.r < 90 && centre.b < 90);
  EXPECT_TRUE(At(*img, 20, 180).b > 150);  // the world is still there around it
}

TEST_F(GlFixture, TargetOf640By360ReadsBackTheSceneTopRowFirst) {
  Add("Floor", MeshShape::Plane(40, 40), 0xdddd22, {0, -1, 0});
  Add("Left", MeshShape::Sphere(0.6f), 0x22dd22, {-1.5f, 0, 0});
  Add("Right", MeshShape::Cube(), 0x2222dd, {1.5f, 0, 0});
  auto target = RenderTarget::Create(640, 360);
  {
    Scene::BuildScope scope(world.scene());
    SceneObject& o = world.scene().CreateObject("Movie Camera");
    o.transform().SetPosition({0, 0.5f, 6});
    Camera& movie = o.AddComponent<Camera>();
    movie.clearColor = {0.9f, 0.1f, 0.1f, 1};
    movie.targetTexture = target;
  }
  // The window shows something else meanwhile.
  camera->transform().SetPosition({0, 0, -50});
  // Two frames are run here, and the target's frame count at the end must match: one picture for
  // each step.
  world.Step(2);
  EXPECT_EQ(gl->lastStats().glErrors, 0);
  auto img = target->ReadPixels();
  ASSERT_TRUE(img);
  ASSERT_EQ(img->width, 640);
  ASSERT_EQ(img->height, 360);
  // Four bytes for each pixel, 921600 in all, with no padding between rows.
  ASSERT_EQ(img->rgba.size(), 640u * 360u * 4u);
  Keep(*img, "target.png");
  // The clear colour in bytes: 0.9 * 255 is about 230 and 0.1 * 255 about 26. With the rows the
  // other way up, the yellow floor would be here instead.
  EXPECT_TRUE(Near(At(*img, 320, 5), {230, 26, 26}, 3));  // sky on top
  Rgb floor = At(*img, 320, 350);
  EXPECT_TRUE(floor.r > 100 && floor.g > 100 && floor.b < 60);  // floor at the bottom
  Camera& movie = *world.scene().Find("Movie Camera")->GetComponent<Camera>();
  // The point for the cube is the centre of its front face at z = 0.5. The sphere's centre
  // projects onto the sphere from any side, so it needs no such shift.
  glm::vec3 left = movie.WorldToScreenPoint({-1.5f, 0, 0}), right = movie.WorldToScreenPoint({1.5f, 0, 0.5f});
  Rgb l = At(*img, static_cast<int>(left.x), static_cast<int>(left.y));
  Rgb r = At(*img, static_cast<int>(right.x), static_cast<int>(right.y));
  EXPECT_TRUE(l.g > 100 && l.r < 90) << l.r << "," << l.g << "," << l.b;
  EXPECT_TRUE(r.b > 100 && r.r < 90) << r.r << "," << r.g << "," << r.b;
  EXPECT_EQ(target->frameCount(), 2);
}

TEST_F(GlFixture, TexturesKeepTheirTopRowOnTop) {
  auto picture = Image::Create(4, 4, 0x00ff00ffu);  // green top half, blue bottom half
  // Rows 2 and 3 are the lower half, since row 0 is the top. Alpha is left as Create set it.
  for (int y = 2; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      uint8_t* p = picture->Pixel(x, y);
      p[0] = 0, p[1] = 0, p[2] = 255;
    }
  SceneObject& card = Add("Card", MeshShape::Quad(2, 2), 0xffffff, {0, 0, 0});
  auto& r = *card.GetComponent<MeshRenderer>();
  r.material.texture = picture;
  // Unlit, so the texture's colours reach the screen without shading and can be compared closely.
  r.material.unlit = true;

  // The UI's images too: a picture drawn in window pixels, clipped.
  engine::DrawList list;
  engine::DrawCommand& cmd = list.commands.emplace_back();
  cmd.image = picture;
  // Cuts the 80-pixel square at x = 40; the vertical limit lies far outside the window and so cuts
  // nothing.
  cmd.clip = {0, 0, 40, 1e9f};
  glm::vec4 white{1, 1, 1, 1};
  auto v = [&](float x, float y, float u, float t) { return engine::DrawVertex{{x, y}, {u, t}, white}; };
  // Two triangles that share the diagonal from the top left to the bottom right corner. Texture
  // row 0 goes with y = 0, the top of the window.
  cmd.vertices = {v(0, 0, 0, 0), v(80, 0, 1, 0),  v(80, 80, 1, 1),
                  v(0, 0, 0, 0), v(80, 80, 1, 1), v(0, 80, 0, 1)};
  // The source hands out the local list by reference, so no frame may be drawn after this test
  // body ends.
  rs().AddOverlaySource([&]() -> const engine::DrawList& { return list; });

  auto img = Draw();
  Keep(*img, "textures.png");
  glm::vec3 top = camera->WorldToScreenPoint({0, 0.6f, 0}),
            bottom = camera->WorldToScreenPoint({0, -0.6f, 0});
  EXPECT_TRUE(Near(At(*img, static_cast<int>(top.x), static_cast<int>(top.y)), {0, 255, 0}, 10));
  EXPECT_TRUE(Near(At(*img, static_cast<int>(bottom.x), static_cast<int>(bottom.y)), {0, 0, 255}, 10));
  // Pixel y = 10 of 80 falls in the texture's first row, which is green, and y = 70 in its last,
  // which is blue.
  EXPECT_TRUE(Near(At(*img, 20, 10), {0, 255, 0}, 10));
  EXPECT_TRUE(Near(At(*img, 20, 70), {0, 0, 255}, 10));
  // Inside the 80-pixel square but right of the cut at 40, so the black background must show.
  EXPECT_TRUE(Near(At(*img, 60, 10), {0, 0, 0}, 2));  // outside the clip rect

  // A changed picture is uploaded again.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) picture->Pixel(x, y)[0] = 255;
  // Called after the last byte is written and before the next frame, so that frame takes up the
  // finished picture.
  picture->Touch();
  img = Draw();
  // The upper rows were green; adding full red makes them yellow.
  EXPECT_TRUE(Near(At(*img, 20, 10), {255, 255, 0}, 10));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

struct TargetFixture : GlFixture {
  // Half the window's size each way, so the same shape. It is created together with the fixture,
  // before SetUp opens a window, so Create has to work without a GL context.
  std::shared_ptr<RenderTarget> target = RenderTarget::Create(320, 180);
  // Null until AddMovieCamera is called; the scene owns the camera.
  Camera* movie = nullptr;
  // Adds a camera that draws into the target instead of the window. A second call would add
  // another camera on the same target and leave movie pointing at the newer one.
  void AddMovieCamera(glm::vec3 at, glm::vec3 lookAt) {
    Scene::BuildScope scope(world.scene());
    SceneObject& o = world.scene().CreateObject("Movie Camera");
    o.transform().SetPosition(at);
    o.transform().LookAt(lookAt);
    movie = &o.AddComponent<Camera>();
    movie->clearColor = {0, 0, 0, 1};
    movie->targetTexture = target;
  }
};

TEST_F(TargetFixture, ATargetShowsTheRightWayUpOnAMaterialAndAUiImage) {
  // Far off to one side, the movie camera films green above blue.
  Add("Top", MeshShape::Quad(4, 1), 0x22dd22, {100, 0.5f, 0});
  Add("Bottom", MeshShape::Quad(4, 1), 0x2222dd, {100, -0.5f, 0});
  // Without lighting the strips keep their exact colours, (34, 221, 34) and (34, 34, 221), through
  // both the target and the window.
  for (const char* name : {"Top", "Bottom"})
    world.scene().Find(name)->GetComponent<MeshRenderer>()->material.unlit = true;
  // Aimed at the seam between the strips, so the upper half of the target is green and the lower
  // half blue.
  AddMovieCamera({100, 0, 1.2f}, {100, 0, 0});
  // The window's camera sees a screen showing the target, and the UI shows it too.
  SceneObject& screen = Add("Screen", MeshShape::Quad(2, 2), 0xffffff, {0, 0, 0});
  auto& r = *screen.GetComponent<MeshRenderer>();
  // The same image handle serves the material here and the UI command below, so both ways of
  // drawing must agree on which row is the top.
  r.material.texture = target->texture();
  r.material.unlit = true;
  engine::DrawList list;
  engine::DrawCommand& cmd = list.commands.emplace_back();
  cmd.image = target->texture();
  glm::vec4 white{1, 1, 1, 1};
  auto v = [&](float x, float y, float u, float t) { return engine::DrawVertex{{x, y}, {u, t}, white}; };
  cmd.vertices = {v(0, 0, 0, 0), v(80, 0, 1, 0),  v(80, 80, 1, 1),
                  v(0, 0, 0, 0), v(80, 80, 1, 1), v(0, 80, 0, 1)};
  rs().AddOverlaySource([&]() -> const engine::DrawList& { return list; });

  // A single frame is enough only because the target is filled before the window's picture uses
  // it.
  auto img = Draw();
  Keep(*img, "target-texture.png");
  glm::vec3 top = camera->WorldToScreenPoint({0, 0.5f, 0}),
            bottom = camera->WorldToScreenPoint({0, -0.5f, 0});
  EXPECT_TRUE(Near(At(*img, static_cast<int>(top.x), static_cast<int>(top.y)), {34, 221, 34}, 20));
  EXPECT_TRUE(Near(At(*img, static_cast<int>(bottom.x), static_cast<int>(bottom.y)), {34, 34, 221}, 20));
  // A quarter and three quarters of the way down the 80-pixel square, so each point is well inside
  // one strip.
  EXPECT_TRUE(Near(At(*img, 40, 20), {34, 221, 34}, 20));
  EXPECT_TRUE(Near(At(*img, 40, 60), {34, 34, 221}, 20));
}

TEST_F(TargetFixture, AShownLensIsFittedToTheWindowOnceWithTheUiOverIt) {
  // A square movie picture of a red board, far from the window camera's own view.
  Add("Board", MeshShape::Quad(6, 6), 0xdd2222, {100, 0, 0});
  world.scene().Find("Board")->GetComponent<MeshRenderer>()->material.unlit = true;
  auto square = RenderTarget::Create(180, 180);
  {
    Scene::BuildScope scope(world.scene());
    // A cut switches to the virtual camera's view at once, so no frame shows a blend between two
    // views.
    camera->object().AddComponent<CameraBrain>().style = BlendStyle::Cut;
    SceneObject& pose = world.scene().CreateObject("Movie Pose");
    pose.transform().SetPosition({100, 0, 2});
    auto& vcam = pose.AddComponent<VirtualCamera>();
    SceneObject& o = world.scene().CreateObject("Lens", &pose.transform());
    auto& lens = o.AddComponent<Camera>();
    // The lens draws into the square target. Assigning it to the virtual camera below is what
    // brings that picture to the window.
    lens.targetTexture = square;
    vcam.lens = lens;
  }
  // This colour fills the bars beside the square picture; in bytes it is about (26, 153, 26).
  rs().windowClearColor = {0.1f, 0.6f, 0.1f, 1};
  engine::DrawList list;
  engine::DrawCommand& cmd = list.commands.emplace_back();
  glm::vec4 blue{0.1f, 0.1f, 0.9f, 1};
  auto v = [&](float x, float y) { return engine::DrawVertex{{x, y}, {0, 0}, blue}; };
  // A 40 x 40 pixel square around the window's centre (320, 180), which lies over the shown
  // picture.
  cmd.vertices = {v(300, 160), v(340, 160), v(340, 200), v(300, 160), v(340, 200), v(300, 200)};
  rs().AddOverlaySource([&]() -> const engine::DrawList& { return list; });

  world.Step();  // the lens is drawn into its target first, then shown
  auto img = Draw();
  Keep(*img, "shown-lens.png");
  // The scene is drawn once, into the target. The window shows that picture and does not draw the
  // scene a second time.
  EXPECT_EQ(gl->lastStats().scenePasses, 1);
  // 180 x 180 fitted into 640 x 360: 360 x 360 in the middle, bars either side.
  EXPECT_TRUE(Reddish(At(*img, 200, 100)));
  // The scale is the smaller of 640 / 180 and 360 / 180, which is 2. The picture covers x = 140 to
  // 500, so 200 and 460 are inside it and 130 and 520 are in the bars.
  EXPECT_TRUE(Reddish(At(*img, 460, 300)));
  EXPECT_TRUE(Near(At(*img, 130, 180), {26, 153, 26}, 12));
  EXPECT_TRUE(Near(At(*img, 520, 180), {26, 153, 26}, 12));
  // The UI is drawn after the picture has been fitted, so its blue must cover the red board.
  EXPECT_TRUE(Near(At(*img, 320, 180), {26, 26, 230}, 12));
}

TEST_F(TargetFixture, ATargetCameraIsShadowedAsTheWindowsCameraAndShowsNoOutline) {
  // A lamp-post over a floor, far from where the window's camera looks.
  Add("Floor", MeshShape::Plane(20, 20), 0xcccccc, {50, 0, 0});
  // Its underside is 2.5 units above the floor. With the light straight down, the shadow covers x
  // = 49.5 to 50.5, so x = 53 is lit.
  SceneObject& block = Add("Block", MeshShape::Cube({1, 1, 1}), 0xdd2222, {50, 3, 0});
  {
    Scene::BuildScope scope(world.scene());
    Outline& o = block.AddComponent<Outline>();
    o.color = {1, 0, 1, 1};
    o.width = 8;
  }
  world.scene().Find("Sun")->transform().SetEulerAngles({-90, 0, 0});  // straight down
  // The line of sight to the floor point under the block passes the block's height of 3 at z =
  // 2.25, clear of the block itself, so the shadowed spot can be seen.
  AddMovieCamera({50, 8, 6}, {50, 0, 0});
  world.Step(2);
  auto shot = target->ReadPixels();
  ASSERT_TRUE(shot);
  Keep(*shot, "target-shadow.png");
  // Brightness of the target's picture at a world point. The floor is grey, so one channel is
  // enough. The point goes through the movie camera, because pixels of the target are wanted and
  // not pixels of the window.
  auto level = [&](glm::vec3 world) {
    glm::vec3 p = movie->WorldToScreenPoint(world);
    return At(*shot, static_cast<int>(p.x), static_cast<int>(p.y)).g;
  };
  // Under the block the floor is in shadow; beside it, lit.
  EXPECT_LT(level({50, 0, 0}) + 40, level({53, 0, 0}));
  // Looks at every pixel for the outline's magenta, which nothing else in this scene has, so a
  // single match means that the outline reached the target.
  int outline = 0;
  for (int y = 0; y < shot->height; ++y)
    for (int x = 0; x < shot->width; ++x) outline += Near(At(*shot, x, y), {255, 0, 255}, 30) ? 1 : 0;
  EXPECT_EQ(outline, 0);
}

}  // namespace
}  // namespace engine

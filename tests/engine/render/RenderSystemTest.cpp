/*
 * Runs whole frames of a small test world and checks what the render system hands to the renderer.
 * Many tests build boxes and cameras, call world.Step(), and then read passes, items and the light
 * from lastFrame() of a NullRenderer, so a change to the scene has to be followed by another step
 * before it is checked. Others follow render targets through their frame counts, rendered events
 * and pixels, or save and load PNG files. The final test leaves the fixture aside and checks when
 * ImageWriter delivers its result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/render/ImageFile.h"
#include "engine/render/ImageWriter.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTarget.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// A layer index, not a mask: SetLayer and overlayLayer take it as it is, while a culling mask
// needs the bit 1u << 9, which is 512.
constexpr int kExamine = 9;

struct RenderFixture : ::testing::Test {
  testing::TestWorld world;
  // Borrowed: the render system owns the renderer, so this holds only until another one is set.
  NullRenderer* null = nullptr;

  void SetUp() override {
    // The screenshot test relies on this size, since its PNG must come out at 1280 x 720.
    Screen::SetSize(1280, 720);
    Layers::Define(kExamine, "Examine");
    auto r = std::make_unique<NullRenderer>();
    // The one test that turns this off looks at targets alone and never reads lastFrame().
    r->isRecording = true;
    // Taken before the move, because r is empty afterwards.
    null = r.get();
    rs().SetRenderer(std::move(r));
  }
  RenderSystem& rs() { return world.runtime().Get<RenderSystem>(); }

  SceneObject& Box(const std::string& name, int layer = 0, Transform* parent = nullptr) {
    Scene::BuildScope scope(world.scene());
    SceneObject& o = world.scene().CreateObject(name, parent);
    o.SetLayer(layer);
    o.AddComponent<MeshRenderer>(MeshShape::Cube(), Material::Hex(0xcc3333));
    return o;
  }
  Camera& AddCamera(const std::string& name, bool isMain = true) {
    Scene::BuildScope scope(world.scene());
    SceneObject& o = world.scene().CreateObject(name);
    // Only the tag makes the difference; an overlay or movie camera is otherwise created the same
    // way and set up by the test.
    if (isMain) o.tag = "MainCamera";
    return o.AddComponent<Camera>();
  }
  // Layers of the items a pass draws, in item order.
  std::vector<int> Drawn(const RenderFrame& f, const CameraPass& p) {
    std::vector<int> layers;
    // A pass holds indices into the frame's item list, which its passes share, so each index is
    // looked up in f.items.
    for (int i : p.items) layers.push_back(f.items[i].layer);
    return layers;
  }
};

TEST_F(RenderFixture, PassesFollowCullingMasksAndDrawingOrder) {
  Box("world", 0);
  Box("examined", kExamine);
  Camera& main = AddCamera("Main");
  // All bits but bit 9, so the main camera leaves the examined box to the overlay.
  main.cullingMask = Layers::kEverything & ~(1u << kExamine);
  Camera& overlay = AddCamera("Overlay", false);
  overlay.isOverlay = true;
  overlay.overlayLayer = kExamine;
  Camera& movie = AddCamera("Movie", false);
  auto target = RenderTarget::Create(640, 360);
  movie.targetTexture = target;
  movie.cullingMask = Layers::GetMask({"Default"});

  world.Step();
  const RenderFrame& f = null->lastFrame();
  // The cameras were made in the order main, overlay, movie, so the order checked below cannot
  // simply be that of creation.
  ASSERT_EQ(f.passes.size(), 3u);
  // Cameras with their own targets first, then the window, then overlays.
  EXPECT_EQ(f.passes[0].target, target);
  EXPECT_EQ(f.passes[0].width, 640);
  EXPECT_EQ(Drawn(f, f.passes[0]), std::vector<int>{0});
  EXPECT_EQ(f.passes[1].target, nullptr);
  EXPECT_TRUE(f.passes[1].clearColor);
  EXPECT_EQ(Drawn(f, f.passes[1]), std::vector<int>{0});
  EXPECT_TRUE(f.passes[2].isOverlay);
  EXPECT_FALSE(f.passes[2].clearColor);  // the world stays under it
  EXPECT_EQ(Drawn(f, f.passes[2]), std::vector<int>{kExamine});
}

TEST_F(RenderFixture, HiddenDisabledAndInactiveRenderersAreNotDrawn) {
  Box("shown");
  Box("hidden").GetComponent<MeshRenderer>()->isVisible = false;
  Box("disabled").GetComponent<MeshRenderer>()->SetEnabled(false);
  SceneObject& inactive = Box("inactive");
  inactive.SetActive(false);
  SceneObject& destroyed = Box("destroyed");
  AddCamera("Main");
  // Destroyed before the first step, so this box must not reach even one frame.
  world.scene().Destroy(destroyed);
  world.Step();
  EXPECT_EQ(null->lastFrame().items.size(), 1u);

  // Of the five boxes only "shown" was drawn; this one makes two, while the hidden and the
  // disabled box stay out.
  inactive.SetActive(true);
  world.Step();
  EXPECT_EQ(null->lastFrame().items.size(), 2u);
}

TEST_F(RenderFixture, NearestEnabledOutlineDecidesTheHighlight) {
  SceneObject& parent = Box("shelf");
  SceneObject& child = Box("item", 0, &parent.transform());
  Box("other");
  Outline* outer = nullptr;
  Outline* inner = nullptr;
  {
    Scene::BuildScope scope(world.scene());
    outer = &parent.AddComponent<Outline>();
    outer->color = {1, 0, 0, 1};
    inner = &child.AddComponent<Outline>();
    inner->color = {0, 1, 0, 1};
  }
  AddCamera("Main");
  // Fetches the last frame anew on each call, so it follows every step. The indices are the order
  // of creation: 0 is the shelf, 1 the item on it, 2 the unrelated box.
  auto outlineOf = [&](int index) { return null->lastFrame().items[index]; };

  world.Step();
  ASSERT_EQ(null->lastFrame().items.size(), 3u);
  EXPECT_TRUE(outlineOf(0).isOutlined);
  EXPECT_EQ(outlineOf(0).outlineColor, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(outlineOf(1).outlineColor, glm::vec4(0, 1, 0, 1));  // its own outline is nearer
  EXPECT_FALSE(outlineOf(2).isOutlined);

  inner->SetOn(false);  // the parent's outline still covers the child
  world.Step();
  EXPECT_EQ(outlineOf(1).outlineColor, glm::vec4(1, 0, 0, 1));

  // With both outlines off there is none left to inherit, so the child loses its highlight
  // together with the parent.
  outer->SetOn(false);
  world.Step();
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(outlineOf(i).isOutlined) << i;
}

TEST_F(RenderFixture, FirstEnabledLightLightsTheFrame) {
  AddCamera("Main");
  // A frame without a light is still a valid frame; its light is merely marked as not enabled.
  world.Step();
  EXPECT_FALSE(null->lastFrame().light.enabled);

  Light* light = nullptr;
  {
    Scene::BuildScope scope(world.scene());
    SceneObject& o = world.scene().CreateObject("Sun");
    o.transform().SetEulerAngles({-90, 0, 0});  // forward points down
    light = &o.AddComponent<Light>();
    light->intensity = 0.5f;
  }
  world.Step();
  const DirectionalLight& l = null->lastFrame().light;
  EXPECT_TRUE(l.enabled);
  // The direction comes out of a rotation and may be off by rounding, hence the tolerance; the
  // intensity is passed on unchanged and can be compared exactly.
  EXPECT_NEAR(l.direction.y, -1.0f, 1e-4f);
  EXPECT_EQ(l.intensity, 0.5f);

  light->SetEnabled(false);
  world.Step();
  EXPECT_FALSE(null->lastFrame().light.enabled);
}

// Headless runs draw nothing, yet a target still receives its frames, so a
// recorder waiting on them keeps going; the pictures are the camera's clear colour.
TEST_F(RenderFixture, TargetsGetDefinedFramesWithoutDrawing) {
  for (bool recording : {false, true}) {
    SCOPED_TRACE(recording ? "recording" : "not recording");
    null->isRecording = recording;
    auto target = RenderTarget::Create(640, 360);
    // Read before a camera has drawn into it: the picture must already have the full size and be
    // opaque.
    std::shared_ptr<Image> before = target->ReadPixels();
    ASSERT_EQ(before->width, 640);
    ASSERT_EQ(before->height, 360);
    EXPECT_EQ(before->Pixel(320, 180)[3], 255);

    Camera& cam = AddCamera("Movie", false);
    cam.clearColor = {1, 0, 0, 1};
    cam.targetTexture = target;
    int events = 0;
    target->rendered.AddListener([&](RenderTarget&) { ++events; });
    world.Step(3);
    EXPECT_EQ(target->frameCount(), 3);
    EXPECT_EQ(events, 3);
    std::shared_ptr<Image> img = target->ReadPixels();
    ASSERT_EQ(img->width, 640);
    ASSERT_EQ(img->height, 360);
    // The last pixel of the 640 x 360 picture, so a clear that stopped short of the end would show
    // here.
    const uint8_t* p = img->Pixel(639, 359);
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[1], 0);
    // The camera holds the target, and the target's listener refers to this round's counter. Left
    // alive, the camera would go on drawing in the second round and call that listener after the
    // counter is gone.
    world.scene().Destroy(cam.object());
    world.Step();
  }
}

TEST_F(RenderFixture, CaptureDrawsTheMainCameraIntoATargetTooAndEndsWithIt) {
  Camera& main = AddCamera("Main");
  auto target = RenderTarget::Create(320, 180);
  int id = rs().AddCapture(main, target);
  int removedInHandler = 0;
  target->rendered.AddListener([&](RenderTarget&) {
    // The count already includes the frame being announced. The first step gives frame 1, the
    // first of the next three gives frame 2 and ends the capture, and the other two steps add
    // nothing, so the count stays at 2.
    if (target->frameCount() == 2) {
      rs().RemoveCapture(id);  // a recorder stopping from its own frame handler
      ++removedInHandler;
    }
  });
  world.Step();
  const RenderFrame& f = null->lastFrame();
  ASSERT_EQ(f.passes.size(), 2u);
  EXPECT_EQ(f.passes[0].target, target);
  EXPECT_EQ(f.passes[0].width, 320);
  EXPECT_EQ(f.passes[1].target, nullptr);
  world.Step(3);
  EXPECT_EQ(removedInHandler, 1);
  EXPECT_EQ(target->frameCount(), 2);

  // A capture of a destroyed camera goes away by itself.
  rs().AddCapture(main, target);
  // Destroyed before another step, so the second capture never delivers a frame; as this was the
  // only camera, no window pass remains either.
  world.scene().Destroy(main.object());
  world.Step(2);
  EXPECT_TRUE(null->lastFrame().passes.empty());
  EXPECT_EQ(target->frameCount(), 2);
}

TEST_F(RenderFixture, TheWindowShowsALiveLensOnceTheBlendIsDoneAndTheSceneIsDrawnOnce) {
  Box("Set");
  Camera& main = AddCamera("Main");
  VirtualCamera *player, *movie;
  Camera* lens;
  auto target = RenderTarget::Create(640, 360);
  {
    Scene::BuildScope scope(world.scene());
    // Shorter than the 0.6 s the test advances later, so by then the blend is over.
    main.object().AddComponent<CameraBrain>().blendTime = 0.5f;
    player = &world.scene().CreateObject("Player").AddComponent<VirtualCamera>();
    SceneObject& stage = world.scene().CreateObject("Movie");
    stage.transform().SetPosition({0, 1, 8});
    movie = &stage.AddComponent<VirtualCamera>();
    // Leaves the player's camera as the live one for the first frame.
    movie->SetEnabled(false);
    // Off, as a recorder keeps its lens between takes: it still draws for the screen.
    SceneObject& o = world.scene().CreateObject("Lens", &stage.transform());
    lens = &o.AddComponent<Camera>();
    lens->targetTexture = target;
    // Ties the virtual camera to the real one whose target the window can show while this view is
    // live.
    movie->lens = *lens;
    o.SetActive(false);
  }
  // Counts passes that draw the scene themselves. A pass with a picture shows what another pass
  // has drawn and must not count as a second drawing.
  auto scenePasses = [&] {
    int n = 0;
    for (const CameraPass& p : null->lastFrame().passes) n += !p.picture && !p.items.empty();
    return n;
  };
  world.Step();
  ASSERT_EQ(null->lastFrame().passes.size(), 1u);
  EXPECT_FALSE(null->lastFrame().passes[0].picture);

  movie->SetEnabled(true);
  world.Step();  // blending there: the main camera draws, the lens not yet
  ASSERT_EQ(null->lastFrame().passes.size(), 1u);
  EXPECT_FALSE(null->lastFrame().passes[0].picture);
  world.Advance(0.6f);
  const RenderFrame& f = null->lastFrame();
  ASSERT_EQ(f.passes.size(), 2u);
  EXPECT_EQ(f.passes[0].target, target);
  EXPECT_EQ(f.passes[0].position, glm::vec3(0, 1, 8));
  EXPECT_EQ(f.passes[1].target, nullptr);
  EXPECT_EQ(f.passes[1].picture, target);
  EXPECT_TRUE(f.passes[1].items.empty());
  EXPECT_EQ(scenePasses(), 1);
  // How many frames the advance took is left open; what matters is the difference after the next
  // step.
  const int drawn = target->frameCount();
  EXPECT_GT(drawn, 0);

  // Recording turns the lens on: still one scene pass.
  lens->object().SetActive(true);
  world.Step();
  EXPECT_EQ(null->lastFrame().passes.size(), 2u);
  EXPECT_EQ(scenePasses(), 1);
  // Exactly one more: the lens is now active by itself and also wanted by the window, yet it must
  // not be drawn twice.
  EXPECT_EQ(target->frameCount(), drawn + 1);

  // Back to the player's view: the main camera draws again.
  movie->SetEnabled(false);
  player->SetEnabled(true);
  world.Advance(0.6f);
  ASSERT_EQ(null->lastFrame().passes.size(), 2u);  // the lens is still on, into its target
  EXPECT_EQ(null->lastFrame().passes[1].target, nullptr);
  EXPECT_FALSE(null->lastFrame().passes[1].picture);
}

TEST_F(RenderFixture, CaptureWithoutTargetIsRefused) {
  Camera& main = AddCamera("Main");
  rs().AddCapture(main, nullptr);
  EXPECT_TRUE(world.log().ContainsSubstring("no render target"));
  world.Step();
  // Just the window pass; the refused capture must not leave a pass without a target behind.
  EXPECT_EQ(null->lastFrame().passes.size(), 1u);
}

TEST_F(RenderFixture, ScreenshotOfTheNullRendererIsTheClearColourAtScreenSize) {
  Camera& main = AddCamera("Main");
  main.clearColor = {0, 0, 1, 1};
  world.Step();
  // The test does not make the "shots" folder before saving.
  auto path = world.dataDir() / "shots" / "a.png";
  ASSERT_TRUE(rs().SaveScreenshot(path.string()));
  auto img = LoadPng(path.string());
  ASSERT_TRUE(img);
  EXPECT_EQ(img->width, 1280);
  EXPECT_EQ(img->height, 720);
  EXPECT_EQ(img->Pixel(10, 10)[2], 255);
  EXPECT_EQ(img->Pixel(10, 10)[0], 0);
}

TEST_F(RenderFixture, UnwritableScreenshotIsAnErrorNotACrash) {
  world.Step();
  // An ordinary file where the path needs a folder, so nothing can be created beneath it.
  auto blocker = world.dataDir() / "file";
  { std::ofstream(blocker.string()) << "x"; }
  EXPECT_FALSE(rs().SaveScreenshot((blocker / "shot.png").string()));
  EXPECT_TRUE(world.log().ContainsSubstring("Cannot write"));
  EXPECT_FALSE(LoadPng((world.dataDir() / "missing.png").string()));
  EXPECT_TRUE(world.log().ContainsSubstring("Cannot read"));
}

TEST_F(RenderFixture, RenderTargetSizesAreClamped) {
  struct Case {
    int w, h, ew, eh;
  } cases[] = {{0, 0, 1, 1}, {-5, 10, 1, 10}, {640, 360, 640, 360}, {100000, 2, 8192, 2}};
  // Each side is clamped on its own to 1..8192, without keeping the proportions: 100000 x 2
  // becomes 8192 x 2, and -5 x 10 becomes 1 x 10. The pixels read back must have the clamped size
  // too.
  for (const Case& c : cases) {
    auto t = RenderTarget::Create(c.w, c.h);
    EXPECT_EQ(t->width(), c.ew);
    EXPECT_EQ(t->height(), c.eh);
    auto img = t->ReadPixels();
    EXPECT_EQ(img->width, c.ew);
    EXPECT_EQ(img->height, c.eh);
  }
}

// On the fixed frame clock a picture is written at a known frame: its result
// comes at the next one in every run, with the file complete.
TEST(ImageWriterTest, OnTheFixedClockTheFileIsThereAtTheNextFrame) {
  testing::TestWorld world;
  auto image = std::make_shared<Image>();
  image->width = 32;
  image->height = 16;
  // Four bytes for each pixel, 2048 in all.
  image->rgba.assign(32 * 16 * 4, 200);
  const std::string path = (world.dataDir() / "poster.png").string();
  int calls = 0;
  bool written = false;
  // The callback writes to locals of this test, so the step that runs it has to come before they
  // go out of scope.
  ImageWriter::Current()->SavePng(image, path, [&](bool ok) {
    ++calls;
    written = ok;
  });
  EXPECT_EQ(calls, 0) << "the result runs on the main loop";
  world.Step();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(written);
  EXPECT_TRUE(std::filesystem::exists(path));
  // No partial file may be left beside the finished one.
  EXPECT_FALSE(std::filesystem::exists(path + ".part"));
}

}  // namespace
}  // namespace engine

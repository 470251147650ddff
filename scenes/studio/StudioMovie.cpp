/*
 * Builds the movie shoot: the dressed set, the recording lens, the shots and lights, and the
 * screens for recording, listing, playing and premiering movies. BuildMovie is the way in and its
 * order matters, because the builders hand results on through the shared CinemaController:
 * BuildRecorder fills in the record panel and recorder that the shots, the sampler and the
 * premiere use, and the list must exist before the player is linked to it. One lens camera is
 * shared by the recorder, the shot director, the stage lights and the take sampler. Most screens
 * start hidden and are shown by the controller.
 */
#include <string>

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/render/Light.h"
#include "engine/render/RenderTarget.h"
#include "engine/ui/Create.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/studio/construction/AnimationController.h"
#include "game/studio/construction/Building.h"
#include "game/studio/construction/StudioHud.h"
#include "game/studio/movie/CameraRecorder.h"
#include "game/studio/movie/CinemaController.h"
#include "game/studio/movie/CinemaUIController.h"
#include "game/studio/movie/Knob.h"
#include "game/studio/movie/MyVideoPlayer.h"
#include "game/studio/movie/Premiere.h"
#include "game/studio/movie/ShotDirector.h"
#include "game/studio/movie/StageLights.h"
#include "game/studio/movie/TakeSampler.h"
#include "game/studio/movie/VideoListItem.h"
#include "game/studio/movie/VideoListManager.h"
#include "game/studio/movie/VideoPlayerController.h"
#include "game/studio/staff/StaffManager.h"
#include "scenes/kit/Props.h"
#include "scenes/kit/UiKit.h"
#include "scenes/studio/StudioParts.h"

namespace scenes::studio {

namespace p = scenes::props;
using namespace scenes::ui;
using engine::SceneObject;

namespace {

// The cast actor's six actions, in the order of its animation names.
constexpr const char* kActions[] = {"Idle", "Walk", "Greet", "Pick up", "Sit", "Play"};

// A set worth filming on the sound stage: a painted city backdrop, a sofa,
// a lamp, plants and two light stands, framed by the movie camera.
void DressTheSet(Studio& studio) {
  // Without a spot only the dressing is skipped; BuildMovie carries on with the recorder and the
  // screens.
  SceneObject* spot = studio.performanceSpot;
  if (!spot) {
    engine::Log::Warning("The sound stage has no performance spot; the set stays bare.");
    return;
  }
  engine::Scene& scene = *studio.scene;
  SceneObject& set = p::Node(scene, "Movie Set Dressing", {0, 0, 0}, spot);
  // Parents each piece to the set, so positions are relative to the performance spot, and gives it
  // no collision.
  auto block = [&](const char* name, glm::vec3 at, glm::vec3 size, uint32_t rgb) -> SceneObject& {
    return p::Block(scene, name, at, size, p::Hex(rgb), p::Collide::None, &set);
  };
  // Behind the actor (the spot faces the camera, so behind is +z of the spot).
  block("Backdrop Sky", {0, 1.8f, 2.2f}, {7.0f, 3.6f, 0.1f}, 0xf2a65a);
  // The backdrop is layered in depth so that no two faces coincide: the sky's front face is at z
  // 2.15, the sun's at 2.10 and the towers' at 2.07, each nearer to the actor than the one before.
  block("Backdrop Sun", {1.6f, 2.6f, 2.12f}, {0.9f, 0.9f, 0.04f}, 0xffe08a);
  // Each row is x, height, width.
  const float towers[][3] = {{-3.0f, 1.6f, 0.9f}, {-2.1f, 2.3f, 0.7f}, {-1.2f, 1.2f, 0.8f},
                             {0.0f, 1.9f, 0.9f},  {2.4f, 1.4f, 0.8f},  {3.1f, 2.0f, 0.6f}};
  // Blocks are placed by their centre, so half the height puts the foot on the floor: a tower 2.3
  // high is centred at 1.15.
  for (const auto& t : towers) block("Backdrop Tower", {t[0], t[1] / 2, 2.1f}, {t[2], t[1], 0.06f}, 0x3b3f63);
  block("Floor Rug", {0, 0.01f, 0.3f}, {3.2f, 0.02f, 2.0f}, 0x8c2f39);
  // The sofa is a node of its own, so seat and back are placed relative to it and it can be moved
  // as one. The back sits at +z, the side away from the camera.
  SceneObject& sofa = p::Node(scene, "Sofa", {-1.7f, 0, 1.2f}, &set);
  p::Rounded(scene, "Seat", {0, 0.3f, 0}, {1.6f, 0.45f, 0.75f}, p::Hex(0x2f6f8f), 0.12f, p::Collide::None,
             &sofa);
  p::Rounded(scene, "Back", {0, 0.7f, 0.3f}, {1.6f, 0.6f, 0.2f}, p::Hex(0x2f6f8f), 0.1f, p::Collide::None,
             &sofa);
  SceneObject& lamp = p::Node(scene, "Lamp", {1.6f, 0, 1.3f}, &set);
  // The pole reaches from the floor to 1.5 and the shade starts at 1.39, so the pole ends inside
  // the shade with no gap.
  p::Cylinder(scene, "Pole", {0, 0.75f, 0}, 0.04f, 1.5f, p::Hex(0x2a2d33), &lamp);
  p::Cylinder(scene, "Shade", {0, 1.55f, 0}, 0.28f, 0.32f, p::Hex(0xfff1c9), &lamp);
  for (float x : {-2.9f, 2.8f}) {
    SceneObject& plant = p::Node(scene, "Plant", {x, 0, 0.6f}, &set);
    // The pot's top is at 0.4 and the leaves reach down to 0.33 (0.75 less the radius 0.42), so
    // the plant does not float.
    p::Cylinder(scene, "Pot", {0, 0.2f, 0}, 0.2f, 0.4f, p::Hex(0xb55d3c), &plant);
    p::Sphere(scene, "Leaves", {0, 0.75f, 0}, 0.42f, p::Hex(0x3f8f4a), &plant);
  }
  // Light stands just out of the picture, their lamps turned on the actor.
  for (float x : {-3.4f, 3.4f}) {
    // These stands are props only and light nothing; the real light on the set is made in
    // LightTheStage.
    SceneObject& stand = p::Node(scene, "Light Stand", {x, 0, -0.8f}, &set);
    p::Cylinder(scene, "Stand", {0, 1.0f, 0}, 0.05f, 2.0f, p::Hex(0x2a2d33), &stand);
    p::Block(scene, "Lamp Head", {0, 2.05f, 0}, {0.5f, 0.4f, 0.3f}, p::Hex(0xfffbe6), p::Collide::None,
             &stand);
  }
}

// Gives the scene object behind a button, for the controller fields that hold the whole object
// rather than the button component.
SceneObject& ButtonObject(engine::ui::Button& b) {
  return b.object();
}

// Makes one button per entry of kActions. The button's index is what the animation controller
// receives, so reordering kActions changes what each button triggers. Buttons are 56 high at steps
// of 68, so the sixth starts at 394 and ends at 450, inside the panel's 470.
void BuildAnimationPanel(SceneObject& root, game::CinemaController& cinema) {
  SceneObject& panel =
      Panel(root, "Animation Panel", Alignment::Right, {-20, 0}, {200, 470}, colors::kPanel, 16);
  Label(panel, "Title", "Actions", Alignment::Top, {0, 10}, {180, 34}, 24).bold = true;
  for (int i = 0; i < static_cast<int>(std::size(kActions)); ++i)
    Button(
        panel, kActions[i], kActions[i], Alignment::Top, {0, 54 + 68.0f * i}, {170, 56},
        [i] {
          // The controller is looked up at each press, not when the panel is built; while there is
          // none, a press does nothing.
          if (game::AnimationController::Instance)
            game::AnimationController::Instance->SetAnimationTrigger(i);
        },
        colors::kBlue, 22);
  panel.SetActive(false);
  cinema.animationPanel = panel;
}

// Creates the lens camera, the recorder and the record panel, and returns the lens for the
// builders that follow. It also sets cinema.recordPanel and cinema._cameraRecorder, which later
// steps read, so it has to run before them.
engine::Camera& BuildRecorder(Studio& studio, SceneObject& root, game::CinemaController& cinema) {
  engine::Scene& scene = *studio.scene;
  // Films what the movie camera sees into a picture of the movie's size, not the window.
  SceneObject& lens = scene.CreateObject("Movie Recorder Camera");
  // As a child of the movie camera the lens follows its moves. Without a movie camera it is left
  // unparented and the rest is still built.
  if (studio.movieCamera) {
    lens.transform().SetParent(&studio.movieCamera->object().transform(), false);
  }
  auto& camera = lens.AddComponent<engine::Camera>();
  // BuildShots reads this value back as the field of view of the Wide shot, so changing it here
  // changes that shot too.
  camera.fieldOfView = 50;
  camera.clearColor = {0.08f, 0.08f, 0.10f, 1};
  // 640 by 360 is 16:9, the same shape as the player's screen (960 by 540), the premiere's poster
  // (464 by 261) and the list's pictures (128 by 72). Another shape here would be stretched there.
  camera.targetTexture = engine::RenderTarget::Create(640, 360);
  // The screen shows the movie through this lens: the scene is drawn once, and
  // what the player sees is what the take records.
  if (studio.movieCamera) studio.movieCamera->lens = camera;

  // The recorder gets an object outside the Cinema group, because that group is switched off at
  // the end of BuildMovie. The take sampler and the premiere are added to this same object later.
  SceneObject& holder = scene.CreateObject("Camera Recorder");
  auto& recorder = holder.AddComponent<game::CameraRecorder>();
  recorder.targetCamera = camera;

  // Left of centre: the actor screen stands at the right beside it.
  SceneObject& panel =
      Panel(root, "Record Panel", Alignment::Bottom, {-140, -20}, {800, 132}, colors::kPanel, 18);
  recorder.recorderPanel = panel;
  // The handlers refer to the cinema component itself, which sits on the root above these buttons,
  // not to a local of this function.
  auto& record = Button(
      panel, "Record", "Record", Alignment::Left, {24, 0}, {160, 64},
      [&cinema] { cinema.OnRecordButtonPressed(); }, colors::kRed);
  Button(
      panel, "Stop", "Stop", Alignment::Left, {198, 0}, {120, 64},
      [&cinema] { cinema.OnStopRecordButtonPressed(); }, colors::kGrey);
  auto& exit = Button(
      panel, "Exit", "Back", Alignment::Right, {-24, 0}, {120, 64},
      [&cinema] { cinema.ShowRecorderPanel(false); }, colors::kGrey);
  auto& list = Button(
      panel, "Movies", "My movies", Alignment::Right, {-160, 0}, {170, 64},
      [&cinema] { cinema.ShowVideoListPanel(true); }, colors::kGreen, 24);
  list.object().SetActive(false);
  // Offsets grow downwards, so -24 from the top places the 16 high bar just above the panel, with
  // a gap of 8.
  recorder.recordingSlider =
      Slider(panel, "Recording Time", Alignment::Top, {0, -24}, {720, 16}, colors::kRed);
  // A child of the root, not of the record panel, so the message can be shown while the panel is
  // hidden.
  auto& message = Label(root, "Save Message", "", Alignment::Center, {0, -120}, {900, 60}, 26, colors::kText);
  message.object().SetActive(false);
  recorder.messageText = message;
  panel.SetActive(false);

  cinema.recordPanel = panel;
  cinema.recordButton = ButtonObject(record);
  cinema.exitRecordPanelButton = ButtonObject(exit);
  cinema.videoListButton = ButtonObject(list);
  cinema._cameraRecorder = recorder;
  // Also published in the Studio, so that parts built later can point at these buttons.
  studio.recordButton = &record.object();
  studio.videoListButton = &list.object();
  return camera;
}

// The shots the player cuts between during a take, as set-ups on the sound
// stage (whose -z looks from the camera end at the set): the stage's own
// movie camera, a medium shot and a close-up on the cast actor's face.
void BuildShots(Studio& studio, SceneObject& root, game::CinemaController& cinema, engine::Camera& lens) {
  engine::Scene& scene = *studio.scene;
  SceneObject* stage = studio.soundStage;
  // With no stage or movie camera there is no shot director, and WatchTheTakes then leaves the
  // sampler's director unset.
  if (!stage || !studio.movieCamera) return;
  auto& director = root.AddComponent<game::ShotDirector>();
  director.movieCamera = *studio.movieCamera;
  director.lens = lens;
  // The Wide shot copies this local pose onto a node under the stage, so it matches the camera's
  // real place only while the movie camera is parented to the stage as well.
  const engine::Transform& movie = studio.movieCamera->transform();
  struct Setup {
    const char* name;
    glm::vec3 at;
    glm::vec3 euler;
    bool follow;
    float belowFace, fov;
  };
  // The field of view narrows from 50 to 40 to 30, so the face fills more of the picture with each
  // step. Wide does not follow the actor; the other two do.
  const Setup setups[] = {
      {"Wide", movie.localPosition(), movie.localEulerAngles(), false, 0, lens.fieldOfView},
      {"Medium", {0.4f, 1.6f, 0.3f}, {0, 0, 0}, true, 0.3f, 40},
      {"Close", {0.2f, 1.8f, -0.3f}, {0, 0, 0}, true, 0.1f, 30},
  };
  SceneObject& panel =
      Panel(root, "Shot Panel", Alignment::TopLeft, {24, 322}, {200, 236}, colors::kPanel, 16);
  Label(panel, "Title", "Shots", Alignment::Top, {0, 8}, {180, 34}, 24).bold = true;
  std::vector<engine::ui::Button*> buttons;
  for (int i = 0; i < static_cast<int>(std::size(setups)); ++i) {
    const Setup& s = setups[i];
    // Every shot gets a node under the stage that holds its pose, so the poses move with the
    // stage.
    SceneObject& node = p::Node(scene, std::string("Shot ") + s.name, s.at, stage, s.euler);
    // The last value is true only for the third entry, Close. It goes by position, so inserting or
    // reordering shots means changing this index too.
    director.shots.push_back({s.name, node, s.follow, s.belowFace, s.fov, i == 2});
    game::ShotDirector* d = &director;
    buttons.push_back(&Button(
        panel, s.name, std::to_string(i + 1) + "  " + s.name, Alignment::Top, {0, 50 + 62.0f * i}, {170, 54},
        [d, i] { d->SelectShot(i); }, colors::kGrey, 22));
  }
  // The shot in use stands out.
  auto mark = [buttons](int current) {
    // Repaints all the buttons on every cut, so the previous shot need not be remembered.
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i)
      if (auto* image = buttons[i]->GetComponent<engine::ui::Image>())
        image->color = i == current ? colors::kAccent : colors::kGrey;
  };
  // Marks the first shot by hand, as no cut has been announced yet. The function owns a copy of
  // the button list, so it can stay registered as a listener after this method returns; it must be
  // made after the loop has filled the list.
  mark(0);
  director.onCut.AddListener(mark);
  director.shotPanel = panel;
  // Set by BuildRecorder, which therefore has to run before this method.
  director.recordPanel = cinema.recordPanel;
  panel.SetActive(false);
}

// Lamps over the set, turned on while the movie camera is used (StageLights).
void LightTheStage(Studio& studio, engine::Camera& lens) {
  SceneObject* stage = studio.soundStage;
  if (!stage) return;
  // From the camera's end, a little to its right and above.
  SceneObject& lamp = p::Node(*studio.scene, "Stage Key Light", {0, 3, 1}, stage, {-32, 18, 0});
  auto& key = lamp.AddComponent<engine::Light>();
  key.intensity = 0.62f;
  key.color = {1.0f, 0.97f, 0.92f};
  key.castShadows = false;
  auto& lights = lamp.AddComponent<game::StageLights>();
  lights.keyLight = key;
  // The sun is found by its object name, so renaming that object would leave lights.sun unset
  // without any message. The key light is set up either way.
  if (SceneObject* sun = studio.scene->Find("Sun"))
    if (auto* light = sun->GetComponent<engine::Light>()) lights.sun = *light;
  if (studio.movieCamera) lights.movieCamera = *studio.movieCamera;
  lights.lens = lens;
}

// One row of the list: picture, number, name, length, latest tag, play.
const engine::Template& RowTemplate() {
  // Built once, on the first call, and shared from then on. Its build function captures nothing,
  // so every row starts out the same and the list fills in the rest.
  static const engine::Template row{
      "Video Row", [](SceneObject& root) {
        const glm::vec2 size{720, 92};
        // The widget gives the row its size for the layout group: 92 high plus the spacing of 8
        // means a new row every 100 units. The width of 720 leaves 40 of the list's 760 free.
        root.AddComponent<engine::ui::Widget>().sizeDelta = size;
        auto& item = root.AddComponent<game::VideoListItem>();
        Panel(root, "Background", Alignment::Center, {0, 0}, size, colors::kCard, 12);
        item.thumbnail =
            Panel(root, "Picture", Alignment::Left, {12, 0}, {128, 72}, {0.1f, 0.1f, 0.12f, 1}, 6)
                .GetComponent<engine::ui::Image>();
        item.videoNumberText =
            Label(root, "Number", "", Alignment::Left, {150, 0}, {50, 40}, 28, colors::kDarkText);
        item.videoNameText = Label(root, "Name", "", Alignment::Left, {206, -14}, {260, 36}, 26,
                                   colors::kDarkText, Alignment::Left);
        item.videoLengthText = Label(root, "Length", "--:--", Alignment::Left, {206, 18}, {70, 30}, 22,
                                     colors::kGrey, Alignment::Left);
        item.factsText = Label(root, "Facts", "", Alignment::Left, {280, 18}, {146, 30}, 19,
                               colors::kDarkText, Alignment::Left);
        SceneObject& tag = Panel(root, "Latest", Alignment::Left, {436, 0}, {100, 34}, colors::kAccent, 10);
        Label(tag, "Text", "Latest", Alignment::Center, {0, 0}, {100, 34}, 20, colors::kDarkText);
        item.latestTag = tag;
        // No click handler is given, since the template does not know which movie a row will show;
        // the button is handed to the item instead.
        item.playButton =
            Button(root, "Play", "Play", Alignment::Right, {-16, 0}, {130, 60}, nullptr, colors::kGreen);
      }};
  return row;
}

void BuildVideoList(SceneObject& root, game::CinemaController& cinema) {
  SceneObject& shade = FullPanel(root, "Video List", colors::kShade);
  SceneObject& window = Panel(shade, "Window", Alignment::Center, {0, 0}, {800, 620}, colors::kPanel, 18);
  Label(window, "Title", "My movies", Alignment::Top, {0, 16}, {600, 50}, 36).bold = true;
  engine::ui::ScrollView& scroll = engine::ui::CreateScrollView(window.transform(), "Rows", {760, 440});
  scroll.GetComponent<engine::ui::Widget>()->Place(Alignment::Top, {0, 80}, {760, 440});
  // The layout goes on the scroll view's content, the same object the list manager is given for
  // its rows, so rows added there are stacked and the content grows to fit them.
  auto& layout = scroll.content->object().AddComponent<engine::ui::VerticalLayoutGroup>();
  layout.spacing = 8;
  layout.padding = {20, 10, 20, 10};
  layout.fitToContent = true;
  auto& list = shade.AddComponent<game::VideoListManager>();
  list.videoListItemPrefab = RowTemplate();
  list.videoListContent = scroll.content->object();
  auto& empty =
      Label(window, "Empty", "No movies yet: record one first.", Alignment::Center, {0, 0}, {600, 40}, 24);
  list.emptyNotice = empty.object();
  // The name list is a reference, so the handler refers to the component on the shade and stays
  // valid after this method returns.
  Button(
      window, "Open Folder", "Open folder", Alignment::BottomLeft, {24, -20}, {200, 56},
      [&list] { list.OpenRecordingsFolder(); }, colors::kGrey, 22);
  Button(
      window, "Close", "Close", Alignment::BottomRight, {-24, -20}, {160, 56},
      [&cinema] { cinema.ShowVideoListPanel(false); }, colors::kBlue, 24);
  shade.SetActive(false);
  // BuildVideoPlayer looks for this manager to link its controller to it, so the list has to be
  // built first.
  cinema.videoListManager = list;
}

void BuildVideoPlayer(SceneObject& root, game::CinemaController& cinema) {
  SceneObject& shade = FullPanel(root, "Video Player", {0, 0, 0, 0.9f});
  auto& controller = shade.AddComponent<game::VideoPlayerController>();
  // White, so the movie's picture shows untinted; black until its first frame is decoded.
  SceneObject& screen = Panel(shade, "Screen", Alignment::Center, {0, -40}, {960, 540}, {1, 1, 1, 1}, 0);
  // This is the whole overlay with its dark shade and controls; the picture itself is screenImage
  // below.
  controller.videoScreen = shade;
  controller.screenImage = screen.GetComponent<engine::ui::Image>();
  auto& message = Label(screen, "Message", "", Alignment::Center, {0, 0}, {800, 60}, 30);
  message.object().SetActive(false);
  controller.messageText = message;

  auto& player = shade.AddComponent<game::MyVideoPlayer>();
  player.videoPlayer = controller;
  SceneObject& bar = Panel(shade, "Controls", Alignment::Bottom, {0, -20}, {960, 80}, colors::kPanel, 14);
  // Play and Pause have the same place and size, so showing one and hiding the other makes them
  // act as a single button. Neither has a handler here; the player component receives both.
  player.btnPlay =
      Button(bar, "Play", "Play", Alignment::Left, {16, 0}, {110, 56}, nullptr, colors::kGreen, 22);
  player.btnPause =
      Button(bar, "Pause", "Pause", Alignment::Left, {16, 0}, {110, 56}, nullptr, colors::kGrey, 22);
  auto& progress = Slider(bar, "Progress", Alignment::Left, {146, 0}, {640, 22}, colors::kAccent);
  player.progressBar = progress;
  // The slider may come without a handle; then no Knob is added. The Knob is given the overlay's
  // object, on which the player component sits.
  if (progress.handleRect) progress.handleRect->object().AddComponent<game::Knob>().videoPlayer = shade;
  Button(
      bar, "Close", "Close", Alignment::Right, {-16, 0}, {130, 56},
      [&cinema] { cinema.ShowVideoPlayerPanel(false); }, colors::kBlue, 22);
  shade.SetActive(false);
  cinema.videoPlayerPanel = shade;
  cinema.videoPlayerController = controller;
  cinema.myVideoPlayer = player;
  // Lets the list reach the player. If the list had not been built yet, this link would be skipped
  // silently.
  if (cinema.videoListManager) cinema.videoListManager->videoPlayerController = controller;
}

// The premiere, over the recordings list: title, poster, the critics and
// the opening weekend; Continue shows the list.
void BuildPremiere(SceneObject& root, game::CinemaController& cinema, game::TakeSampler& sampler) {
  SceneObject& shade = FullPanel(root, "Premiere", {0.02f, 0.02f, 0.04f, 0.88f});
  SceneObject& window = Panel(shade, "Window", Alignment::Center, {0, 0}, {1040, 640}, colors::kPanel, 18);
  // Beside the recorder, whose object is always active, so it hears every save.
  auto& premiere = cinema._cameraRecorder->object().AddComponent<game::Premiere>();
  // The component lives on the recorder's object while its panel lives under the Cinema group, so
  // hiding the panel does not switch the component off.
  premiere.panel = shade;
  premiere.recorder = cinema._cameraRecorder;
  premiere.sampler = sampler;
  Label(window, "Heading", "World premiere", Alignment::Top, {0, 14}, {600, 30}, 22, colors::kAccent);
  auto& title = Label(window, "Title", "", Alignment::Top, {0, 46}, {980, 50}, 38);
  title.bold = true;
  premiere.titleText = title;
  SceneObject& poster = Panel(window, "Poster", Alignment::TopLeft, {30, 116}, {464, 261}, {1, 1, 1, 1}, 4);
  premiere.posterImage = poster.GetComponent<engine::ui::Image>();
  // The reviews stand in a column beside the poster, at y 116, 206 and 296, and are stored from
  // top to bottom. The last ends at 380, about level with the poster's lower edge at 377.
  for (int i = 0; i < 3; ++i)
    premiere.reviewTexts.push_back(Label(window, "Review " + std::to_string(i + 1), "", Alignment::TopLeft,
                                         {516, 116 + 90.0f * i}, {496, 84}, 20, colors::kText,
                                         Alignment::Left));
  premiere.scoreText = Label(window, "Score", "", Alignment::TopLeft, {30, 396}, {464, 44}, 30,
                             colors::kAccent, Alignment::Left);
  auto& box = Label(window, "Box Office", "", Alignment::TopLeft, {30, 452}, {980, 50}, 34, colors::kGreen,
                    Alignment::Left);
  box.bold = true;
  premiere.boxOfficeText = box;
  Label(window, "Note", "Credited to your cash: spend it in the studio or the card shop.", Alignment::TopLeft,
        {30, 506}, {980, 32}, 20, colors::kGrey, Alignment::Left);
  game::Premiere* screen = &premiere;
  Button(
      window, "Continue", "Continue", Alignment::BottomRight, {-24, -20}, {200, 60},
      [screen] { screen->Close(); }, colors::kBlue, 26);
  shade.SetActive(false);
}

// What the critics will see, sampled beside the recorder.
void WatchTheTakes(Studio& studio, game::CinemaController& cinema, engine::Camera& lens) {
  // Without a recorder there is neither a sampler nor a premiere.
  if (!cinema._cameraRecorder) return;
  auto& sampler = cinema._cameraRecorder->object().AddComponent<game::TakeSampler>();
  sampler.recorder = cinema._cameraRecorder;
  sampler.lens = lens;
  // The director and the lights are searched for in the scene, so BuildShots and LightTheStage
  // must have run. Either may be absent, and its field then stays unset.
  if (auto* director = studio.scene->FindObjectOfType<game::ShotDirector>(true)) sampler.director = *director;
  if (auto* lights = studio.scene->FindObjectOfType<game::StageLights>(true)) sampler.lights = *lights;
  // Relies on the sound stage being the last building constructed; a building added after it would
  // be taken for the stage here and in BuildMovie.
  if (!studio.buildings.empty()) sampler.soundStage = *studio.buildings.back();
  // Copied in the same order as the action buttons, so an index means the same action in both.
  sampler.actionNames.assign(std::begin(kActions), std::end(kActions));
  // The premiere's screen stands over the list and the player.
  BuildPremiere(cinema.object(), cinema, sampler);
}

}  // namespace

void BuildMovie(Studio& studio) {
  // All of the shoot's screens hang under the canvas, so BuildHud has to run first; without it
  // nothing is built and studio.cinema stays null.
  if (!studio.canvas) {
    engine::Log::Error("The movie shoot needs the studio's HUD.");
    return;
  }
  DressTheSet(studio);
  SceneObject& root = Group(*studio.canvas, "Cinema");
  auto& cinema = root.AddComponent<game::CinemaController>();
  if (studio.performanceSpot) cinema.castSpot = *studio.performanceSpot;
  if (!studio.buildings.empty()) cinema.soundStage = studio.buildings.back();
  auto& open = Button(
      root, "Open Recorder", game::CinemaController::kOpenRecordText, Alignment::Bottom, {0, -40}, {470, 76},
      [&cinema] { cinema.ShowRecorderPanel(true); }, colors::kRed, 28);
  cinema.openRecordLabel = ButtonLabel(open);
  open.object().SetActive(false);
  cinema.openRecordButton = open.object();
  studio.openRecordButton = &open.object();
  BuildAnimationPanel(root, cinema);
  // The lens made here is passed to the next three steps, and they also read what this call stored
  // in cinema.
  engine::Camera& lens = BuildRecorder(studio, root, cinema);
  BuildShots(studio, root, cinema, lens);
  LightTheStage(studio, lens);
  WatchTheTakes(studio, cinema, lens);
  BuildVideoList(root, cinema);
  BuildVideoPlayer(root, cinema);
  // Taken over only if the panel already exists at this point; it is not looked up again later in
  // this method.
  if (studio.actorCustomizationPanel) cinema.customizationPanel = *studio.actorCustomizationPanel;
  // Added here, not in BuildRecorder, and placed in the gap left there: Stop ends at 318, this
  // button spans 332 to 452, and My movies starts at 470 on the 800 wide panel. With the screen
  // hidden or unset the handler asks to show it, otherwise to hide it.
  Button(
      *cinema.recordPanel, "Actor", "Actor", Alignment::Left, {332, 0}, {120, 64},
      [&cinema] {
        // Opens and closes the actor screen.
        cinema.ShowCustomizationPanel(!cinema.customizationPanel || !cinema.customizationPanel->activeSelf());
      },
      colors::kBlue, 24);

  // The shoot opens when the production team is hired (WireCrew).
  root.SetActive(false);
  studio.cinema = &cinema;
  // This button hangs on the canvas, not on the Cinema group, so it can be shown while that group
  // is switched off. Without a HUD it is left out and the shoot still works.
  if (studio.hud) {
    // The saved movies, from the lot too, above the objective line.
    auto& movies = Button(
        *studio.canvas, "My Movies", "My movies", Alignment::TopLeft, {24, 12}, {180, 52},
        [&cinema] { cinema.ShowMoviesFromHud(); }, colors::kGreen, 24);
    movies.object().SetActive(false);
    studio.hud->moviesButton = movies.object();
    // The HUD asks this at the time it needs the answer, so the decision stays with the cinema
    // controller.
    studio.hud->canShowMovies = [&cinema] { return cinema.CanShowMoviesFromHud(); };
    studio.hud->CinemaUIController = cinema;
    // The manager and the player panel both sit on full-screen shades, so the objects registered
    // here are the whole overlays, not just the windows inside them.
    if (cinema.videoListManager) studio.hud->progressCovers.emplace_back(cinema.videoListManager->object());
    if (cinema.videoPlayerPanel) studio.hud->progressCovers.push_back(cinema.videoPlayerPanel);
  }
}

}  // namespace scenes::studio

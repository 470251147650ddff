/*
 * Presents a row of characters one at a time through a virtual camera, either candidates for hire
 * or, when carousel is Cast, the cast actor to dress. For hiring, Initialization sets the kind,
 * selects the first candidate and flies the camera there; the hire panel opens on arrival, and its
 * buttons reach the presented character's IStaff. characters and characterCustomizations are read
 * with the same currentCharacterIndex, so a removal has to cut both. Each new flight first kills
 * the tweens still running on the camera, since two would pull it to different places.
 */
#include "game/studio/staff/CharacterSelectionManager.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/studio/construction/AnimationController.h"
#include "game/studio/construction/AnimationState.h"
#include "game/studio/construction/Building.h"
#include "game/studio/construction/BuildingManager.h"
#include "game/studio/staff/CinemaActors.h"
#include "game/studio/staff/IStaff.h"
#include "game/studio/staff/IStaffHirePanel.h"
#include "game/studio/staff/Staff.h"

namespace game {

void CharacterSelectionManager::OnCreate() {
  // Only the candidates' carousel becomes the shared instance; the cast carousel does not claim
  // it, so the two can exist side by side.
  if (carousel == Carousel::Candidates) ClaimInstance(this, engine::Duplicate::RemoveObject);
}

void CharacterSelectionManager::OnEnable() {
  // The actor screen opens on the cast actor.
  if (carousel != Carousel::Cast) return;
  if (customizationUI) customizationUI->SetActive(true);
  InitializeCharacterCustomiztion();
  SelectCharacter(currentCharacterIndex);
  cameraWanted.Raise(GetCustomizationCamera());
}

void CharacterSelectionManager::OnDestroy() {
  ReleaseInstance(this);
}

// Null when no staff manager is set or it does not implement the panel interface, so callers test
// the result.
IStaffHirePanel* CharacterSelectionManager::StaffPanel() const {
  return dynamic_cast<IStaffHirePanel*>(staffManager.get());
}

engine::SceneObject* CharacterSelectionManager::presentedCharacter() const {
  if (currentCharacterIndex < 0 || currentCharacterIndex >= static_cast<int>(characters.size()))
    return nullptr;
  return characters[currentCharacterIndex].get();
}

void CharacterSelectionManager::ClearList() {
  characters.clear();
  characterCustomizations.clear();
}

void CharacterSelectionManager::AddCharacter(engine::SceneObject& character) {
  characters.emplace_back(character);
  // Added even when the character has no such component: the empty entry keeps both lists in step,
  // and NameOf and Equip test for it.
  characterCustomizations.emplace_back(character.GetComponent<CharacterCustomization>());
}

void CharacterSelectionManager::Initialization(StaffType type) {
  // Set first, because DropOtherKinds compares each candidate with it.
  staffType = type;
  if (!IsLaborHire()) {
    DropOtherKinds();
    // The laborers' panel would hire this row's staff without the staff panel's follow-up.
    if (customizationUI) customizationUI->SetActive(false);
  }
  IStaffHirePanel* panel = StaffPanel();
  engine::SceneObject* detail = panel ? panel->HirePanel() : nullptr;
  // Laborers get their own panel whether or not the scene has staff hiring.
  const bool opensPanel = panel ? !(detail && detail->activeSelf()) : IsLaborHire();
  // With the staff panel already open the first candidate is simply selected, which refreshes the
  // panel at once. Otherwise the panel waits for the camera: ShowPanel runs as the arrival
  // callback.
  if (!opensPanel)
    SelectCharacter(0);
  else
    SelectCharacter(0, [this] { ShowPanel(); });
}

// Goes from the back, so that an erase shifts only entries already checked; with 3 entries it
// visits 2, 1, 0. An entry stays only if its object is alive and carries a Staff of the current
// type.
void CharacterSelectionManager::DropOtherKinds() {
  // Laborers left unhired would otherwise be presented, and hired, as this row's staff.
  for (size_t i = characters.size(); i-- > 0;) {
    const Staff* staff = characters[i] ? characters[i]->GetComponent<Staff>() : nullptr;
    if (staff && staff->staffType == staffType) continue;
    characters.erase(characters.begin() + static_cast<std::ptrdiff_t>(i));
    if (i < characterCustomizations.size())
      characterCustomizations.erase(characterCustomizations.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

// Asking can draw the name: a character without one gets it here through GenerateAndGetName. An
// index outside the list or an empty entry gives an empty text.
std::string CharacterSelectionManager::NameOf(int index) const {
  if (index < 0 || index >= static_cast<int>(characterCustomizations.size())) return "";
  CharacterCustomization* c = characterCustomizations[index].get();
  return c ? c->GenerateAndGetName() : "";
}

void CharacterSelectionManager::SelectCharacter(int index) {
  if (carousel == Carousel::Cast) {
    SelectCast(index);
    return;
  }
  if (index < 0 || index >= static_cast<int>(characters.size()) || !characters[index]) return;
  currentCharacterIndex = index;
  engine::SceneObject& character = *characters[index];
  if (!IsLaborHire()) {
    if (IStaffHirePanel* panel = StaffPanel()) {
      panel->SetStaffType(staffType);
      panel->DisplayRandomStaffInfo(staffType);
      panel->SetStaffName(NameOf(index));
      // The reveal runs later, when the candidate may be gone, so the callback holds a Ref and
      // tests it instead of keeping the plain reference.
      engine::Ref<engine::SceneObject> shown = character;
      Invoke(kStaffRevealSeconds, [shown] {
        if (shown) shown->SetActive(true);
      });
    }
  } else {
    character.SetActive(true);
    if (nameText) nameText->text = NameOf(index);
  }
  // Without an arrival callback the camera flies from where it stands, so browsing moves from one
  // candidate to the next.
  if (vCharacterCam) Frame(character.transform(), nullptr);
}

// The opening selection: the character is shown at once, unlike the delayed reveal when browsing
// staff, and the panel's details are left to onArrived.
void CharacterSelectionManager::SelectCharacter(int index, std::function<void()> onArrived) {
  if (index < 0 || index >= static_cast<int>(characters.size()) || !characters[index]) return;
  engine::SceneObject& character = *characters[index];
  character.SetActive(true);
  if (IsLaborHire() && nameText) nameText->text = NameOf(index);
  if (vCharacterCam) {
    IStaffHirePanel* panel = StaffPanel();
    engine::Transform* overview = panel ? panel->OverviewTransform() : nullptr;
    // Staff are reached by way of the overview point when the panel offers one; laborers, and
    // staff without that point, get the direct flight.
    if (!IsLaborHire() && overview)
      MoveCameraInHireMode(character.transform(), *overview, std::move(onArrived));
    else
      Frame(character.transform(), std::move(onArrived));
  }
  // ShowDetailHirePanel reads this index for the name, so it has to be set by the time the flight
  // ends.
  currentCharacterIndex = index;
}

void CharacterSelectionManager::NextCharacter() {
  if (characters.empty()) return;
  int index = currentCharacterIndex + 1;
  if (index >= static_cast<int>(characters.size())) index = 0;
  SelectCharacter(index);
}

void CharacterSelectionManager::PreviousCharacter() {
  if (characters.empty()) return;
  // Wraps at the front: with 3 characters, index 0 becomes -1 and then 2.
  int index = currentCharacterIndex - 1;
  if (index < 0) index = static_cast<int>(characters.size()) - 1;
  SelectCharacter(index);
}

int CharacterSelectionManager::IndexOf(const engine::SceneObject& character) const {
  for (size_t i = 0; i < characters.size(); ++i)
    if (characters[i].get() == &character) return static_cast<int>(i);
  return -1;
}

void CharacterSelectionManager::RemoveCharacter(engine::SceneObject& character) {
  if (characters.empty()) return;
  const int index = IndexOf(character);
  if (index < 0) return;
  characters.erase(characters.begin() + index);
  if (index < static_cast<int>(characterCustomizations.size()))
    characterCustomizations.erase(characterCustomizations.begin() + index);
  // After the presented character is cut, the same index names the next one, unless it was the
  // last: with 3 characters and index 2, the size drops to 2 and the index to 1. Removing the only
  // character gives -1, which SelectCharacter ignores, and the block below then returns to the
  // game.
  if (currentCharacterIndex >= static_cast<int>(characters.size()))
    currentCharacterIndex = static_cast<int>(characters.size()) - 1;
  SelectCharacter(currentCharacterIndex);
  if (characters.empty()) {
    BackToGame();
    if (customizationUI) customizationUI->SetActive(false);
  }
}

void CharacterSelectionManager::RemoveCharacter() {
  if (engine::SceneObject* presented = presentedCharacter()) RemoveCharacter(*presented);
}

// Unlike RemoveCharacter, this presents nobody else and leaves the index and the panels as they
// are; only an emptied row gives the view back.
void CharacterSelectionManager::RemoveLastCharacter(engine::SceneObject& character) {
  const int index = IndexOf(character);
  if (index < 0) return;
  characters.erase(characters.begin() + index);
  if (index < static_cast<int>(characterCustomizations.size()))
    characterCustomizations.erase(characterCustomizations.begin() + index);
  if (characters.empty()) BackToGame();
}

IStaff* CharacterSelectionManager::PresentedStaff() const {
  engine::SceneObject* presented = presentedCharacter();
  if (!presented) return nullptr;
  // IStaff is an interface, so each component is tested by cast and the first match is taken.
  for (const auto& c : presented->components())
    if (auto* staff = dynamic_cast<IStaff*>(c.get())) return staff;
  return nullptr;
}

void CharacterSelectionManager::OnHiredButton() {
  if (IStaff* staff = PresentedStaff()) staff->OnHired();
}

void CharacterSelectionManager::OnRejectButton() {
  if (IStaff* staff = PresentedStaff()) staff->OnRejected();
}

void CharacterSelectionManager::ShowPanel() {
  if (IsLaborHire()) {
    ShowSimpleHirePanel();
  } else {
    engine::Log::Info("ShowPanel");
    ShowDetailHirePanel();
  }
}

void CharacterSelectionManager::ShowSimpleHirePanel() {
  if (customizationUI) customizationUI->SetActive(true);
}

void CharacterSelectionManager::ShowDetailHirePanel() {
  // The laborers' panel is closed first so that the two hire panels are not up together. It stays
  // closed even when there is no staff panel to open.
  if (customizationUI) customizationUI->SetActive(false);
  IStaffHirePanel* panel = StaffPanel();
  if (!panel) return;
  if (engine::SceneObject* detail = panel->HirePanel()) detail->SetActive(true);
  panel->SetStaffName(NameOf(currentCharacterIndex));
  panel->SetStaffType(staffType);
  panel->DisplayRandomStaffInfo(staffType);
}

void CharacterSelectionManager::HideHirePanel() {
  // Closes both panels, whichever kind of hire opened one.
  if (customizationUI) customizationUI->SetActive(false);
  if (IStaffHirePanel* panel = StaffPanel())
    if (engine::SceneObject* detail = panel->HirePanel()) detail->SetActive(false);
}

void CharacterSelectionManager::Equip(ClothingSlot slot, int index) {
  if (currentCharacterIndex < 0 || currentCharacterIndex >= static_cast<int>(characterCustomizations.size()))
    return;
  if (CharacterCustomization* c = characterCustomizations[currentCharacterIndex].get()) c->Equip(slot, index);
}

namespace {
struct Framing {
  glm::vec3 position;
  glm::quat rotation;
};

// Places the camera relative to the character, so the same offset works wherever the character
// stands or faces. A zero offset, used when no offset is set up, puts the camera at the
// character's origin with the character's rotation.
Framing FramingOf(const engine::Transform& character, const CameraOffset& offset) {
  return {character.TransformPoint(offset.positionOffset),
          character.rotation() * engine::QuatFromEuler(offset.rotationOffset)};
}
}  // namespace

// Moves the virtual camera to the view now on screen, so the flight starts there without a jump.
// The caller must have checked vCharacterCam; without a main camera it stays where it is.
void CharacterSelectionManager::FlyFromMainCamera() {
  if (engine::Camera* main = engine::Camera::main())
    vCharacterCam->transform().SetPositionAndRotation(main->transform().position(),
                                                      main->transform().rotation());
}

void CharacterSelectionManager::Frame(engine::Transform& character, std::function<void()> onArrived) {
  if (!vCharacterCam) return;
  // The first offset frames laborers, the second staff; a list too short for the slot falls back
  // to a zero offset.
  const size_t slot = IsLaborHire() ? 0 : 1;
  const CameraOffset offset = slot < offsetCameras.size() ? offsetCameras[slot] : CameraOffset{};
  const Framing target = FramingOf(character, offset);
  // Done before the camera is requested below, so that it already matches the current view when it
  // is asked for.
  if (onArrived) FlyFromMainCamera();
  cameraWanted.Raise(vCharacterCam.get());
  engine::Transform& cam = vCharacterCam->transform();
  engine::Tweens::Kill(cam);
  engine::Sequence flight = engine::Tweens::NewSequence(vCharacterCam->object());
  flight.Append(engine::Tweens::Move(cam, target.position, kFlightSeconds))
      .Join(engine::Tweens::Turn(cam, target.rotation, kFlightSeconds));
  if (onArrived) flight.AppendCallback(std::move(onArrived));
}

void CharacterSelectionManager::MoveCameraInHireMode(engine::Transform& character, engine::Transform& extra,
                                                     std::function<void()> onArrived) {
  if (!vCharacterCam) return;
  if (onArrived) FlyFromMainCamera();
  cameraWanted.Raise(vCharacterCam.get());
  const CameraOffset offset = offsetCameras.size() > 1 ? offsetCameras[1] : CameraOffset{};
  const Framing target = FramingOf(character, offset);
  engine::Transform& cam = vCharacterCam->transform();
  engine::Tweens::Kill(cam);
  engine::Sequence flight = engine::Tweens::NewSequence(vCharacterCam->object());
  // Two legs, each moving and turning together: to the overview point from 0 to kFlightSeconds,
  // then on to the character, ending at twice kFlightSeconds. The callback is appended, so it
  // comes after the second leg.
  flight.Insert(0, engine::Tweens::Move(cam, extra.position(), kFlightSeconds))
      .Insert(0, engine::Tweens::Turn(cam, extra.rotation(), kFlightSeconds))
      .Insert(kFlightSeconds, engine::Tweens::Move(cam, target.position, kFlightSeconds))
      .Insert(kFlightSeconds, engine::Tweens::Turn(cam, target.rotation, kFlightSeconds));
  if (onArrived) flight.AppendCallback(std::move(onArrived));
}

void CharacterSelectionManager::BackToGame() {
  playersCameraWanted.Raise();
  // Disabling the camera also turns FrameDrag and FrameAfterDrag into no-ops, as both test
  // enabled().
  if (vCharacterCam) vCharacterCam->SetEnabled(false);
}

void CharacterSelectionManager::InitializeCharacterCustomization(
    const std::vector<engine::Ref<CharacterCustomization>>& customizations) {
  // The cast list calls this; without one there is nothing to add.
  characterCustomizations.insert(characterCustomizations.end(), customizations.begin(), customizations.end());
  for (const auto& c : customizations)
    if (c) characters.emplace_back(c->object());
}

void CharacterSelectionManager::InitializeCharacterCustomiztion() {
  CinemaActors* cast = CinemaActors::Instance;
  // Without a cast (or with an actor gone with its scene) there is nobody to show.
  if (!cast || cast->characterCustomizations.empty() || !cast->characterCustomizations[0]) return;
  // Cleared only once an actor is known to exist, so a failed refill keeps the earlier row.
  ClearList();
  CharacterCustomization* actor = cast->characterCustomizations[0].get();
  characterCustomizations.emplace_back(actor);
  characters.emplace_back(actor->object());
}

void CharacterSelectionManager::SelectCast(int index) {
  if (index < 0 || index >= static_cast<int>(characters.size())) return;
  // All are hidden before the selected one is shown, which leaves no earlier actor standing beside
  // it.
  for (const auto& c : characters)
    if (c) c->SetActive(false);
  ShowButtons(index);
  engine::SceneObject* actor = characters[static_cast<size_t>(index)].get();
  if (actor) actor->SetActive(true);
  if (AnimationController::Instance && actor)
    AnimationController::Instance->SetNewAnimationState(actor->GetComponent<AnimationState>());
  currentCharacterIndex = index;
  cameraWanted.Raise(GetCustomizationCamera());
}

void CharacterSelectionManager::ShowButtons(int index) {
  for (const auto& b : totalButtons)
    if (b) b->SetActive(false);
  if (index < 0 || index >= static_cast<int>(characterCustomizations.size())) return;
  CharacterCustomization* c = characterCustomizations[static_cast<size_t>(index)].get();
  // An entry without a customization gets the male set.
  const auto& shown = c && c->isFemale ? femaleButtons : maleButtons;
  for (const auto& b : shown)
    if (b) b->SetActive(true);
}

engine::VirtualCamera* CharacterSelectionManager::GetCustomizationCamera() {
  if (!vCharacterCam) {
    auto* buildings = scene().FindObjectOfType<BuildingManager>(true);
    if (buildings && buildings->buildings.size() > 2 && buildings->buildings[2])
      vCharacterCam = buildings->buildings[2]->customizationvCamTransform;
  }
  return vCharacterCam.get();
}

namespace {

// Where a camera pitched down and facing north stands to see the room above
// the hire panel and the candidate anywhere in the view; the distance grows
// until both fit. (The carried candidate follows the finger, wherever it is.)
Framing OverBoth(glm::vec3 candidate, glm::vec3 room, float fieldOfView, float aspect) {
  constexpr float kPitch = -50.0f;
  const glm::quat rotation = engine::QuatFromEuler({kPitch, 0, 0});
  const glm::vec3 forward = rotation * glm::vec3(0, 0, -1);
  const glm::quat inverse = glm::inverse(rotation);
  // Half the vertical view angle: x is further divided by the aspect, y is not. At 60 degrees this
  // is about 0.577, so a point 10 ahead and 2.9 up lands at y = 0.5 + 0.29 / 1.155, about 0.75.
  const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  const glm::vec3 middle = (candidate + room) * 0.5f;
  // Inside x0..x1, y0..y1 of the view (y from the bottom).
  auto within = [&](glm::vec3 eye, glm::vec3 p, glm::vec4 box) {
    const glm::vec3 local = inverse * (p - eye);
    // The camera looks along -z, so -local.z is the depth. Points behind the eye or closer than
    // 0.5 are refused, which also keeps the divisions below away from zero.
    if (-local.z < 0.5f) return false;
    const float x = 0.5f + local.x / -local.z / (2 * tanHalf * aspect);
    const float y = 0.5f + local.y / -local.z / (2 * tanHalf);
    return x > box.x && x < box.y && y > box.z && y < box.w;
  };
  glm::vec3 eye{};
  // Tries distances from near to far and stops at the first that fits, so the view is as close as
  // the steps of 0.5 allow. If none fits, the eye from the last try, at 80, is used.
  for (float distance = 6.0f; distance <= 80.0f; distance += 0.5f) {
    // Aimed a little short of the middle, so that the room stands above the panel.
    const glm::vec3 aim = middle + glm::vec3(0, 0, distance * 0.22f);
    // Backs away from the aim against the view direction: at distance 10 the eye is about 7.7
    // above the middle and 6.4 + 2.2 = 8.6 along +z from it.
    eye = aim - forward * distance;
    if (within(eye, room, {0.12f, 0.88f, 0.47f, 0.8f}) && within(eye, candidate, {0.05f, 0.95f, 0.1f, 0.9f}))
      break;
  }
  return {eye, rotation};
}

}  // namespace

void CharacterSelectionManager::FrameDrag(const engine::Transform& character, glm::vec3 room) {
  // Only the candidate's close view loses the room; the lot's own view is the player's.
  if (!vCharacterCam || !vCharacterCam->enabled()) return;
  engine::Camera* main = engine::Camera::main();
  // The aspect falls back to 16:9 when there is no main camera to ask.
  const Framing target =
      OverBoth(character.position(), room, vCharacterCam->fieldOfView, main ? main->aspect() : 16.0f / 9.0f);
  engine::Transform& cam = vCharacterCam->transform();
  engine::Tweens::Kill(cam);
  engine::Sequence flight = engine::Tweens::NewSequence(vCharacterCam->object());
  flight.Append(engine::Tweens::Move(cam, target.position, kDragFrameSeconds))
      .Join(engine::Tweens::Turn(cam, target.rotation, kDragFrameSeconds));
  // Set only when the view was really moved, so that FrameAfterDrag leaves the camera alone after
  // a drag that did not reframe it.
  dragFramed_ = true;
}

void CharacterSelectionManager::FrameAfterDrag(engine::Transform& character) {
  if (!dragFramed_) return;
  // Cleared before the camera test, so a camera disabled during the drag does not leave the flag
  // set for a later one.
  dragFramed_ = false;
  if (!vCharacterCam || !vCharacterCam->enabled()) return;
  // Cut back at once, as the candidate is put back at once: a view still on
  // its way would move the candidate from under the next press.
  const size_t slot = IsLaborHire() ? 0 : 1;
  const Framing target =
      FramingOf(character, slot < offsetCameras.size() ? offsetCameras[slot] : CameraOffset{});
  // The drag flight may still be running and would pull the camera away again after the cut.
  engine::Tweens::Kill(vCharacterCam->transform());
  vCharacterCam->transform().SetPositionAndRotation(target.position, target.rotation);
}

}  // namespace game

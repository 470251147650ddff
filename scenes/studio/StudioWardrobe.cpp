/*
 * Makes the clothes that characters wear and dresses them. An item is a stored builder which, when
 * run on a Wearing, hangs meshes on the mannequin's joints and gathers them into a ClothingItem.
 * Spec keeps, per outfit, a list of named builders for each clothing slot and a trouser colour.
 * Dress colours and builds the body, adds a face, then runs every builder of the outfit and files
 * the results by slot in a CharacterCustomization. OutfitItemNames reads the same lists in the
 * same order, so the number of a button made from the names is the number of the item on the
 * character.
 */
#include "scenes/studio/StudioWardrobe.h"

#include <functional>

#include "engine/render/Mesh.h"
#include "game/studio/staff/RandomCharacterCustomization.h"
#include "scenes/kit/Props.h"

namespace scenes::studio {

namespace p = scenes::props;
using engine::Joint;
using engine::SceneObject;

namespace {

// One item: a builder that puts its parts on the joints of a built mannequin.
struct Wearing {
  // Lives only while one builder runs. The references are borrowed from Dress, and the item is
  // moved out of it afterwards.
  engine::Scene& scene;
  engine::Mannequin& body;
  int layer;
  game::ClothingItem item;

  // The body must be built by now, because the joint is dereferenced without a test. What is made
  // here goes into item.parts, which is how the customization gets to know of it.
  SceneObject& On(Joint joint, const std::string& name, glm::vec3 at) {
    SceneObject& o = p::Node(scene, name, at, &body.joint(joint)->object());
    o.SetLayer(layer);
    item.parts.emplace_back(o);
    return o;
  }
  // A part drawn on a joint; the first part of a pair or set names the item.
  SceneObject& Part(Joint joint, const std::string& name, glm::vec3 at, const engine::MeshShape& mesh,
                    uint32_t rgb, glm::vec3 scale = glm::vec3(1)) {
    SceneObject& o = On(joint, name, at);
    p::Draw(o, mesh, p::Hex(rgb));
    o.transform().SetLocalScale(scale);
    return o;
  }
  // Extra pieces that move with an earlier part.
  void Detail(SceneObject& on, const std::string& name, glm::vec3 at, const engine::MeshShape& mesh,
              uint32_t rgb) {
    // Not entered in item.parts: the piece belongs to its parent part and follows it. It also
    // takes on the parent's scale, so under a part squashed to 0.72 in height a y of 0.1 comes out
    // as 0.072. That holds for the sizes of the mesh too.
    SceneObject& o = p::Node(scene, name, at, &on);
    o.SetLayer(layer);
    p::Draw(o, mesh, p::Hex(rgb));
  }
};

using Mesh = engine::MeshShape;
using Build = std::function<void(Wearing&)>;

// The torso is 0.38 x 0.50 x 0.22 at 0.26 above the spine joint; the face looks along -z.
constexpr glm::vec3 kTorsoAt{0, 0.26f, 0};
// A little larger than the torso, by 0.015 at each side, front and back, so that the body does not
// show through. The front face is at z -0.125, and the flat pieces on the chest are placed by that
// number.
constexpr glm::vec3 kShell{0.41f, 0.51f, 0.25f};
// Head sphere: radius 0.12, centred 0.14 above the head joint.
constexpr float kHeadY = 0.14f;
// Feet: 0.10 x 0.06 x 0.22 hanging 0.41 below the knees.
constexpr glm::vec3 kFootAt{0, -0.41f, -0.04f};

// Short sleeves cover part of the upper arm. Long ones use a longer capsule there and add a second
// one on the lower arm, so that the sleeve bends at the elbow.
void Sleeves(Wearing& w, uint32_t rgb, bool longSleeves) {
  for (Joint upper : {Joint::LeftUpperArm, Joint::RightUpperArm}) {
    const float h = longSleeves ? 0.31f : 0.18f;
    w.Part(upper, "Sleeve", {0, longSleeves ? -0.14f : -0.07f, 0}, Mesh::Capsule(0.066f, h, 10), rgb);
  }
  if (!longSleeves) return;
  for (Joint lower : {Joint::LeftLowerArm, Joint::RightLowerArm})
    w.Part(lower, "Cuff", {0, -0.09f, 0}, Mesh::Capsule(0.06f, 0.2f, 10), rgb);
}

// A print of 0 means no print, so pure black cannot be asked for as its colour. Like the other
// builders, this one copies its arguments, because it is run long after the call that made it.
Build Tee(uint32_t rgb, uint32_t print = 0) {
  return [=](Wearing& w) {
    SceneObject& shell = w.Part(Joint::Spine, "Tee", kTorsoAt, Mesh::RoundedBox(kShell, 0.03f), rgb);
    // The print is 0.01 thick and reaches from -0.123 to -0.133, so it is rooted in the shell's
    // front at -0.125 and stands out by 0.008.
    if (print) w.Detail(shell, "Print", {0, 0.05f, -0.128f}, Mesh::Cube({0.18f, 0.14f, 0.01f}), print);
    Sleeves(w, rgb, false);
  };
}

Build LongSleeve(uint32_t rgb, uint32_t collar) {
  return [=](Wearing& w) {
    SceneObject& shell = w.Part(Joint::Spine, "Long Sleeve", kTorsoAt, Mesh::RoundedBox(kShell, 0.03f), rgb);
    // Half of the shell's height is 0.255 and the collar spans 0.22 to 0.28, so 0.025 of it shows
    // above the shoulders. Given the shirt's own colour it reads as a high neck, as on the black
    // turtleneck.
    w.Detail(shell, "Collar", {0, 0.25f, 0}, Mesh::Cylinder(0.09f, 0.06f, 10), collar);
    Sleeves(w, rgb, true);
  };
}

// A jacket over a shirt: the shirt shows down the front between the lapels.
Build Jacket(uint32_t rgb, uint32_t shirt, uint32_t tie = 0) {
  // The layers step forward so that no two faces share a plane: the shell's front is at -0.125,
  // the shirt's at -0.132 and the tie's at -0.139. A tie of 0 leaves it out, as on the navy
  // blazer.
  return [=](Wearing& w) {
    SceneObject& shell = w.Part(Joint::Spine, "Jacket", kTorsoAt, Mesh::RoundedBox(kShell, 0.03f), rgb);
    w.Detail(shell, "Shirt Front", {0, 0.08f, -0.127f}, Mesh::Cube({0.12f, 0.34f, 0.01f}), shirt);
    if (tie) w.Detail(shell, "Tie", {0, 0.05f, -0.134f}, Mesh::Cube({0.045f, 0.28f, 0.01f}), tie);
    Sleeves(w, rgb, true);
  };
}

// A work vest over a tee: reflective bands round the middle.
Build Vest(uint32_t rgb, uint32_t bands, uint32_t tee) {
  // Only the sleeves are drawn of the tee, since the shell would hide the rest of it. The bands
  // are boxes around the whole shell, 0.005 proud of it on each side.
  return [=](Wearing& w) {
    SceneObject& shell = w.Part(Joint::Spine, "Vest", kTorsoAt, Mesh::RoundedBox(kShell, 0.03f), rgb);
    for (float y : {-0.08f, 0.06f})
      w.Detail(shell, "Band", {0, y, 0}, Mesh::Cube({kShell.x + 0.01f, 0.04f, kShell.z + 0.01f}), bands);
    Sleeves(w, tee, false);
  };
}

Build Hoodie(uint32_t rgb, uint32_t pocket) {
  return [=](Wearing& w) {
    SceneObject& shell = w.Part(Joint::Spine, "Hoodie", kTorsoAt, Mesh::RoundedBox(kShell, 0.05f), rgb);
    w.Detail(shell, "Pocket", {0, -0.12f, -0.128f}, Mesh::Cube({0.24f, 0.1f, 0.01f}), pocket);
    // Behind the neck: the face looks along -z, so a positive z is the back.
    w.Detail(shell, "Hood", {0, 0.25f, 0.09f}, Mesh::Sphere(0.11f, 10), rgb);
    Sleeves(w, rgb, true);
  };
}

// Hair sits on the top and back of the head, leaving the face clear.
Build ShortHair(uint32_t rgb) {
  return [=](Wearing& w) {
    // Squashed to 0.72, the sphere covers heights from 0.093 to 0.277 above the joint, just over
    // the top of the head at 0.26. Its front reaches z -0.116, a little short of the head's own
    // -0.12.
    w.Part(Joint::Head, "Short Hair", {0, kHeadY + 0.045f, 0.012f}, Mesh::Sphere(0.128f, 12), rgb,
           {1.0f, 0.72f, 1.0f});
  };
}

Build LongHair(uint32_t rgb) {
  return [=](Wearing& w) {
    // The same cap as the short hair, slightly larger. The hanging piece below shrinks with it:
    // its height of 0.42 becomes about 0.30, and its lower end comes to about 0.11 below the head
    // joint.
    SceneObject& top = w.Part(Joint::Head, "Long Hair", {0, kHeadY + 0.045f, 0.012f}, Mesh::Sphere(0.13f, 12),
                              rgb, {1.0f, 0.72f, 1.0f});
    // The back hangs to the shoulders (in the cap's squashed space, so taller).
    w.Detail(top, "Back", {0, -0.2f, 0.08f}, Mesh::RoundedBox({0.24f, 0.42f, 0.08f}, 0.03f), rgb);
  };
}

Build Bun(uint32_t rgb) {
  return [=](Wearing& w) {
    SceneObject& top = w.Part(Joint::Head, "Bun", {0, kHeadY + 0.045f, 0.012f}, Mesh::Sphere(0.128f, 12), rgb,
                              {1.0f, 0.72f, 1.0f});
    // A child of the squashed cap, so the knot is flattened as well and sits 0.072 above the cap's
    // centre, not 0.1.
    w.Detail(top, "Knot", {0, 0.1f, 0.1f}, Mesh::Sphere(0.06f, 10), rgb);
  };
}

Build Cap(uint32_t rgb, uint32_t brim) {
  return [=](Wearing& w) {
    SceneObject& crown = w.Part(Joint::Head, "Cap", {0, kHeadY + 0.05f, 0.005f}, Mesh::Sphere(0.13f, 12), rgb,
                                {1.0f, 0.65f, 1.0f});
    // Reaches from z -0.09, inside the crown, to -0.21, so about 0.08 of it juts out over the
    // face.
    w.Detail(crown, "Brim", {0, -0.02f, -0.15f}, Mesh::Cube({0.2f, 0.02f, 0.12f}), brim);
  };
}

Build HardHat(uint32_t rgb) {
  return [=](Wearing& w) {
    // The scale lengthens the hat by 5 percent from front to back. The round brim inherits this
    // and becomes an oval of 0.17 by about 0.18.
    SceneObject& shell = w.Part(Joint::Head, "Hard Hat", {0, kHeadY + 0.06f, 0}, Mesh::Sphere(0.14f, 12), rgb,
                                {1.0f, 0.7f, 1.05f});
    w.Detail(shell, "Brim", {0, -0.06f, -0.01f}, Mesh::Cylinder(0.17f, 0.025f, 14), rgb);
    w.Detail(shell, "Ridge", {0, 0.08f, 0}, Mesh::Cube({0.03f, 0.05f, 0.26f}), rgb);
  };
}

Build Beret(uint32_t rgb) {
  return [=](Wearing& w) {
    // Flattened to about a third, set off to one side and rolled by 12 degrees, so that it sits
    // askew on the head.
    SceneObject& beret = w.Part(Joint::Head, "Beret", {0.03f, kHeadY + 0.1f, 0.01f}, Mesh::Sphere(0.14f, 12),
                                rgb, {1.0f, 0.35f, 1.0f});
    beret.transform().SetLocalEulerAngles({0, 0, -12});
  };
}

Build BrimmedHat(uint32_t rgb, uint32_t band, float crownHeight) {
  return [=](Wearing& w) {
    SceneObject& brim =
        w.Part(Joint::Head, "Hat", {0, kHeadY + 0.09f, 0}, Mesh::Cylinder(0.2f, 0.02f, 16), rgb);
    w.Detail(brim, "Crown", {0, crownHeight / 2, 0}, Mesh::Cylinder(0.115f, crownHeight, 14), rgb);
    // Its radius is 0.003 more than the crown's, just enough for the band to show around it.
    w.Detail(brim, "Band", {0, 0.03f, 0}, Mesh::Cylinder(0.118f, 0.035f, 14), band);
  };
}

// Hair and headgear share the head slot, so the headset brings hair of its own; without it the
// wearer would be bald.
Build Headset(uint32_t hair, uint32_t set) {
  return [=](Wearing& w) {
    SceneObject& top = w.Part(Joint::Head, "Headset", {0, kHeadY + 0.045f, 0.012f}, Mesh::Sphere(0.128f, 12),
                              hair, {1.0f, 0.72f, 1.0f});
    w.Detail(top, "Band", {0, 0.08f, 0}, Mesh::Cube({0.27f, 0.03f, 0.04f}), set);
    for (float x : {-0.13f, 0.13f})
      w.Detail(top, "Ear Cup", {x, -0.07f, 0}, Mesh::Cube({0.04f, 0.09f, 0.08f}), set);
    w.Detail(top, "Mic", {-0.09f, -0.16f, -0.1f}, Mesh::Cube({0.02f, 0.02f, 0.1f}), set);
  };
}

Build Beanie(uint32_t rgb, uint32_t cuff) {
  return [=](Wearing& w) {
    SceneObject& top = w.Part(Joint::Head, "Beanie", {0, kHeadY + 0.06f, 0.005f}, Mesh::Sphere(0.132f, 12),
                              rgb, {1.0f, 0.8f, 1.0f});
    // Slightly wider than the knitted part above it, 0.135 against 0.132, so the fold stands out.
    w.Detail(top, "Cuff", {0, -0.05f, 0}, Mesh::Cylinder(0.135f, 0.05f, 14), cuff);
  };
}

// "None" is an empty item: the slot shows nothing.
Build NoGlasses() {
  // It still makes one node, without a mesh, and so takes up number 0 in the glasses list. Without
  // it, the numbers of the real glasses would no longer match their buttons.
  return [](Wearing& w) { w.On(Joint::Head, "No Glasses", {0, kHeadY, 0}); };
}

// The name is captured as a bare pointer, so it has to be a string literal or live as long as the
// builder.
Build Lenses(const char* name, glm::vec3 lens, uint32_t frame, uint32_t glass) {
  return [=](Wearing& w) {
    SceneObject& bridge =
        w.Part(Joint::Head, name, {0, kHeadY + 0.025f, -0.118f}, Mesh::Cube({0.04f, 0.012f, 0.012f}), frame);
    // The lenses must be wide enough to meet the bridge, which ends at 0.02 on either side. The
    // narrowest, 0.06, starts at 0.047 - 0.03 = 0.017 and so overlaps it by 0.003. Only the bridge
    // has the frame's colour.
    for (float x : {-0.047f, 0.047f}) w.Detail(bridge, "Lens", {x, 0, 0.002f}, Mesh::Cube(lens), glass);
  };
}

Build Shades(uint32_t rgb) {
  return [=](Wearing& w) {
    w.Part(Joint::Head, "Shades", {0, kHeadY + 0.025f, -0.118f},
           Mesh::RoundedBox({0.19f, 0.045f, 0.02f}, 0.01f), rgb);
  };
}

// The pair is one item made of two parts, each hung from the knee joint so that it follows its own
// leg. The lift makes up for different heights: the undersides of sneakers, boots and dress shoes
// come out at -0.4475, -0.45 and -0.4455, all below the foot's own -0.44. A new shoe height needs
// a lift to match. The name must outlive the builder, as for the lenses.
Build Shoes(const char* name, glm::vec3 size, float lift, uint32_t rgb, uint32_t sole) {
  return [=](Wearing& w) {
    for (Joint knee : {Joint::LeftLowerLeg, Joint::RightLowerLeg}) {
      SceneObject& shoe =
          w.Part(knee, name, kFootAt + glm::vec3(0, lift, -0.006f), Mesh::RoundedBox(size, 0.02f), rgb);
      // Centred on the underside of the shoe, so half of its 0.02 shows below, and slightly wider
      // than the shoe so that an edge is seen all round.
      w.Detail(shoe, "Sole", {0, -size.y / 2, 0}, Mesh::Cube({size.x + 0.005f, 0.02f, size.z + 0.005f}),
               sole);
    }
  };
}

Build Sneakers(uint32_t rgb, uint32_t sole) {
  return Shoes("Sneakers", {0.115f, 0.075f, 0.245f}, 0, rgb, sole);
}
Build Boots(uint32_t rgb) {
  return Shoes("Boots", {0.125f, 0.16f, 0.245f}, 0.04f, rgb, 0x2a2420);
}
Build DressShoes(uint32_t rgb) {
  return Shoes("Dress Shoes", {0.11f, 0.065f, 0.25f}, -0.003f, rgb, 0x141414);
}

// Eyes, brows and a mouth on the front of the head sphere, big enough to
// read from the shoot's close shot. Worn by every character, under glasses.
void Face(engine::Scene& scene, engine::Mannequin& body, int layer) {
  // The face hangs on the head joint directly and is not part of any ClothingItem, so a change of
  // clothes leaves it alone. The body has to be built first.
  SceneObject& head = body.joint(Joint::Head)->object();
  SceneObject& face = p::Node(scene, "Face", {0, kHeadY, 0}, &head);
  face.SetLayer(layer);
  auto part = [&](const char* name, glm::vec3 at, const engine::MeshShape& mesh, uint32_t rgb,
                  float roll = 0) {
    SceneObject& o = p::Node(scene, name, at, &face, {0, 0, roll});
    o.SetLayer(layer);
    p::Draw(o, mesh, p::Hex(rgb));
  };
  for (float side : {-1.0f, 1.0f}) {
    // The centres are about 0.11 from the middle of the head, so eyes of radius 0.02 stand out
    // about 0.01 from its surface at 0.12.
    part("Eye", {side * 0.042f, 0.016f, -0.1f}, Mesh::Sphere(0.02f, 10), 0x1b1714);
    // Multiplying the roll by the side mirrors it: 8 degrees on one brow and -8 on the other.
    part("Brow", {side * 0.045f, 0.05f, -0.104f}, Mesh::Cube({0.05f, 0.012f, 0.014f}), 0x3a2a1e, side * -8);
  }
  part("Mouth", {0, -0.045f, -0.108f}, Mesh::RoundedBox({0.064f, 0.016f, 0.016f}, 0.006f), 0x9a3434);
}

// The slots are in the order shirt, head, glasses, shoes. An item is known elsewhere by its place
// in its list, so moving one changes what a number means. Trousers are not a slot: each outfit has
// a single colour.
struct OutfitSpec {
  std::array<std::vector<std::pair<std::string, Build>>, game::kClothingSlotCount> slots;
  uint32_t trousers;
};

// The tables are built once, on the first call, and live until the program ends, so the returned
// reference stays good. The builders hold only colours, sizes and names, no character, which lets
// one builder dress any number of bodies.
const OutfitSpec& Spec(Outfit outfit) {
  // These names also label the item buttons of the clothing panel in the studio.
  static const OutfitSpec laborer{
      {{
          {{"Orange vest", Vest(0xf28a1e, 0xe8e8d8, 0x9aa0a8)},
           {"Yellow vest", Vest(0xe8d230, 0xc0c4c8, 0x4a5a6a)},
           {"Red flannel", LongSleeve(0xb83a32, 0x7a2420)},
           {"Denim shirt", LongSleeve(0x4f6f9a, 0x3a5274)}},
          {{"Yellow hard hat", HardHat(0xf2c81e)},
           {"Orange hard hat", HardHat(0xf07a28)},
           {"White hard hat", HardHat(0xf2f2ee)},
           {"Blue cap", Cap(0x2f5fa8, 0x22467e)}},
          {{"None", NoGlasses()},
           {"Safety glasses", Lenses("Safety Glasses", {0.07f, 0.04f, 0.01f}, 0xf2c81e, 0xd8eef2)},
           {"Shades", Shades(0x1c1c1c)}},
          {{"Brown boots", Boots(0x6b4423)},
           {"Black boots", Boots(0x26262a)},
           {"Grey sneakers", Sneakers(0x8a9099, 0xe8e8e8)}},
      }},
      0x2f4f7a};
  static const OutfitSpec writer{
      {{
          {{"Brown cardigan", LongSleeve(0x8a6a4a, 0xe8e0d0)},
           {"Tweed jacket", Jacket(0x7a6a52, 0xf0ede4)},
           {"Black turtleneck", LongSleeve(0x26262b, 0x26262b)},
           {"Green tee", Tee(0x5a8a5a, 0xe8e0c0)}},
          {{"Short brown hair", ShortHair(0x5a3a22)},
           {"Long black hair", LongHair(0x1e1a18)},
           {"Red beret", Beret(0xa83232)},
           {"Grey bun", Bun(0x9a9a9a)}},
          {{"None", NoGlasses()},
           {"Round glasses", Lenses("Round Glasses", {0.06f, 0.05f, 0.01f}, 0x3a2a1a, 0xcfe6ee)},
           {"Reading glasses", Lenses("Reading Glasses", {0.065f, 0.03f, 0.01f}, 0x8a6a20, 0xcfe6ee)}},
          {{"Brown loafers", DressShoes(0x6b4423)},
           {"White sneakers", Sneakers(0xf2f2f2, 0xc8c8c8)},
           {"Ankle boots", Boots(0x4a3a2a)}},
      }},
      0x5a5448};
  static const OutfitSpec director{
      {{
          {{"Black jacket", Jacket(0x222228, 0xf4f4f4, 0xb02a2a)},
           {"Navy blazer", Jacket(0x243a66, 0xdde6f2)},
           {"White shirt", LongSleeve(0xf0f0ee, 0xf0f0ee)},
           {"Camel coat", Jacket(0xb8925a, 0x2a2a2a)}},
          {{"Flat cap", Cap(0x4a4036, 0x3a3228)},
           {"Fedora", BrimmedHat(0x3a3a40, 0xb02a2a, 0.12f)},
           {"Grey hair", ShortHair(0xb8b8b8)},
           {"Slick black hair", ShortHair(0x141414)}},
          {{"None", NoGlasses()},
           {"Dark shades", Shades(0x101010)},
           {"Square glasses", Lenses("Square Glasses", {0.065f, 0.045f, 0.01f}, 0x141414, 0xcfe6ee)}},
          {{"Black dress shoes", DressShoes(0x141414)},
           {"Brown boots", Boots(0x6b4423)},
           {"Red sneakers", Sneakers(0xc03030, 0xf2f2f2)}},
      }},
      0x2a2a30};
  // These names label the buttons of the actor screen, the same list for both genders.
  static const OutfitSpec actor{
      {{
          {{"Red tee", Tee(0xd83a3a, 0xf3c64a)},
           {"Gold jacket", Jacket(0xe0b040, 0x222222)},
           {"Purple shirt", LongSleeve(0x7a3aa8, 0xe0c0f0)},
           {"White tuxedo", Jacket(0xf4f2ec, 0xf4f2ec, 0x141414)}},
          {{"Long blonde hair", LongHair(0xe8c878)},
           {"Short black hair", ShortHair(0x1e1a18)},
           {"Top hat", BrimmedHat(0x1a1a1a, 0xd83a3a, 0.26f)},
           {"Red bun", Bun(0xb04a2a)}},
          {{"None", NoGlasses()},
           {"Star shades", Shades(0xe04a9a)},
           {"Aviators", Lenses("Aviators", {0.07f, 0.05f, 0.01f}, 0xd8b040, 0x3a3020)}},
          {{"Shiny shoes", DressShoes(0x141414)},
           {"White sneakers", Sneakers(0xf8f8f8, 0xd83a3a)},
           {"Cowboy boots", Boots(0x9a5a2a)}},
      }},
      0x3a3a5a};
  static const OutfitSpec production{
      {{
          {{"Crew tee", Tee(0x26262b, 0xf0a030)},
           {"Grey hoodie", Hoodie(0x8a9099, 0x6a7079)},
           {"Khaki vest", Vest(0xa89a6a, 0x7a6e48, 0x3a4a3a)},
           {"Navy shirt", LongSleeve(0x2a3a5a, 0x2a3a5a)}},
          {{"Headset", Headset(0x3a2a1a, 0x222222)},
           {"Black cap", Cap(0x222222, 0x111111)},
           {"Beanie", Beanie(0x2f6f5a, 0x245448)},
           {"Short red hair", ShortHair(0xa0482a)}},
          {{"None", NoGlasses()},
           {"Safety glasses", Lenses("Safety Glasses", {0.07f, 0.04f, 0.01f}, 0x222222, 0xd8eef2)},
           {"Round glasses", Lenses("Round Glasses", {0.06f, 0.05f, 0.01f}, 0x222222, 0xcfe6ee)}},
          {{"Black boots", Boots(0x26262a)},
           {"Grey sneakers", Sneakers(0x8a9099, 0xf2f2f2)},
           {"Brown boots", Boots(0x6b4423)}},
      }},
      0x2a2a2e};
  switch (outfit) {
    case Outfit::Laborer:
      return laborer;
    case Outfit::Writer:
      return writer;
    case Outfit::Director:
      return director;
    case Outfit::Actor:
      return actor;
    // Leaves the switch for the return below it, so that the function has a result on every path.
    case Outfit::Production:
      break;
  }
  return production;
}

}  // namespace

// The names of an outfit by slot, in the order in which Dress adds the items. For the writer, slot
// 1 and number 2 give "Red beret", and the item with that number on a dressed writer is the beret.
const std::array<std::vector<std::string>, game::kClothingSlotCount>& OutfitItemNames(Outfit outfit) {
  // Worked out once for all outfits and kept, so callers may hold on to the returned reference.
  static const auto names = [] {
    std::array<std::array<std::vector<std::string>, game::kClothingSlotCount>, 5> all;
    // The casts take the Outfit values to run from 0 to 4. A sixth outfit would need both fives
    // raised and a case in Spec.
    for (int o = 0; o < 5; ++o)
      for (int s = 0; s < game::kClothingSlotCount; ++s)
        for (const auto& [name, build] : Spec(static_cast<Outfit>(o)).slots[static_cast<size_t>(s)])
          all[static_cast<size_t>(o)][static_cast<size_t>(s)].push_back(name);
    return all;
  }();
  return names[static_cast<size_t>(outfit)];
}

// To be called once for a character, as each call adds another face and another set of components.
// The caller sets the object's layer and the body's skin colour beforehand, because both are read
// here and copied onward.
game::CharacterCustomization& Dress(SceneObject& character, engine::Mannequin& body, Outfit outfit,
                                    bool isFemale, bool isLabor) {
  const OutfitSpec& spec = Spec(outfit);
  body.look.trousers = p::Hex(spec.trousers);
  // Below a short sleeve the arm is bare.
  body.look.shirt = body.look.skin;
  // A body that already stands is only recoloured; otherwise it is built now with the colours just
  // set. Either way the joints exist from here on, and the face and the clothes below need them.
  if (body.isBuilt())
    body.ApplyLook();
  else
    body.Build();
  Face(character.scene(), body, character.layer());
  auto& random = character.AddComponent<game::RandomCharacterCustomization>();
  random.isLabor = isLabor;
  auto& customization = character.AddComponent<game::CharacterCustomization>();
  customization.isFemale = isFemale;
  for (int s = 0; s < game::kClothingSlotCount; ++s)
    for (const auto& [name, build] : spec.slots[static_cast<size_t>(s)]) {
      // A fresh Wearing for each item, so that the parts of one do not end up in the next. The
      // outfit's items are all made here, not just the ones to be worn.
      Wearing w{character.scene(), body, character.layer(), {}};
      build(w);
      // Appending in table order is what keeps an item's number equal to its place in
      // OutfitItemNames.
      customization.Items(static_cast<game::ClothingSlot>(s)).push_back(std::move(w.item));
    }
  return customization;
}

}  // namespace scenes::studio

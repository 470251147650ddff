/*
 * Keeps a Bullet world in step with the scene's shapes and bodies, and answers rays, reports
 * volume enters and exits, and moves characters. Shapes and bodies get proxies that remember what
 * Bullet was last built from, so a sync rebuilds only what differs. Step syncs, runs fixed steps,
 * writes dynamic poses back, syncs again and compares the overlapping pairs with the previous set.
 * Solid shapes join the nearest body at or above their object as children of one compound;
 * volumes, movers and shapes without a body are collision objects of their own. Hooks may switch
 * shapes off during delivery, so exits can be queued.
 */
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Body.h"
#include "engine/physics/BoxShape.h"
#include "engine/physics/CapsuleShape.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/SphereShape.h"

namespace engine {

namespace {

constexpr double kFixedStep = 1.0 / 60.0;
constexpr int kMaxStepsPerFrame = 4;
constexpr float kLongestRay = 100000.0f;
// Lower bound for half extents and radii, so that a zero size or zero scale still gives Bullet a
// shape with some volume.
constexpr float kSmallest = 1e-4f;
constexpr int kShapeTag = 1;
constexpr int kBodyTag = 2;

btVector3 ToBt(glm::vec3 v) { return btVector3(v.x, v.y, v.z); }
glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
btQuaternion ToBt(glm::quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

// Equal within 1e-5 units (the limit is squared) and a tiny angle. The dot product's sign is
// dropped because q and -q are the same rotation.
bool Near(const btTransform& a, const btTransform& b) {
  if ((a.getOrigin() - b.getOrigin()).length2() > 1e-10f) return false;
  btQuaternion qa = a.getRotation(), qb = b.getRotation();
  return std::abs(std::abs(qa.dot(qb)) - 1.0f) < 1e-6f;
}

bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(glm::quat q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
bool Finite(const btTransform& t) {
  return Finite(glm::vec3(t.getOrigin().x(), t.getOrigin().y(), t.getOrigin().z())) &&
         Finite(glm::quat(t.getRotation().w(), t.getRotation().x(), t.getRotation().y(), t.getRotation().z()));
}

// NaN-safe equality, so that a bad value does not look changed every frame.
bool Same(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// A setting read into Bullet: out of range is clamped, not a number is the fallback.
float Sane(float v, float lo, float hi, float fallback) { return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback; }

// One key per unordered pair, the smaller id in the high half: ids 7 and 3 in either order give (3
// << 32) | 7. Code that splits a key relies on this layout.
uint64_t PairKey(uint32_t a, uint32_t b) {
  if (a > b) std::swap(a, b);
  return (static_cast<uint64_t>(a) << 32) | b;
}

// Calls a hook on every live component of an object; the list is copied
// because a hook may add components.
template <typename Fn>
void ForLiveComponents(SceneObject& object, Fn&& fn) {
  // Liveness is tested just before each call, so a component switched off by an earlier hook of
  // the same round is passed over.
  std::vector<Component*> components;
  components.reserve(object.components().size());
  for (auto& c : object.components()) components.push_back(c.get());
  for (Component* c : components)
    if (c->isActiveAndEnabled() && !c->isDestroyed()) fn(*c);
}

}  // namespace

struct BodyProxy;

// Bullet's side of one Shape. Either `object` is in the world by itself (inWorld) or `geom` is a
// child of a body's compound (compound set). A volume or mover may have an owner without being
// part of that body's compound.
struct ShapeProxy {
  Shape* shape = nullptr;
  // The shape's object and transform, kept at hand for the per-frame scan.
  SceneObject* sceneObject = nullptr;
  const Transform* transform = nullptr;
  uint32_t id = 0;
  bool isMover = false;
  std::unique_ptr<btConvexShape> geom;
  // The shape's own collision object, used when it is not part of a body.
  btCollisionObject object;
  bool inWorld = false;
  // Nearest body on the object or an ancestor, and the body whose rigid
  // whole includes this shape (solid shapes only).
  BodyProxy* owner = nullptr;
  BodyProxy* compound = nullptr;
  // What the geometry and filters were built from; layer -1 forces a rebuild.
  uint64_t version = 0;
  // Counts the changes of its pose or geometry: what an overlap depends on.
  uint64_t poseChanges = 0;
  // fullSyncs when the shape was added. Until the next full sync raises that counter the two are
  // equal, which makes SyncShape read the fields even for a query.
  uint64_t joinedAt = 0;
  int layer = -1;
  bool trigger = false;
  glm::vec3 center{0.0f};
  glm::vec4 dims{0.0f};
  glm::vec3 scale{0.0f};
  // Pose in the world (unscaled), bounds, and the pose within its body.
  btTransform world = btTransform::getIdentity();
  btTransform childLocal = btTransform::getIdentity();
  btVector3 aabbMin{0, 0, 0}, aabbMax{0, 0, 0};

  bool hasBody() const { return owner != nullptr || isMover; }
};

// Bullet's side of one Body. `children` and the compound's child shapes must have the same order,
// because ray hits come back as child indices. `dirty` starts true, so the first sync builds the
// rigid body.
struct BodyProxy {
  Body* body = nullptr;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> rigid;
  std::vector<ShapeProxy*> children;
  bool inWorld = false;
  bool dirty = true;
  uint64_t version = 0;
  // What the rigid body was built from.
  bool kinematic = false, useGravity = true, freezeRotation = false;
  float mass = 1, drag = 0, angularDrag = 0, friction = 0, bounciness = 0;
  float warnedMass = 1;
  int layer = -1;
};

// Bullet only pairs what needs a contact response: trigger volumes are our
// own bookkeeping, and shapes that never move by physics never touch.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    // A custom callback replaces Bullet's own group and mask test, so that test is repeated here.
    // Both sides must accept the other's layer.
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
        !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
      return false;
    auto* oa = static_cast<btCollisionObject*>(a->m_clientObject);
    auto* ob = static_cast<btCollisionObject*>(b->m_clientObject);
    if (!oa->hasContactResponse() || !ob->hasContactResponse()) return false;
    return !(oa->isStaticOrKinematicObject() && ob->isStaticOrKinematicObject());
  }
};

// Declaration order matters: the world is built from the members above it, and members are
// destroyed in reverse, so the world goes before its solver, broadphase, dispatcher and
// configuration.
struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  PairFilter filter;

  std::array<uint32_t, 32> layerMasks;
  // The maps own the proxies through unique_ptr, so a proxy's address stays put when the map
  // grows. byId, shapeList, triggers and Bullet's user pointers all hold that raw address.
  std::unordered_map<const Shape*, std::unique_ptr<ShapeProxy>> shapes;
  std::unordered_map<uint32_t, ShapeProxy*> byId;
  std::vector<ShapeProxy*> shapeList;
  std::vector<ShapeProxy*> triggers;
  std::unordered_map<const Body*, std::unique_ptr<BodyProxy>> bodies;
  std::unordered_map<const SceneObject*, BodyProxy*> bodyByObject;
  std::vector<BodyProxy*> bodyList;
  // Geometry replaced while a body still refers to it; freed after rebuilds.
  std::vector<std::unique_ptr<btConvexShape>> retired;

  // Pairs inside each other now, sorted.
  std::vector<uint64_t> pairs;
  // Full syncs so far (see SyncShape).
  uint64_t fullSyncs = 0;
  // Objects whose pose is not a number, warned about once until fixed.
  std::unordered_set<const SceneObject*> badPose;
  // Ids count up and are not handed back on removal, so an old pair key does not come to mean a
  // newer shape. They start at 1, which leaves 0 free to mean that no shape is leaving.
  uint32_t nextId = 1;
  uint64_t syncedClock = 0;
  bool anyBodyDirty = false;
  double accumulator = 0;

  Impl() {
    layerMasks.fill(0xffffffffu);
    world.setGravity(btVector3(0, -9.81f, 0));
    // Bullet then refreshes the bounds of active objects only during a step. Whatever is moved by
    // hand needs its own updateSingleAabb call, or rays and overlaps would look for it at the old
    // place.
    world.setForceUpdateAllAabbs(false);
    world.getPairCache()->setOverlapFilterCallback(&filter);
  }

  ~Impl() {
    // The proxies are declared after the world and so are destroyed before it. Left in, their
    // collision objects would dangle when the world's destructor walks its list.
    for (ShapeProxy* p : shapeList)
      if (p->inWorld) world.removeCollisionObject(&p->object);
    for (BodyProxy* b : bodyList)
      if (b->inWorld) world.removeRigidBody(b->rigid.get());
  }

  bool LayersCollide(int a, int b) const {
    // One direction is enough to read, since SetLayersCollide writes both. Out-of-range layers,
    // such as the -1 of a proxy not yet synced, collide with nothing.
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (layerMasks[a] >> b) & 1u;
  }

  void PoseIsInvalid(const SceneObject& o) {
    // insert() reports true just for the first failure, so a pose that stays bad is logged once.
    // PoseIsValid removes the entry, and a later failure is logged again.
    if (badPose.insert(&o).second)
      Log::Warning("'{}' has an invalid position; physics keeps its last pose", o.name);
  }
  void PoseIsValid(const SceneObject& o) {
    if (!badPose.empty()) badPose.erase(&o);
  }

  BodyProxy* FindOwner(const Shape& shape) const {
    // Starts at the shape's own object and climbs, so the nearest body wins: a shape below two
    // nested bodies belongs to the inner one.
    for (const Transform* t = &shape.transform(); t; t = t->parent()) {
      auto it = bodyByObject.find(&t->object());
      if (it != bodyByObject.end()) return it->second;
    }
    return nullptr;
  }

  ShapeProxy* Resolve(const btCollisionObject* object, int childIndex) const {
    // The user index says which proxy type the user pointer holds, so it must be checked before
    // the cast. For a body, childIndex picks the shape; without a valid index there is no single
    // shape to name.
    if (object->getUserIndex() == kShapeTag) return static_cast<ShapeProxy*>(object->getUserPointer());
    if (object->getUserIndex() == kBodyTag) {
      auto* b = static_cast<BodyProxy*>(object->getUserPointer());
      if (childIndex >= 0 && childIndex < static_cast<int>(b->children.size())) return b->children[childIndex];
    }
    return nullptr;
  }

  // ---- Geometry ----

  // Sizes as built: what is not a number counts as nothing (the smallest shape).
  static glm::vec4 DimsOf(const Shape& s) {
    // Replacing NaN matters beyond building: NaN differs from itself, so raw sizes would look
    // changed at every comparison with p.dims and rebuild the geometry each time.
    glm::vec4 d = RawDimsOf(s);
    for (int i = 0; i < 4; ++i)
      if (!std::isfinite(d[i])) d[i] = 0;
    return d;
  }

  static glm::vec4 RawDimsOf(const Shape& s) {
    switch (s.kind()) {
      case Shape::Kind::Box: {
        auto& b = static_cast<const BoxShape&>(s);
        return glm::vec4(b.size, 0);
      }
      case Shape::Kind::Sphere: return glm::vec4(static_cast<const SphereShape&>(s).radius, 0, 0, 0);
      case Shape::Kind::Capsule: {
        auto& c = static_cast<const CapsuleShape&>(s);
        return glm::vec4(c.radius, c.height, 0, 0);
      }
    }
    return glm::vec4(0);
  }

  static std::unique_ptr<btConvexShape> Build(Shape::Kind kind, glm::vec4 dims, glm::vec3 scale) {
    glm::vec3 s = glm::abs(scale);
    switch (kind) {
      case Shape::Kind::Box: {
        // Bullet takes half extents, and mirrored (negative) sizes and scales count by magnitude:
        // size 2 under scale -3 gives 3.
        glm::vec3 half = glm::max(glm::abs(glm::vec3(dims)) * s * 0.5f, glm::vec3(kSmallest));
        auto box = std::make_unique<btBoxShape>(ToBt(half));
        // The default margin would eat thin boxes.
        box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
        return box;
      }
      case Shape::Kind::Sphere:
        return std::make_unique<btSphereShape>(std::max(std::abs(dims.x) * std::max({s.x, s.y, s.z}), kSmallest));
      case Shape::Kind::Capsule: {
        // Bullet's capsule takes the distance between cap centres, not the full height: radius 0.5
        // and height 2 give a middle part of 1. Where scaling makes the height less than twice the
        // radius, it is raised to that and the capsule becomes a ball.
        float r = std::max(std::abs(dims.x) * std::max(s.x, s.z), kSmallest);
        float h = std::max(std::abs(dims.y) * s.y, 2 * r);
        return std::make_unique<btCapsuleShape>(r, h - 2 * r);
      }
    }
    return nullptr;
  }

  // ---- Attaching shapes to the world or to a body ----

  void Detach(ShapeProxy& p) {
    // Undoes whichever way the shape was attached and may be called on a shape that is not
    // attached at all. `owner` is left as it was; Attach looks it up again.
    if (p.inWorld) {
      world.removeCollisionObject(&p.object);
      p.inWorld = false;
    }
    // The compound still points at this geometry after the child leaves the list. Marking the body
    // dirty gets it rebuilt at the next sync.
    if (p.compound) {
      auto& c = p.compound->children;
      c.erase(std::remove(c.begin(), c.end(), &p), c.end());
      MarkDirty(*p.compound);
      p.compound = nullptr;
    }
    triggers.erase(std::remove(triggers.begin(), triggers.end(), &p), triggers.end());
  }

  void Attach(ShapeProxy& p) {
    // Expects a detached shape; otherwise it would be listed twice. A solid shape under a body
    // becomes a child and takes effect when the body is rebuilt. Volumes, movers and shapes
    // without a body enter the world at once as static objects.
    p.owner = FindOwner(*p.shape);
    if (p.trigger) triggers.push_back(&p);
    if (p.owner && !p.trigger && !p.isMover) {
      p.compound = p.owner;
      p.owner->children.push_back(&p);
      MarkDirty(*p.owner);
      return;
    }
    p.object.setCollisionShape(p.geom.get());
    p.object.setWorldTransform(p.world);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (p.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    p.object.setCollisionFlags(flags);
    p.object.setUserPointer(&p);
    p.object.setUserIndex(kShapeTag);
    world.addCollisionObject(&p.object, static_cast<int>(1u << p.layer), static_cast<int>(layerMasks[p.layer]));
    p.inWorld = true;
  }

  void MarkDirty(BodyProxy& b) {
    b.dirty = true;
    anyBodyDirty = true;
  }

  // Brings one shape in step with its component and transform. Without
  // `fields` only a moved transform is looked for, except on shapes that
  // joined since the last step (set up right after being added): queries
  // between steps need poses, a shape's fields are read at every step, and
  // rays read the layer live.
  void SyncShape(ShapeProxy& p, bool fields = true) {
    Shape& s = *p.shape;
    const Transform& t = *p.transform;
    uint64_t v = t.version();
    // The cheap way out for queries: the transform has not moved and the shape has been through a
    // full sync since it joined.
    if (!fields && v == p.version && p.joinedAt != fullSyncs) return;
    int layer = p.sceneObject->layer();
    glm::vec4 dims = DimsOf(s);
    glm::vec3 center = s.center;
    if (v == p.version && layer == p.layer && s.isTrigger == p.trigger && dims == p.dims && center == p.center)
      return;
    if (!Finite(center)) center = glm::vec3(0);
    // Scale is built into the geometry, so the pose holds rotation and position alone. The centre
    // goes through the whole matrix: centre (1, 0, 0) under scale 2 lies 2 units from the object.
    glm::mat4 m = t.localToWorldMatrix();
    glm::vec3 scale = t.lossyScale();
    glm::vec3 origin = glm::vec3(m * glm::vec4(center, 1.0f));
    glm::quat rotation = t.rotation();
    if (Finite(origin) && Finite(scale) && Finite(rotation)) {
      PoseIsValid(s.object());
      p.world = btTransform(ToBt(rotation), ToBt(origin));
    } else {
      PoseIsInvalid(s.object());
      // With a bad pose p.world is left untouched and the last good scale is kept, so the geometry
      // is not rebuilt from broken numbers. A shape without geometry yet starts at scale 1.
      scale = p.geom ? p.scale : glm::vec3(1);
    }
    // Reparented under another body (or out of one): the shape changes hands.
    bool reattach = layer != p.layer || s.isTrigger != p.trigger || FindOwner(s) != p.owner;
    if (!p.geom || dims != p.dims || scale != p.scale) {
      // The body's compound refers to the old geometry until RebuildBody has run, so it is parked
      // in `retired`, which SyncAll clears after the bodies. A shape standing by itself is taken
      // out of the world before its geometry is replaced.
      if (p.compound && p.geom) retired.push_back(std::move(p.geom));
      reattach = true;
      if (p.inWorld) Detach(p);
      // The two differ only when DimsOf replaced a value that is not finite.
      if (RawDimsOf(s) != dims)
        Log::Warning("The shape of '{}' has a size that is not a number; it is built as small as can be",
                     s.object().name);
      p.geom = Build(s.kind(), dims, scale);
    }
    p.version = v;
    p.layer = layer;
    p.trigger = s.isTrigger;
    p.dims = dims;
    p.center = s.center;
    if (!Finite(p.center)) p.center = center;
    p.scale = scale;
    p.geom->getAabb(p.world, p.aabbMin, p.aabbMax);
    ++p.poseChanges;
    if (reattach) {
      Detach(p);
      Attach(p);
    } else if (p.inWorld) {
      p.object.setWorldTransform(p.world);
      world.updateSingleAabb(&p.object);
    }
    // A body that moves together with its shapes keeps childLocal the same and needs no rebuild. A
    // child moved on its own, say a lid turned on a crate, does change it, and the compound must
    // be made anew.
    if (p.compound && !p.compound->dirty && !Near(RelativeTo(*p.compound, p.world), p.childLocal))
      MarkDirty(*p.compound);
  }

  static btTransform PoseOf(const Transform& t) { return btTransform(ToBt(t.rotation()), ToBt(t.position())); }

  btTransform RelativeTo(const BodyProxy& b, const btTransform& worldPose) const {
    return PoseOf(b.body->transform()).inverse() * worldPose;
  }

  // ---- Bodies ----

  void RebuildBody(BodyProxy& b) {
    // Velocities stored on the component serve for a body that is not in the world yet. One that
    // is in the world carries over Bullet's current values, so changing a setting in mid-flight
    // does not stop it.
    Body& body = *b.body;
    btVector3 linear = ToBt(body.velocity_), angular = ToBt(body.angularVelocity_);
    if (b.inWorld) {
      // A kinematic body's velocity is what Bullet derived from its moves
      // (a carried box teleported by its hand); released, it starts at rest.
      linear = b.kinematic ? btVector3(0, 0, 0) : b.rigid->getLinearVelocity();
      angular = b.kinematic ? btVector3(0, 0, 0) : b.rigid->getAngularVelocity();
      world.removeRigidBody(b.rigid.get());
      b.inWorld = false;
    }
    btTransform pose = PoseOf(body.transform());
    if (Finite(pose)) {
      PoseIsValid(body.object());
    } else {
      PoseIsInvalid(body.object());
      // A pose that is not finite would spread through the solver, so the last one Bullet had is
      // used, or the identity for a new body.
      pose = b.rigid ? b.rigid->getWorldTransform() : btTransform::getIdentity();
    }
    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.children.size()));
    for (ShapeProxy* child : b.children) {
      // Child poses are relative to the body's own transform, whose origin Bullet takes as the
      // centre of mass. Children are added in list order, which Resolve depends on.
      child->childLocal = pose.inverse() * child->world;
      compound->addChildShape(child->childLocal, child->geom.get());
    }
    b.kinematic = body.isKinematic();
    b.mass = body.mass;
    b.useGravity = body.useGravity;
    b.freezeRotation = body.freezeRotation;
    b.drag = body.drag;
    b.angularDrag = body.angularDrag;
    b.friction = body.friction;
    b.bounciness = body.bounciness;
    b.layer = body.object().layer();
    float mass = body.mass;
    // Written as !(mass > 0) so that NaN fails too. warnedMass keeps a bad value from being logged
    // again at each rebuild, until it changes.
    if (!(mass > 0) || !std::isfinite(mass)) {
      if (!Same(mass, b.warnedMass)) Log::Warning("Body '{}' has mass {}; using 1", body.name(), mass);
      b.warnedMass = mass;
      mass = 1;
    } else {
      b.warnedMass = mass;
    }
    if (b.kinematic) mass = 0;
    btVector3 inertia(0, 0, 0);
    if (mass > 0) {
      // An empty compound has no extent to compute an inertia from. It gets that of a solid ball
      // of radius 1, 0.4 times the mass: mass 5 gives 2 on each axis.
      if (b.children.empty())
        inertia = btVector3(1, 1, 1) * (0.4f * mass);
      else
        compound->calculateLocalInertia(mass, inertia);
    }
    if (!b.rigid) {
      btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound.get(), inertia);
      b.rigid = std::make_unique<btRigidBody>(info);
    } else {
      // The rigid body is pointed at the new compound before b.compound is reassigned below, since
      // that assignment frees the old one.
      b.rigid->setCollisionShape(compound.get());
      b.rigid->setMassProps(mass, inertia);
    }
    b.compound = std::move(compound);
    btRigidBody& r = *b.rigid;
    r.setUserPointer(&b);
    r.setUserIndex(kBodyTag);
    // setMassProps marks a body of zero mass as static, so both flags are cleared and kinematic is
    // set again when wanted. Otherwise a released body could keep a flag from its earlier state.
    int flags = r.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    r.setCollisionFlags(flags);
    r.setDamping(Sane(b.drag, 0, 1, 0), Sane(b.angularDrag, 0, 1, 0.05f));
    r.setFriction(Sane(b.friction, 0, 1000, 0.5f));
    r.setRestitution(Sane(b.bounciness, 0, 1, 0));
    r.setAngularFactor(b.freezeRotation ? 0.0f : 1.0f);
    r.setWorldTransform(pose);
    r.setInterpolationWorldTransform(pose);
    // The inertia in world space depends on the rotation, so it is worked out after the pose is
    // set.
    r.updateInertiaTensor();
    if (b.useGravity)
      r.setFlags(r.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    else
      r.setFlags(r.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    world.addRigidBody(&r, static_cast<int>(1u << b.layer), static_cast<int>(layerMasks[b.layer]));
    r.setGravity(b.useGravity && !b.kinematic ? world.getGravity() : btVector3(0, 0, 0));
    if (b.kinematic) {
      // A kinematic body must not fall asleep, or Bullet would stop following its moves and it
      // would no longer push what it meets.
      r.setActivationState(DISABLE_DEACTIVATION);
      r.setLinearVelocity(btVector3(0, 0, 0));
      r.setAngularVelocity(btVector3(0, 0, 0));
    } else {
      // setActivationState does not override DISABLE_DEACTIVATION, which a body that was kinematic
      // still carries. Forcing the state lets it sleep again later, and also wakes a resting body
      // after any rebuild.
      r.forceActivationState(ACTIVE_TAG);
      r.setDeactivationTime(0);
      r.setLinearVelocity(linear);
      r.setAngularVelocity(b.freezeRotation ? btVector3(0, 0, 0) : angular);
    }
    b.inWorld = true;
    b.dirty = false;
    // Records the transform version this pose came from, so the next SyncBody does not take it for
    // a fresh move.
    b.version = body.transform().version();
  }

  void SyncBody(BodyProxy& b, bool fields = true) {
    Body& body = *b.body;
    // For a query, a clean body whose transform has not moved is done. Changed settings then wait
    // for the next full sync.
    if (!fields && !b.dirty && body.transform().version() == b.version) return;
    if (body.isKinematic() != b.kinematic || !Same(body.mass, b.mass) || body.useGravity != b.useGravity ||
        body.freezeRotation != b.freezeRotation || !Same(body.drag, b.drag) || !Same(body.angularDrag, b.angularDrag) ||
        !Same(body.friction, b.friction) || !Same(body.bounciness, b.bounciness) || body.object().layer() != b.layer)
      b.dirty = true;
    if (b.dirty) {
      RebuildBody(b);
      return;
    }
    uint64_t v = body.transform().version();
    if (v == b.version) return;
    // Moved by its transform (a tween, an agent, a script): the body follows.
    btTransform pose = PoseOf(body.transform());
    b.version = v;
    if (!Finite(pose)) {
      PoseIsInvalid(body.object());
      return;
    }
    PoseIsValid(body.object());
    b.rigid->setWorldTransform(pose);
    // A kinematic body keeps its previous pose so that Bullet derives the
    // velocity it pushes with; a dynamic one is teleported.
    if (!b.kinematic) {
      b.rigid->setInterpolationWorldTransform(pose);
      b.rigid->activate(true);
    }
    world.updateSingleAabb(b.rigid.get());
    b.version = v;
  }

  void SyncAll(bool fields = true) {
    // Shapes go first: they may change hands or geometry and mark bodies dirty, and RebuildBody
    // reads their fresh poses. Once the bodies are rebuilt nothing refers to the retired geometry
    // any more.
    for (ShapeProxy* p : shapeList) SyncShape(*p, fields);
    if (fields) ++fullSyncs;
    for (BodyProxy* b : bodyList) SyncBody(*b, fields);
    anyBodyDirty = false;
    retired.clear();
    // The newest transform version seen. While it stays the same and no body is dirty,
    // SyncForQuery has nothing to do, so many rays in one frame cost one sync.
    syncedClock = Transform::latestVersion();
  }

  void SyncForQuery() {
    if (anyBodyDirty || syncedClock != Transform::latestVersion()) SyncAll(false);
  }

  void WriteBack() {
    for (BodyProxy* b : bodyList) {
      // Sleeping bodies have not moved, and writing them anyway would raise their transform
      // versions and make later syncs work for nothing. Kinematic ones follow the transform, not
      // the other way round.
      if (b->kinematic || !b->rigid->isActive()) continue;
      const btTransform& pose = b->rigid->getWorldTransform();
      Transform& t = b->body->transform();
      t.SetPositionAndRotation(ToGlm(pose.getOrigin()), ToGlm(pose.getRotation()));
      // Taken after the write, so that SyncBody does not mistake the simulation's own result for a
      // teleport and wake the body.
      b->version = t.version();
    }
  }

  // ---- Trigger volumes ----

  static bool Overlap(const ShapeProxy& a, const ShapeProxy& b) {
    // A Bullet sphere's margin is its radius, so two spheres need no solver: radii 0.5 and 0.3
    // with centres 0.7 apart overlap, as 0.49 is less than 0.64.
    if (a.shape->kind() == Shape::Kind::Sphere && b.shape->kind() == Shape::Kind::Sphere) {
      float r = a.geom->getMargin() + b.geom->getMargin();
      return (a.world.getOrigin() - b.world.getOrigin()).length2() < r * r;
    }
    // The solver measures between the shapes' cores, without margins. The shapes overlap when that
    // distance is less than both margins together, or when the cores themselves penetrate. The
    // starting direction must not be zero, hence the substitute for coinciding centres.
    btGjkEpaSolver2::sResults result;
    btVector3 guess = a.world.getOrigin() - b.world.getOrigin();
    if (guess.length2() < 1e-12f) guess = btVector3(1, 0, 0);
    if (btGjkEpaSolver2::Distance(a.geom.get(), a.world, b.geom.get(), b.world, guess, result))
      return result.distance < a.geom->getMargin() + b.geom->getMargin();
    return result.status == btGjkEpaSolver2::sResults::Penetrating;
  }

  static bool BoundsOverlap(const ShapeProxy& a, const ShapeProxy& b) {
    return a.aabbMin.x() <= b.aabbMax.x() && b.aabbMin.x() <= a.aabbMax.x() && a.aabbMin.y() <= b.aabbMax.y() &&
           b.aabbMin.y() <= a.aabbMax.y() && a.aabbMin.z() <= b.aabbMax.z() && b.aabbMin.z() <= a.aabbMax.z();
  }

  void Consider(ShapeProxy& volume, ShapeProxy& other, std::vector<uint64_t>& found) {
    // Tests run from cheap to costly, with the narrow test last. At least one side needs a body or
    // must be a mover, so two plain static shapes do not trigger each other.
    if (&volume == &other) return;
    // A pair of volumes is found from both sides; keep one.
    if (other.trigger && other.id < volume.id) return;
    if (!volume.hasBody() && !other.hasBody()) return;
    // A body's own shapes never meet, nor a mover and what it carries.
    if (volume.owner && volume.owner == other.owner) return;
    if (volume.isMover && other.transform->IsChildOf(*volume.transform)) return;
    if (other.isMover && volume.transform->IsChildOf(*other.transform)) return;
    if (!LayersCollide(volume.layer, other.layer)) return;
    if (!BoundsOverlap(volume, other)) return;
    const uint64_t key = PairKey(volume.id, other.id);
    if (OverlapKept(key, volume, other)) found.push_back(key);
  }

  // The narrow test's answer for a pair, kept while neither shape moves:
  // most pairs of a frame are a volume and what stands still in it (stock
  // on a rack, customers in line).
  struct Narrow {
    // Values of poseChanges at the last narrow test, by id order and not by argument order, so
    // either call order finds the same answer.
    uint64_t changesLow = 0, changesHigh = 0;
    uint32_t pass = 0;
    bool overlap = false;
  };
  std::unordered_map<uint64_t, Narrow> narrow;
  uint32_t overlapPass = 0;

  bool OverlapKept(uint64_t key, const ShapeProxy& a, const ShapeProxy& b) {
    const ShapeProxy& low = a.id < b.id ? a : b;
    const ShapeProxy& high = a.id < b.id ? b : a;
    auto [it, fresh] = narrow.try_emplace(key);
    Narrow& n = it->second;
    n.pass = overlapPass;
    // Any change of pose or geometry raises a counter, so code that moves a proxy must raise
    // poseChanges, or this goes on returning the old answer.
    if (fresh || n.changesLow != low.poseChanges || n.changesHigh != high.poseChanges) {
      n.overlap = Overlap(a, b);
      n.changesLow = low.poseChanges;
      n.changesHigh = high.poseChanges;
    }
    return n.overlap;
  }

  void FindOverlaps(std::vector<uint64_t>& found) {
    struct Collect : btBroadphaseAabbCallback {
      std::vector<btCollisionObject*> objects;
      bool process(const btBroadphaseProxy* proxy) override {
        objects.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return true;
      }
    } collect;
    // Advanced before the clean-up, so pairs seen in the previous pass survive it: at pass 256 an
    // entry last used in 255 stays and one from 254 goes.
    ++overlapPass;
    // Pairs no longer near each other are forgotten now and then.
    if (overlapPass % 256 == 0)
      std::erase_if(narrow, [this](const auto& e) { return e.second.pass + 1 < overlapPass; });
    for (ShapeProxy* volume : triggers) {
      if (!volume->inWorld) continue;
      collect.objects.clear();
      // The broadphase is asked directly because PairFilter keeps volumes out of Bullet's pair
      // cache. A body comes back as one object, so its children are checked one by one.
      broadphase.aabbTest(volume->aabbMin, volume->aabbMax, collect);
      for (btCollisionObject* object : collect.objects) {
        if (object->getUserIndex() == kShapeTag) {
          Consider(*volume, *static_cast<ShapeProxy*>(object->getUserPointer()), found);
        } else if (object->getUserIndex() == kBodyTag) {
          for (ShapeProxy* child : static_cast<BodyProxy*>(object->getUserPointer())->children)
            Consider(*volume, *child, found);
        }
      }
    }
    // A volume can meet the same key more than once. The set differences and the binary search on
    // `pairs` also need the keys sorted and unique.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
  }

  // A pair's two sides. Each side is heard by its shape's object and, when
  // the shape's body sits on an ancestor (a customer's capsule on a child),
  // by the body's object too. The body objects are fixed when the enter is
  // delivered, so the exit reaches the same objects even if the shape has
  // changed hands since.
  struct Announced {
    Ref<SceneObject> bodyA, bodyB;
  };
  std::unordered_map<uint64_t, Announced> announced;

  struct Side {
    SceneObject* own = nullptr;
    SceneObject* body = nullptr;
    Shape* shape = nullptr;
  };
  struct PairSides {
    Side a, b;
  };

  static SceneObject* BodyObjectOf(const ShapeProxy& p) {
    // Null when the body sits on the shape's own object, which would otherwise hear the same event
    // twice.
    SceneObject* o = p.owner ? &p.owner->body->object() : nullptr;
    return o == &p.shape->object() ? nullptr : o;
  }

  // Pairs a hook ends while a pair is being delivered (it switched a shape
  // off) have their exits queued until that delivery is over, so that every
  // component hears a pair's enter before its exit.
  std::vector<PairSides> queuedExits;
  int delivering = 0;

  static void Tell(const Side& side, Shape& other, bool enter) {
    for (SceneObject* receiver : {side.own, side.body}) {
      if (!receiver) continue;
      ForLiveComponents(*receiver, [&](Component& c) {
        if (enter)
          c.OnTriggerEnter(other);
        else
          c.OnTriggerExit(other);
      });
    }
  }

  void TellPair(const PairSides& pair, bool enter) {
    // While the count is above zero FlushExits returns at once, so a hook that removes a shape
    // here leaves its exits queued until both sides have heard this event.
    ++delivering;
    Tell(pair.a, *pair.b.shape, enter);
    Tell(pair.b, *pair.a.shape, enter);
    --delivering;
    FlushExits();
  }

  void FlushExits() {
    if (delivering > 0) return;
    // Holds back nested flushes while the queue is being worked through. Hooks may append further
    // exits, so the loop uses an index and copies each entry: a reference could dangle when the
    // vector grows.
    ++delivering;
    for (size_t i = 0; i < queuedExits.size(); ++i) {
      PairSides e = queuedExits[i];
      Tell(e.a, *e.b.shape, false);
      Tell(e.b, *e.a.shape, false);
    }
    queuedExits.clear();
    --delivering;
  }

  bool IsActive(uint64_t key) const { return std::binary_search(pairs.begin(), pairs.end(), key); }

  // The sides of an announced pair for its exit; forgets the pair. The
  // shapes are looked up by id, or given when one is leaving the world.
  bool TakeAnnounced(uint64_t key, Shape* leaving, uint32_t leavingId, PairSides& out) {
    auto it = announced.find(key);
    if (it == announced.end()) return false;
    Announced record = it->second;
    // The record goes before anyone is told, so a pair's exit is taken once, whether it comes from
    // UpdateOverlaps or from a shape being removed.
    announced.erase(it);
    uint32_t ids[2] = {static_cast<uint32_t>(key >> 32), static_cast<uint32_t>(key & 0xffffffffu)};
    Side* sides[2] = {&out.a, &out.b};
    Ref<SceneObject>* bodies[2] = {&record.bodyA, &record.bodyB};
    for (int i = 0; i < 2; ++i) {
      Shape* shape = nullptr;
      if (ids[i] == leavingId) {
        shape = leaving;
      } else if (auto f = byId.find(ids[i]); f != byId.end()) {
        shape = f->second->shape;
      }
      // When one shape can no longer be found the pair is dropped without an exit, though its
      // record is already gone.
      if (!shape) return false;
      sides[i]->shape = shape;
      sides[i]->own = &shape->object();
      sides[i]->body = bodies[i]->get();
    }
    return true;
  }

  void DeliverEnter(uint64_t key) {
    auto ia = byId.find(static_cast<uint32_t>(key >> 32));
    auto ib = byId.find(static_cast<uint32_t>(key & 0xffffffffu));
    if (ia == byId.end() || ib == byId.end()) return;
    ShapeProxy& a = *ia->second;
    ShapeProxy& b = *ib->second;
    PairSides sides{{&a.shape->object(), BodyObjectOf(a), a.shape}, {&b.shape->object(), BodyObjectOf(b), b.shape}};
    // Recorded before the hooks run. If one of them switches a shape of this pair off, EndPairsOf
    // finds the record and queues the matching exit.
    announced[key] = {Ref<SceneObject>(sides.a.body), Ref<SceneObject>(sides.b.body)};
    TellPair(sides, true);
  }

  void DeliverExit(uint64_t key) {
    PairSides sides;
    if (TakeAnnounced(key, nullptr, 0, sides)) TellPair(sides, false);
  }

  void UpdateOverlaps() {
    std::vector<uint64_t> found;
    FindOverlaps(found);
    std::vector<uint64_t> enters, exits;
    // With pairs {1, 2} before and {2, 3} now, enters is {3} and exits is {1}; pair 2 is told
    // nothing.
    std::set_difference(found.begin(), found.end(), pairs.begin(), pairs.end(), std::back_inserter(enters));
    std::set_difference(pairs.begin(), pairs.end(), found.begin(), found.end(), std::back_inserter(exits));
    // Replaced before any hook runs, because a shape removed by a hook strikes its pairs from this
    // list. IsActive then skips enters that are no longer true.
    pairs = std::move(found);
    // A hook may switch shapes off meanwhile: their pairs end at once, and
    // what was not yet announced is never announced.
    for (uint64_t key : exits) DeliverExit(key);
    for (uint64_t key : enters)
      if (IsActive(key) && !announced.count(key)) DeliverEnter(key);
  }

  // A shape leaves the world: its pairs end now; the announced ones are
  // told (queued while another pair is being delivered).
  void EndPairsOf(uint32_t id, Shape& leaving) {
    auto involves = [id](uint64_t key) {
      return static_cast<uint32_t>(key >> 32) == id || static_cast<uint32_t>(key & 0xffffffffu) == id;
    };
    pairs.erase(std::remove_if(pairs.begin(), pairs.end(), involves), pairs.end());
    std::vector<uint64_t> keys;
    for (auto& [key, record] : announced)
      if (involves(key)) keys.push_back(key);
    // An unordered_map has no dependable order, so sorting gives the exits a repeatable one.
    std::sort(keys.begin(), keys.end());
    for (uint64_t key : keys) {
      PairSides sides;
      if (TakeAnnounced(key, &leaving, id, sides)) queuedExits.push_back(sides);
    }
  }

  // ---- Queries ----

  struct RayCollector : btCollisionWorld::RayResultCallback {
    const Impl& impl;
    uint32_t mask;
    bool withTriggers;
    bool collectAll;
    struct Found {
      ShapeProxy* shape;
      float fraction;
      btVector3 normal;
    };
    std::vector<Found> found;

    RayCollector(const Impl& i, uint32_t m, bool t, bool all)
        : impl(i), mask(m), withTriggers(t), collectAll(all) {}

    bool Accept(const ShapeProxy& s) const {
      // The layer is read from the object itself and not from the proxy, so a layer changed since
      // the last sync counts at once.
      int layer = s.shape->object().layer();
      return ((mask >> layer) & 1u) && (withTriggers || !s.trigger);
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (object->getUserIndex() == kShapeTag) return Accept(*static_cast<const ShapeProxy*>(object->getUserPointer()));
      // The children of a body may lie on different layers, so a body passes here as a whole and
      // addSingleResult checks the child that was hit.
      return object->getUserIndex() == kBodyTag;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
      // For a compound Bullet passes the child's index in m_triangleIndex. A single shape comes
      // without that information and needs no index.
      int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      ShapeProxy* s = impl.Resolve(r.m_collisionObject, child);
      if (!s || !Accept(*s)) return m_closestHitFraction;
      btVector3 normal = normalInWorldSpace ? r.m_hitNormalLocal
                                            : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      // Leaving the closest fraction alone keeps Bullet looking along the full length of the ray.
      // In the other mode it is shortened to each nearer hit, so farther objects drop out early.
      if (collectAll) {
        found.push_back({s, r.m_hitFraction, normal});
        return m_closestHitFraction;
      }
      if (found.empty())
        found.push_back({s, r.m_hitFraction, normal});
      else if (r.m_hitFraction < found[0].fraction)
        found[0] = {s, r.m_hitFraction, normal};
      m_collisionObject = r.m_collisionObject;
      m_closestHitFraction = r.m_hitFraction;
      return r.m_hitFraction;
    }
  };

  bool CastRay(const Ray& ray, float maxDistance, uint32_t mask, TriggerHits triggersMode, bool all,
               std::vector<RaycastHit>& out) {
    float length = glm::length(ray.direction);
    // The negated comparison catches NaN as well as a zero direction. The direction need not have
    // unit length, as it is divided by its length below.
    if (!(length > 1e-8f) || !std::isfinite(length) || !Finite(ray.origin)) {
      Log::Warning("Ray ignored: its origin or direction is not usable");
      return false;
    }
    if (!(maxDistance > 0)) return false;
    // An infinite distance would make the end point infinite, so it is capped. Fractions are
    // turned back with this capped value: 0.25 of a 10 unit ray is a hit at 2.5.
    maxDistance = std::min(maxDistance, kLongestRay);
    SyncForQuery();
    glm::vec3 dir = ray.direction / length;
    btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + dir * maxDistance);
    RayCollector collector(*this, mask, triggersMode == TriggerHits::Include, all);
    world.rayTest(from, to, collector);
    if (collector.found.empty()) return false;
    std::sort(collector.found.begin(), collector.found.end(),
              [](const RayCollector::Found& a, const RayCollector::Found& b) { return a.fraction < b.fraction; });
    for (auto& f : collector.found) {
      RaycastHit hit;
      hit.shape = f.shape->shape;
      hit.object = &f.shape->shape->object();
      hit.distance = f.fraction * maxDistance;
      hit.point = ray.origin + dir * hit.distance;
      hit.normal = glm::normalize(ToGlm(f.normal));
      out.push_back(hit);
    }
    return true;
  }

  // What stops a character mover: solid shapes on layers that collide with
  // its own, except itself and what it carries (shapes and bodies on its
  // descendants, such as a box held in the hand).
  bool Blocks(const btCollisionObject* object, const ShapeProxy& mover) const {
    // A body is judged as a whole by its own object's layer and place, not per child shape.
    // Skipping what hangs below the mover keeps a held box from blocking its bearer.
    if (object == &mover.object) return false;
    const Transform* owner = nullptr;
    int layer = -1;
    if (object->getUserIndex() == kShapeTag) {
      auto* s = static_cast<const ShapeProxy*>(object->getUserPointer());
      if (s->trigger) return false;
      owner = s->transform;
      layer = s->layer;
    } else if (object->getUserIndex() == kBodyTag) {
      auto* b = static_cast<const BodyProxy*>(object->getUserPointer());
      owner = &b->body->transform();
      layer = b->layer;
    } else {
      return false;
    }
    return LayersCollide(mover.layer, layer) && !owner->IsChildOf(*mover.transform);
  }

  // Sweeps for the character mover, ignoring surfaces it is moving away from.
  struct SweepCollector : btCollisionWorld::ClosestConvexResultCallback {
    const Impl& impl;
    const ShapeProxy& mover;
    btVector3 direction;
    // `from` and `to` must differ, since their difference is normalized. MoveCharacter drops tiny
    // moves before it sweeps, and its ground probe has a minimum length.
    SweepCollector(const Impl& i, const ShapeProxy& m, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), impl(i), mover(m), direction((to - from).normalized()) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return impl.Blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject), mover);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
      btVector3 normal = normalInWorldSpace ? r.m_hitNormalLocal
                                            : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      // Only surfaces facing the motion count. Without this a capsule touching a wall or the floor
      // would be stopped while sliding along it or moving away.
      if (normal.dot(direction) > -1e-3f) return m_closestHitFraction;
      return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
  };

  struct PenetrationCollector : btCollisionWorld::ContactResultCallback {
    const Impl& impl;
    const ShapeProxy& mover;
    const btCollisionObject* self;
    btVector3 push{0, 0, 0};
    PenetrationCollector(const Impl& i, const ShapeProxy& m) : impl(i), mover(m), self(&m.object) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return impl.Blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject), mover);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
      float depth = cp.getDistance();
      // Negative distance means penetration; touches shallower than 1e-4 are ignored so that
      // resting contact does not cause endless small pushes.
      if (depth >= -1e-4f) return 0;
      // The normal points from b towards a.
      btVector3 n = a->getCollisionObject() == self ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
      // Keeps the largest push per axis rather than the sum: two floor contacts 0.03 and 0.05 deep
      // lift the capsule by 0.05, not 0.08.
      btVector3 step = n * -depth;
      // Several contacts along one direction push once.
      for (int axis = 0; axis < 3; ++axis) {
        if (step[axis] > 0) push[axis] = std::max(push[axis], step[axis]);
        if (step[axis] < 0) push[axis] = std::min(push[axis], step[axis]);
      }
      return 0;
    }
  };

  bool Sweep(ShapeProxy& p, const btVector3& from, const btVector3& to, float& fraction, btVector3& normal) {
    btTransform a(p.world.getBasis(), from), b(p.world.getBasis(), to);
    SweepCollector collector(*this, p, from, to);
    world.convexSweepTest(p.geom.get(), a, b, collector, 0.0f);
    if (!collector.hasHit()) return false;
    // The fraction runs from 0 at `from` to 1 at `to`. Rotation stays the same throughout, as both
    // transforms use the current basis.
    fraction = collector.m_closestHitFraction;
    normal = collector.m_hitNormalWorld.normalized();
    return true;
  }

  void PlaceAt(ShapeProxy& p, const btVector3& position) {
    // Moves the proxy alone, during MoveCharacter. The object's transform and the proxy's stored
    // bounds catch up when SyncShape runs at the end.
    p.world.setOrigin(position);
    ++p.poseChanges;
    p.object.setWorldTransform(p.world);
    world.updateSingleAabb(&p.object);
  }
};

// ---- PhysicsWorld ----

PhysicsWorld::PhysicsWorld(Runtime& runtime) : impl_(std::make_unique<Impl>()), runtime_(runtime) {
  // The hook captures `this`, so the destructor has to remove it before the world goes away.
  hookId_ = runtime.AddStageHook(Stage::Physics, [this] { Step(runtime_.deltaTime); });
}

PhysicsWorld::~PhysicsWorld() { runtime_.RemoveStageHook(hookId_); }

glm::vec3 PhysicsWorld::gravity() const { return ToGlm(impl_->world.getGravity()); }

void PhysicsWorld::SetGravity(glm::vec3 g) {
  impl_->world.setGravity(ToBt(g));
  // Each rigid body holds its own copy of gravity. The rebuild hands out the new one and also
  // wakes resting bodies, so they start to fall if they should.
  for (BodyProxy* b : impl_->bodyList) impl_->MarkDirty(*b);
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    Log::Warning("Layers {} and {}: no such layer", a, b);
    return;
  }
  // Both directions are set, since each layer has its own mask: layers 2 and 5 change bit 5 of
  // mask 2 and bit 2 of mask 5.
  auto set = [&](int x, int y) {
    if (collide)
      impl_->layerMasks[x] |= 1u << y;
    else
      impl_->layerMasks[x] &= ~(1u << y);
  };
  set(a, b);
  set(b, a);
  // Filters are fixed when objects join Bullet: rejoin everything.
  for (ShapeProxy* p : impl_->shapeList) p->layer = -1;
  for (BodyProxy* body : impl_->bodyList) impl_->MarkDirty(*body);
  impl_->SyncAll();
}

void PhysicsWorld::SetLayersCollide(std::string_view a, std::string_view b, bool collide) {
  int la = Layers::NameToLayer(a), lb = Layers::NameToLayer(b);
  if (la < 0 || lb < 0) {
    Log::Warning("Layers '{}' and '{}': {} is not defined", a, b, la < 0 ? a : b);
    return;
  }
  SetLayersCollide(la, lb, collide);
}

bool PhysicsWorld::LayersCollide(int a, int b) const { return impl_->LayersCollide(a, b); }

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask, RaycastHit& hit,
                           TriggerHits triggers) {
  std::vector<RaycastHit> hits;
  if (!impl_->CastRay(ray, maxDistance, layerMask, triggers, false, hits)) return false;
  hit = hits.front();
  return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask,
                                                 TriggerHits triggers) {
  std::vector<RaycastHit> hits;
  impl_->CastRay(ray, maxDistance, layerMask, triggers, true, hits);
  return hits;
}

bool PhysicsWorld::DeliverPointerDown(const Ray& ray, float maxDistance, uint32_t layerMask) {
  RaycastHit hit;
  if (!Raycast(ray, maxDistance, layerMask, hit)) return false;
  ForLiveComponents(*hit.object, [](Component& c) { c.OnPointerDown(); });
  return true;
}

void PhysicsWorld::Step(float deltaSeconds) {
  Impl& m = *impl_;
  // Changes made by the game since the last step go in before simulating, so the bodies start from
  // where the scene has them.
  m.SyncAll();
  if (deltaSeconds > 0) m.accumulator += deltaSeconds;
  int steps = 0;
  // The small tolerance lets a sum of frame times that rounding left just short of 1/60 still make
  // a step. What remains is carried to the next frame: 0.02 s gives one step and keeps about
  // 0.0033 s.
  while (m.accumulator + 1e-6 >= kFixedStep && steps < kMaxStepsPerFrame) {
    m.world.stepSimulation(static_cast<btScalar>(kFixedStep), 0);
    m.accumulator -= kFixedStep;
    ++steps;
  }
  // A long frame drops the backlog rather than spiralling.
  if (steps == kMaxStepsPerFrame) m.accumulator = std::min(m.accumulator, kFixedStep);
  if (steps > 0) {
    // The second sync moves the shapes' poses and bounds along with their bodies; without it the
    // overlaps below would be judged on positions from before the steps.
    m.WriteBack();
    m.SyncAll();
  }
  // Runs even when no step was due or no time passed, so an object moved by its transform alone
  // still enters and leaves volumes.
  m.UpdateOverlaps();
}

void PhysicsWorld::SyncTransforms() { impl_->SyncAll(); }

int PhysicsWorld::shapeCount() const { return static_cast<int>(impl_->shapeList.size()); }
int PhysicsWorld::bodyCount() const { return static_cast<int>(impl_->bodyList.size()); }
int PhysicsWorld::overlapCount() const { return static_cast<int>(impl_->pairs.size()); }

void PhysicsWorld::AddShape(Shape& shape) {
  Impl& m = *impl_;
  // Adding a shape twice changes nothing. A new one is synced at once; if it belongs to a body,
  // that body is marked dirty and takes it in at the next sync.
  if (m.shapes.count(&shape)) return;
  auto proxy = std::make_unique<ShapeProxy>();
  ShapeProxy& p = *proxy;
  p.shape = &shape;
  p.sceneObject = &shape.object();
  p.transform = &shape.transform();
  p.joinedAt = m.fullSyncs;
  p.id = m.nextId++;
  p.isMover = dynamic_cast<CharacterMover*>(&shape) != nullptr;
  m.shapes[&shape] = std::move(proxy);
  m.byId[p.id] = &p;
  m.shapeList.push_back(&p);
  m.SyncShape(p);
}

void PhysicsWorld::RemoveShape(Shape& shape) {
  Impl& m = *impl_;
  auto it = m.shapes.find(&shape);
  if (it == m.shapes.end()) return;
  std::unique_ptr<ShapeProxy> owned = std::move(it->second);
  ShapeProxy& p = *owned;
  m.shapes.erase(it);
  // Remembered first, because Detach clears p.compound and the rebuild below still needs to know
  // the body.
  BodyProxy* body = p.compound;
  m.Detach(p);
  // The body must stop using this geometry before it is freed.
  if (body) m.RebuildBody(*body);
  m.shapeList.erase(std::remove(m.shapeList.begin(), m.shapeList.end(), &p), m.shapeList.end());
  m.badPose.erase(&shape.object());
  m.EndPairsOf(p.id, shape);
  m.byId.erase(p.id);
  owned.reset();
  // Exits last: the hooks may query the world, which no longer has this shape.
  m.FlushExits();
}

void PhysicsWorld::AddBody(Body& body) {
  Impl& m = *impl_;
  if (m.bodies.count(&body)) return;
  // One body per object: bodyByObject has a single slot for it. An ignored second body gets no
  // proxy, so later calls for it find nothing and return.
  if (m.bodyByObject.count(&body.object())) {
    Log::Warning("'{}' already has a body; the second one is ignored", body.name());
    return;
  }
  auto proxy = std::make_unique<BodyProxy>();
  BodyProxy& b = *proxy;
  b.body = &body;
  m.bodies[&body] = std::move(proxy);
  m.bodyByObject[&body.object()] = &b;
  m.bodyList.push_back(&b);
  // Brings the shapes' poses up to date before they change hands. The body must already be in
  // bodyByObject, because Attach finds owners through it.
  m.SyncAll();
  // Shapes on this object and below now belong to it.
  for (ShapeProxy* p : m.shapeList)
    if (p->shape->transform().IsChildOf(body.transform())) {
      // Attach picks the nearest body again, so shapes under another body further down go back to
      // that one.
      m.Detach(*p);
      m.Attach(*p);
    }
  m.RebuildBody(b);
}

void PhysicsWorld::RemoveBody(Body& body) {
  Impl& m = *impl_;
  auto it = m.bodies.find(&body);
  if (it == m.bodies.end()) return;
  std::unique_ptr<BodyProxy> owned = std::move(it->second);
  BodyProxy& b = *owned;
  // Out of the maps first, so that FindOwner no longer returns this body. The proxy itself lives
  // on in `owned` until its shapes are reattached.
  m.bodies.erase(it);
  m.bodyByObject.erase(&body.object());
  m.badPose.erase(&body.object());
  m.bodyList.erase(std::remove(m.bodyList.begin(), m.bodyList.end(), &b), m.bodyList.end());
  if (b.inWorld) m.world.removeRigidBody(b.rigid.get());
  b.inWorld = false;
  for (ShapeProxy* p : m.shapeList)
    if (p->owner == &b) {
      // Cleared before Detach, which would otherwise edit the children of the body being removed.
      // Attach then gives the shape to a body further up or puts it in the world as a static
      // object.
      p->compound = nullptr;
      p->owner = nullptr;
      m.Detach(*p);
      m.Attach(*p);
    }
  // Rebuilds any body further up that has just taken over shapes.
  m.SyncAll();
}

void PhysicsWorld::BodyChanged(Body& body) {
  auto it = impl_->bodies.find(&body);
  if (it != impl_->bodies.end()) impl_->MarkDirty(*it->second);
}

bool PhysicsWorld::ReadBody(const Body& body, BodyState& state) const {
  auto it = impl_->bodies.find(&body);
  // No rigid body exists until the first rebuild; then false tells the caller that `state` was not
  // filled.
  if (it == impl_->bodies.end() || !it->second->rigid) return false;
  const btRigidBody& r = *it->second->rigid;
  state.velocity = ToGlm(r.getLinearVelocity());
  state.angularVelocity = ToGlm(r.getAngularVelocity());
  state.isSleeping = !r.isKinematicObject() && r.getActivationState() == ISLAND_SLEEPING;
  return true;
}

void PhysicsWorld::WriteVelocity(Body& body, glm::vec3 velocity, glm::vec3 angularVelocity) {
  auto it = impl_->bodies.find(&body);
  if (it == impl_->bodies.end() || !it->second->rigid) return;
  btRigidBody& r = *it->second->rigid;
  r.setLinearVelocity(ToBt(velocity));
  r.setAngularVelocity(ToBt(angularVelocity));
  // A sleeping body would hold the new velocity without moving, so it is woken.
  r.activate(true);
}

void PhysicsWorld::Push(Body& body, glm::vec3 force, bool isImpulse) {
  auto it = impl_->bodies.find(&body);
  if (it == impl_->bodies.end() || !it->second->rigid) return;
  btRigidBody& r = *it->second->rigid;
  if (r.isStaticOrKinematicObject()) return;
  // An impulse changes the velocity at once by impulse / mass: 10 on a mass of 5 adds 2 units per
  // second. A force is gathered and used up by the next fixed step.
  if (isImpulse)
    r.applyCentralImpulse(ToBt(force));
  else
    r.applyCentralForce(ToBt(force));
  r.activate(true);
}

void PhysicsWorld::WakeUp(Body& body) {
  auto it = impl_->bodies.find(&body);
  if (it != impl_->bodies.end() && it->second->rigid) it->second->rigid->activate(true);
}

bool PhysicsWorld::MoveCharacter(CharacterMover& mover, glm::vec3 displacement) {
  // Moves the capsule in stages: the horizontal part, the vertical part, a short look down for
  // ground, then pushes out of anything it overlaps. Only then is the total written to the
  // transform. Returns whether something solid was touched; false also means the mover is not in
  // the world.
  Impl& m = *impl_;
  auto it = m.shapes.find(&mover);
  if (it == m.shapes.end()) {
    Log::Warning("Character '{}' is not in the physics world", mover.name());
    return false;
  }
  m.SyncForQuery();
  ShapeProxy& p = *it->second;
  const btVector3 start = p.world.getOrigin();
  btVector3 pos = start;
  const float skin = std::max(mover.skinWidth, 1e-4f);
  // Slope limits become a minimum upward part of the surface normal: 50 degrees gives about 0.64,
  // so flatter ground has a larger value and counts as floor.
  const float walkable = std::cos(glm::radians(std::clamp(mover.slopeLimit, 0.0f, 89.0f)));
  bool touched = false, grounded = false;

  auto slide = [&](btVector3 move, bool vertical) {
    // Each round ends at one surface and goes on with what is left of the move along it. The limit
    // of five ends the bouncing in tight corners.
    for (int i = 0; i < 5 && move.length2() > 1e-12f; ++i) {
      float length = move.length();
      btVector3 dir = move / length;
      float fraction = 1;
      btVector3 normal;
      if (!m.Sweep(p, pos, pos + move, fraction, normal)) {
        pos += move;
        return;
      }
      touched = true;
      // Stops the skin width short of the surface. Already closer than that, the capsule stays
      // where it is instead of backing off.
      float travel = std::max(0.0f, fraction * length - skin);
      pos += dir * travel;
      btVector3 rest = move - dir * travel;
      // Horizontal moves keep a floor's full normal, which leads them up ramps: 1 unit along x
      // against normal (-0.5, 0.87, 0) becomes about (0.75, 0.43, 0).
      bool isFloor = normal.y() >= walkable;
      if (vertical) {
        if (isFloor && dir.y() < 0) {
          grounded = true;
          return;  // stand; do not slide down walkable slopes
        }
      } else if (!isFloor) {
        // Walls deflect sideways only, so they cannot be climbed.
        normal.setY(0);
        if (normal.length2() < 1e-8f) return;
        normal.normalize();
      }
      // Removes the part heading into the surface: a rest of (0.16, 0, 0.22) against a wall with
      // normal (-1, 0, 0) goes on as (0, 0, 0.22).
      move = rest - normal * rest.dot(normal);
    }
  };
  slide(ToBt(glm::vec3(displacement.x, 0, displacement.z)), false);
  slide(btVector3(0, displacement.y, 0), true);
  if (!grounded) {
    float fraction;
    btVector3 normal;
    // The capsule rests a skin width above the floor, and a purely horizontal move never sweeps
    // down. With the default skin of 0.02 this finds walkable ground up to 0.05 below.
    float probe = 2 * skin + 0.01f;
    if (m.Sweep(p, pos, pos - btVector3(0, probe, 0), fraction, normal) && normal.y() >= walkable) grounded = true;
  }
  // Push out of anything the capsule ended up inside (a shape that moved into it).
  for (int i = 0; i < 4; ++i) {
    // Pushing out of one shape can press into another, so placing and testing repeat up to four
    // times and stop once nothing overlaps.
    m.PlaceAt(p, pos);
    Impl::PenetrationCollector collector(m, p);
    m.world.contactTest(&p.object, collector);
    if (collector.push.length2() < 1e-10f) break;
    touched = true;
    if (collector.push.y() > 0) grounded = true;
    pos += collector.push;
  }
  // The proxy's origin is the capsule's centre, not the object's position, so the difference is
  // applied to the transform and not the position itself.
  glm::vec3 delta = ToGlm(pos - start);
  Transform& t = mover.transform();
  t.SetPosition(t.position() + delta);
  // Takes in the transform's new version and fresh bounds, so rays and later moves in this frame
  // see the capsule where it ended.
  m.SyncShape(p);
  mover.isGrounded_ = grounded;
  mover.lastMove_ = delta;
  return touched;
}

}  // namespace engine

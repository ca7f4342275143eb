// The physics world of one launch (engine-internal: the game uses physics.hpp,
// physics_joint.hpp and physics_collision.hpp).
#pragma once

#include <box2d/box2d.h>

#include <functional>
#include <numbers>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/physics.hpp"
#include "engine/physics_collision.hpp"
#include "engine/physics_joint.hpp"

namespace engine::physics::detail {

constexpr float degPerRad = 180.0f / std::numbers::pi_v<float>;

struct BodyRec {
    b2Body* body = nullptr;
    std::weak_ptr<DisplayObject> obj;
    uint64_t objId = 0;
    uint32_t serial = 0;  // creation order, names the body in contact pairs
    // The object's fields as the world last left them: a difference is a move by the game.
    float lastX = 0, lastY = 0, lastRotation = 0;
};

struct JointRec {
    b2Joint* joint = nullptr;
    bool touch = false;
    float frequency = touchFrequency;
    float dampingRatio = touchDampingRatio;
    std::optional<float> maxForce;  // none: the default for the body's mass
};

// Builds the fixtures of a body (physics_shape.cpp).
void addFixtures(b2Body& body, const DisplayObject& obj, const std::vector<Fixture>& fixtures);

class World : public b2ContactListener {
public:
    World();
    ~World() override;
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Runs a change of the world now, or once the collision callbacks under way are over.
    void run(std::function<void()> fn);

    // One frame: the game's moves, the step, objects follow bodies, collision events.
    void frame();

    void start(Sleeping sleeping);
    void stop();
    bool started = false;
    bool paused = false;

    b2World& b2() { return *b2_; }
    b2Body* ground() const { return ground_; }

    BodyRec* recOf(uint64_t objId) const;
    std::shared_ptr<BodyRec> sharedRecOf(uint64_t objId) const;
    void addBody(const std::shared_ptr<BodyRec>& rec, DisplayObject& obj, BodyType type,
                 const std::vector<Fixture>& fixtures);
    void destroyBody(BodyRec& rec);
    int bodyCount() const { return static_cast<int>(bodies_.size()); }

    void addJoint(const std::shared_ptr<JointRec>& rec, b2JointDef& def);
    void destroyJoint(JointRec& rec);
    int jointCount() const { return static_cast<int>(joints_.size()); }
    void tuneTouchJoint(JointRec& rec);

    static Body handle(const std::shared_ptr<BodyRec>& rec);
    static std::weak_ptr<BodyRec> weakRec(const Body& b) { return b.rec_; }

    std::unordered_map<uint64_t, CollisionListener> objectListeners;
    std::vector<std::pair<uint64_t, CollisionListener>> worldListeners;

private:
    void BeginContact(b2Contact* c) override { contactChanged(c, +1); }
    void EndContact(b2Contact* c) override { contactChanged(c, -1); }
    void contactChanged(b2Contact* c, int delta);
    void makeWorld();
    void forgetPairs(uint32_t serial);
    void objectRemoved(DisplayObject& obj);
    void syncIn();
    void syncOut();
    void deliver();
    void flush();

    std::unique_ptr<b2World> b2_;
    b2Body* ground_ = nullptr;
    std::vector<std::shared_ptr<BodyRec>> bodies_;  // creation order
    std::unordered_map<uint64_t, std::shared_ptr<BodyRec>> byObject_;
    std::unordered_map<uint32_t, BodyRec*> bySerial_;
    std::vector<std::shared_ptr<JointRec>> joints_;
    uint32_t nextSerial_ = 1;

    // Touching fixture pairs per body pair, and the state last reported.
    struct Pair {
        int touching = 0;
        bool reported = false;
        bool dirty = false;
    };
    std::unordered_map<uint64_t, Pair> pairs_;
    std::vector<uint64_t> changed_;
    uint32_t destroying_ = 0;  // a body being destroyed reports no more contacts

    bool delivering_ = false;
    std::vector<std::function<void()>> pending_;
};

World& world();        // made on first use, with its frame step
World* findWorld();    // null when no launch or no physics yet

}  // namespace engine::physics::detail

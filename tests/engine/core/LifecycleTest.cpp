/*
 * Checks when behaviours wake, start, hear about focus and go away. A test builds a scene through
 * the fixture's load, steps frames with the clock, and compares the journal its recorders append
 * to. Wakes have already run when load returns, while starts wait for a frame, so the point at
 * which the journal is read matters as much as its content. Tests that only care about later
 * entries clear it first.
 */
#include "support/EngineFixture.h"
#include "support/Recorder.h"

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

using testsupport::Journal;
using testsupport::Recorder;

namespace {

class LifecycleTest : public testsupport::EngineFixture {
protected:
    // Shared by all recorders of a test, so it shows the order across objects and not just within
    // one.
    Journal j;
};

TEST_F(LifecycleTest, EveryWakeOfALoadRunsBeforeAnyStartInCreationAndComponentOrder) {
    load([&](engine::Scene& s) {
        auto& a = s.create("A");
        a.add<Recorder>(j, "a1");
        a.add<Recorder>(j, "a2");
        s.create("B").add<Recorder>(j, "b1");
        // C is a child of A but was created after B, so c1 comes after b1: creation order counts,
        // not the hierarchy.
        s.create("C", &a).add<Recorder>(j, "c1");
    });
    EXPECT_EQ(j, (Journal{"a1.awake", "a2.awake", "b1.awake", "c1.awake"}));
    clock->frames(1);
    EXPECT_EQ(j, (Journal{"a1.awake", "a2.awake", "b1.awake", "c1.awake", "a1.start", "a2.start", "b1.start", "c1.start"}));
    clock->frames(3);
    EXPECT_EQ(j.size(), 8u) << "start runs once";
}

TEST_F(LifecycleTest, HiddenObjectWakesWhenShownAndStartsOnTheNextFrame) {
    engine::SceneObject* hidden = nullptr;
    load([&](engine::Scene& s) {
        hidden = &s.create("Panel");
        hidden->add<Recorder>(j, "p");
        // The recorder was added while the object was still active, yet it stays silent: wakes are
        // handed out after the build function has returned.
        hidden->setActive(false);
    });
    clock->frames(2);
    EXPECT_TRUE(j.empty());
    // The wake happens inside this call, with no frame in between; only the start has to wait for
    // one.
    hidden->setActive(true);
    EXPECT_EQ(j, (Journal{"p.awake"}));
    clock->frames(1);
    EXPECT_EQ(j, (Journal{"p.awake", "p.start"}));
}

TEST_F(LifecycleTest, DisabledBehaviourWakesButStartsOnlyOnceEnabled) {
    Recorder* r = nullptr;
    load([&](engine::Scene& s) {
        r = &s.create("Ads").add<Recorder>(j, "ads");
        // Unlike hiding the object, disabling the behaviour holds back the start alone.
        r->setEnabled(false);
    });
    clock->frames(5);
    EXPECT_EQ(j, (Journal{"ads.awake"}));
    r->setEnabled(true);
    clock->frames(1);
    EXPECT_EQ(j, (Journal{"ads.awake", "ads.start"}));
}

// Copies a one-recorder template from its own start step, as the gameplay
// controller builds its level.
class Builder : public engine::Behaviour {
public:
    Builder(Journal& j, bool destroyAtOnce) : j_(j), destroyAtOnce_(destroyAtOnce) {}
    void start() override {
        // The entries before and after the copy bracket it, so "copy.awake" landing between them
        // proves the wake ran inside instantiate.
        j_.push_back("builder.start");
        auto& copy = object().scene().instantiate([&](engine::SceneObject& root) { root.add<Recorder>(j_, "copy"); },
                                                  {0, 0, 0}, {1, 0, 0, 0}, "Level");
        j_.push_back("builder.copied");
        // By now the copy has woken but not started, which is the gap the destroy test needs.
        if (destroyAtOnce_) engine::destroy(copy);
    }
    Journal& j_;
    bool destroyAtOnce_;
};

TEST_F(LifecycleTest, CopyMadeDuringPlayWakesAtOnceAndStartsOnALaterFrame) {
    load([&](engine::Scene& s) {
        s.create("Manager").add<Builder>(j, false);
        s.create("After").add<Recorder>(j, "after");
    });
    j.clear();
    clock->frames(1);
    // "After" still starts in this frame although the copy was made before it, so a copy made
    // during the starts is left for a later frame.
    EXPECT_EQ(j, (Journal{"builder.start", "copy.awake", "builder.copied", "after.start"}));
    clock->frames(1);
    EXPECT_EQ(j.back(), "copy.start");
}

TEST_F(LifecycleTest, DestroyedCopyNeverStartsAndItsReferencesEmptyAtTheEndOfTheFrame) {
    load([&](engine::Scene& s) { s.create("Manager").add<Builder>(j, true); });
    clock->frames(3);
    EXPECT_EQ(std::count(j.begin(), j.end(), "copy.start"), 0);
    EXPECT_EQ(scene().find("Level"), nullptr);
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
    engine::Ref<engine::SceneObject> ref;
    engine::Ref<Recorder> child;
    load([&](engine::Scene& s) {
        auto& o = s.create("Doomed");
        ref = o;
        // References to behaviours are tracked like those to objects, and this one sits on a child
        // that is never destroyed by name.
        child = s.create("Child", &o).add<Recorder>(j, "child");
    });
    engine::destroy(*ref);
    EXPECT_TRUE(ref.alive()) << "still there until the frame ends";
    clock->frames(1);
    EXPECT_FALSE(ref.alive());
    EXPECT_FALSE(child.alive()) << "children go with their parent";
    // Using an emptied reference throws instead of touching the object that has gone.
    EXPECT_THROW(ref->name(), engine::MissingReference);
}

TEST_F(LifecycleTest, FocusReachesListeningBehavioursOnlyWhenItChanges) {
    load([&](engine::Scene& s) { s.create("A").add<Recorder>(j, "a"); });
    clock->frames(1);
    j.clear();
    engine->setFocus(false);
    // The second loss changes nothing and is not passed on: three calls, two entries. The entries
    // are written during the calls, since no frame follows.
    engine->setFocus(false);
    engine->setFocus(true);
    EXPECT_EQ(j, (Journal{"a.blur", "a.focus"}));
}

} // namespace

namespace {

TEST_F(LifecycleTest, FocusReachesABehaviourThatWokeButHasNotStartedYet) {
    load([&](engine::Scene& s) { s.create("Menu").add<Recorder>(j, "m"); });
    // Lost before the first frame: the start has not run.
    engine->setFocus(false);
    // Having woken is enough to be told; the blur even comes before the start.
    EXPECT_EQ(j, (Journal{"m.awake", "m.blur"}));
    clock->frames(1);
    engine->setFocus(true);
    EXPECT_EQ(j, (Journal{"m.awake", "m.blur", "m.start", "m.focus"}));
}

TEST_F(LifecycleTest, ASceneThatTakesOverInTheBackgroundHearsItHasNoFocus) {
    load([&](engine::Scene& s) { s.create("Splash"); });
    engine->scenes().registerScene(1, "menu", [&](engine::Scene& s) {
        s.create("Menu").add<Recorder>(j, "m");
        auto& hidden = s.create("Hidden");
        hidden.add<Recorder>(j, "h");
        hidden.setActive(false);
    });
    // From here on this name hides the fixture's load method.
    auto load = engine->scenes().loadAsync(1);
    load->allowSceneActivation = false;
    clock->frames(2);
    engine->setFocus(false); // behind the splash, before the menu takes over
    load->allowSceneActivation = true;
    clock->frames(2);
    // The focus was lost before the menu's objects existed, so the scene is told when it takes
    // over, between its wakes and its starts. The hidden recorder never woke and so hears nothing.
    EXPECT_EQ(j, (Journal{"m.awake", "m.blur", "m.start"}));
}

} // namespace

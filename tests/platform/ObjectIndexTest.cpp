// The world's look-ups by tag, name and class read an index instead of walking the scenes. After
// every kind of change (and inside the callbacks the changes cause) each look-up must answer
// exactly what a walk of the scenes in order answers.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/object/World.h"

namespace sg {
namespace {

// Builds a small world, makes one change to it and compares the indexed look-ups with a plain walk
// of the scene trees. The walk is the reference: it fixes both which objects count and their
// order. The comparison runs before the change, right after it, after one frame and after six, and
// also from inside the enable, disable and destroy hooks while a global flag is on. A second test
// spells out the expected tag order by hand, so that it doesn't rest on the walk.
constexpr float kDt = 1.0f / 60.0f;

/// Every object of the active scene, then of the persistent one, depth first.
void walkTree(GameObject& o, std::vector<GameObject*>& out) {
    // The parent goes in before its children, which makes the list the scene order that "first
    // match" refers to.
    out.push_back(&o);
    for (const auto& c : o.children()) walkTree(*c, out);
}
std::vector<GameObject*> walkScenes(World& world) {
    std::vector<GameObject*> out;
    // Without an active scene the answer comes from the persistent scene alone.
    if (Scene* s = world.activeScene())
        for (const auto& r : s->roots()) walkTree(*r, out);
    // Persistent objects come last even when they were created first, as Music is in Shop.
    // Templates are left out altogether.
    for (const auto& r : world.persistentScene().roots()) walkTree(*r, out);
    return out;
}

// Off while a Shop is built and while it is torn down, so that hooks compare look-ups only for the
// change under test.
bool g_checkInCallbacks = false;

/// Compares every look-up with the walk.
void expectLookUpsMatchWalk(World& world, const std::string& where) {
    SCOPED_TRACE(where);
    const std::vector<GameObject*> all = walkScenes(world);
    // A name and a tag that no object has, so that the empty answers (null, an empty list, a count
    // of 0) are checked too.
    std::set<std::string> names{"Missing"}, tags{"Missing"};
    std::vector<GameObject*> templates;
    // Template names and tags are asked for as well: an index that let templates in would answer
    // for "Box" or count the Lid as a "Till".
    for (const auto& r : world.templates().roots()) walkTree(*r, templates);
    for (const std::vector<GameObject*>& list : {all, templates})
        for (GameObject* o : list) {
            names.insert(o->name());
            tags.insert(o->tag());
        }
    // Inactive objects count as live here, since the walk lists them; templates don't.
    EXPECT_EQ(world.liveObjectCount(), all.size());
    for (const std::string& tag : tags) {
        std::vector<GameObject*> want;
        // Tag look-ups leave out inactive objects, whereas the name and class look-ups below take
        // the first match whatever its active state.
        for (GameObject* o : all)
            if (o->activeInHierarchy() && o->tag() == tag) want.push_back(o);
        EXPECT_EQ(world.findAllWithTag(tag), want) << "tag " << tag;
        EXPECT_EQ(world.findWithTag(tag), want.empty() ? nullptr : want[0]) << "tag " << tag;
        EXPECT_EQ(world.countWithTag(tag), want.size()) << "tag " << tag;
    }
    for (const std::string& name : names) {
        GameObject* want = nullptr;
        for (GameObject* o : all)
            if (!want && o->name() == name) want = o;
        EXPECT_EQ(world.findByName(name), want) << "name " << name;
    }
    // "Nothing" is a class that no object here carries, so its answer has to be null.
    for (const char* cls : {"Tally", "Marker", "Nothing"}) {
        Component* want = nullptr;
        for (GameObject* o : all)
            if (!want) want = o->getComponentByClass(cls);
        EXPECT_EQ(world.findComponentByClass(cls), want) << "class " << cls;
    }
}

/// Checks the look-ups from inside the callbacks a change causes.
struct Tally : Behaviour<Tally> {
    SG_COMPONENT(Tally);
    static void describe(ClassBuilder<Tally>&) {}
    // The world is reached through the object's scene, so an object that has none at that moment
    // is skipped. The hook and the object's name go into the trace to tell nested checks apart.
    void check(const char* hook) {
        if (g_checkInCallbacks && gameObject() && gameObject()->scene())
            expectLookUpsMatchWalk(gameObject()->scene()->world(),
                                   std::string("in ") + hook + " of " + gameObject()->name());
    }
    void onEnable() override { check("onEnable"); }
    void onDisable() override { check("onDisable"); }
    void onDestroy() override { check("onDestroy"); }
};
struct Marker : Behaviour<Marker> {
    SG_COMPONENT(Marker);
    static void describe(ClassBuilder<Marker>&) {}
};
/// Runs a test's own code in update.
struct Act : Behaviour<Act> {
    SG_COMPONENT(Act);
    std::function<void()> onUpdate;
    static void describe(ClassBuilder<Act>&) {}
    void update() override {
        // Moved to a local first, so that the running code may assign onUpdate without destroying
        // the function it is part of.
        if (auto fn = std::move(onUpdate)) fn();
    }
};

/// A small shop: names used twice, tags on objects deep and shallow, active and not, in the
/// persistent scene and among the templates.
struct Shop {
    World world;
    GameObject* music = nullptr;  // persistent
    GameObject* counter = nullptr;
    GameObject* drawer = nullptr;
    GameObject* coin = nullptr;
    GameObject* shelf = nullptr;
    std::vector<GameObject*> items;
    GameObject* back = nullptr;  // inactive
    GameObject* crate = nullptr;
    GameObject* box = nullptr;  // template
    Act* act = nullptr;

    Shop() {
        // Made before a scene is loaded, which puts it in the persistent scene.
        music = &world.createObject("Music");
        music->setTag("Till");
        music->addComponent<Tally>();
        // The template shares its tags "Goods" and "Till" with live objects, so a template that
        // slipped into the index would lengthen those lists.
        box = &world.templates().createObject("Box");
        box->setTag("Goods");
        box->addComponent<Marker>();
        box->createChild("Lid").setTag("Till");
        // This builder runs inside loadScene below and keeps `this`, so a Shop must stay where it
        // was made.
        world.registerScene("Shop", [this](Scene& s) {
            counter = &s.createObject("Counter");
            counter->setTag("Till");
            counter->addComponent<Tally>();
            drawer = &counter->createChild("Drawer");
            drawer->setTag("Till");
            coin = &drawer->createChild("Coin");
            coin->setTag("Money");
            coin->addComponent<Marker>();
            // A second "Drawer", inactive and later in order. Once the first is moved out to the
            // roots, this one comes first and the name look-up has to switch to it.
            counter->createChild("Drawer").setActive(false);
            shelf = &s.createObject("Shelf");
            shelf->setTag("Shelf");
            for (int i = 0; i < 3; ++i) {
                GameObject& item = shelf->createChild("Item");
                item.setTag("Goods");
                item.addComponent<Tally>();
                items.push_back(&item);
            }
            back = &s.createObject("Back");
            back->setActive(false);
            // The crate's own flag stays on; it is inactive through Back alone, so its "Till" tag
            // must stay hidden until Back is activated.
            crate = &back->createChild("Crate");
            crate->setTag("Till");
            crate->addComponent<Marker>();
            act = &s.createObject("Act").addComponent<Act>();
        });
        // Uses "Counter" and "Till" again, so an entry left over from the unloaded Shop scene
        // would be taken for the new one.
        world.registerScene("Street", [](Scene& s) {
            GameObject& c = s.createObject("Counter");
            c.setTag("Till");
            c.addComponent<Tally>();
            s.createObject("Lamp").addComponent<Marker>();
        });
        world.loadScene("Shop");
    }
};

struct Change {
    const char* name;
    std::function<void(Shop&)> apply;
};

TEST(ObjectIndex, LookUpsAnswerAsAWalkOfTheScenesAfterEveryKindOfChange) {
    const Change changes[] = {
        {"nothing", [](Shop&) {}},
        {"create a root named as an earlier one",
         [](Shop& s) { s.world.createObject("Counter").setTag("Till"); }},
        {"create a child under an inactive parent",
         [](Shop& s) { s.back->createChild("Coin").setTag("Money"); }},
        {"instantiate as a root", [](Shop& s) { s.world.instantiate(*s.box); }},
        {"instantiate under a parent, twice",
         [](Shop& s) {
             // This copy comes before the shelf's items in scene order although it is made after
             // them, so creation order won't do.
             s.world.instantiate(*s.box, s.counter);
             s.world.instantiate(*s.box, s.shelf);
         }},
        {"instantiate under an inactive parent",
         [](Shop& s) { s.world.instantiate(*s.box, s.back); }},
        {"rename to a name an earlier object has", [](Shop& s) { s.items[2]->setName("Counter"); }},
        {"rename away", [](Shop& s) { s.counter->setName("Desk"); }},
        {"rename an inactive object", [](Shop& s) { s.crate->setName("Item"); }},
        {"retag an active object", [](Shop& s) { s.coin->setTag("Till"); }},
        {"retag to what it was", [](Shop& s) { s.coin->setTag("Money"); }},
        {"retag an inactive object, then activate it",
         [](Shop& s) {
             // The tag changes while the crate is hidden; activation must then list it under
             // "Goods" and not under "Till".
             s.crate->setTag("Goods");
             s.back->setActive(true);
         }},
        {"deactivate a parent", [](Shop& s) { s.counter->setActive(false); }},
        {"deactivate and reactivate",
         [](Shop& s) {
             s.shelf->setActive(false);
             s.shelf->setActive(true);
         }},
        {"deactivate a child of a tagged parent", [](Shop& s) { s.drawer->setActive(false); }},
        {"reparent an earlier object under a later one",
         [](Shop& s) { s.counter->setParent(s.shelf); }},
        {"reparent to a root", [](Shop& s) { s.drawer->setParent(nullptr); }},
        {"reparent under an inactive parent", [](Shop& s) { s.items[0]->setParent(s.back); }},
        {"reparent a later sibling first",
         [](Shop& s) {
             // The trip through the roots puts the first item behind its siblings: the order
             // becomes items 1, 2, 0.
             s.items[0]->setParent(nullptr);
             s.items[0]->setParent(s.shelf);
         }},
        {"reparent into the templates", [](Shop& s) { s.items[1]->setParent(s.box); }},
        {"reparent out of the templates", [](Shop& s) { s.box->child(0)->setParent(s.counter); }},
        {"keep on load", [](Shop& s) { s.world.dontDestroyOnLoad(*s.counter); }},
        {"destroy", [](Shop& s) { s.world.destroy(s.counter); }},
        {"destroy a child and its parent",
         [](Shop& s) {
             // The coin is marked twice, by itself and through its parent, but may leave the index
             // only once.
             s.world.destroy(s.coin);
             s.world.destroy(s.drawer);
         }},
        {"destroy later", [](Shop& s) { s.world.destroy(s.shelf, 0.05f); }},
        {"destroy a persistent object", [](Shop& s) { s.world.destroy(s.music); }},
        {"destroy a component", [](Shop& s) { s.world.destroy(s.coin->getComponent<Marker>()); }},
        {"add a component to an earlier object",
         [](Shop& s) { s.counter->addComponent<Marker>(); }},
        {"add a component to an inactive object", [](Shop& s) { s.back->addComponent<Tally>(); }},
        {"load another scene", [](Shop& s) { s.world.loadSceneAsync("Street"); }},
        {"load another scene, keeping one",
         [](Shop& s) {
             // The shelf takes its items along into the persistent scene, while the rest of Shop
             // goes with the load.
             s.world.dontDestroyOnLoad(*s.shelf);
             s.world.loadSceneAsync("Street");
         }},
        {"create, rename, retag and destroy inside a frame",
         [](Shop& s) {
             // Runs in the first tick, so the "at once" check still sees the shop unchanged.
             s.act->onUpdate = [&s] {
                 GameObject& o = s.world.createObject("Late");
                 o.setTag("Goods");
                 o.addComponent<Tally>();
                 // The coin lies earlier in the scene than the new object, so "Late" must now find
                 // the coin.
                 s.coin->setName("Late");
                 s.world.destroy(s.items[1]);
                 expectLookUpsMatchWalk(s.world, "inside the frame");
             };
         }},
    };
    for (const Change& c : changes) {
        // A new shop for each change, so that their effects don't add up.
        Shop shop;
        // Asked once before, so that any sorted list kept from before the change shows.
        expectLookUpsMatchWalk(shop.world, std::string(c.name) + ": before");
        g_checkInCallbacks = true;
        c.apply(shop);
        expectLookUpsMatchWalk(shop.world, std::string(c.name) + ": at once");
        shop.world.tick(kDt);
        expectLookUpsMatchWalk(shop.world, std::string(c.name) + ": after a frame");
        // The delayed destroy of 0.05 s lasts three frames of 1/60 s: the shelf is still there
        // after one frame and gone after six.
        for (int i = 0; i < 5; ++i) shop.world.tick(kDt);
        expectLookUpsMatchWalk(shop.world, std::string(c.name) + ": after six frames");
        g_checkInCallbacks = false;
    }
}

TEST(ObjectIndex, TagsFollowTheSceneOrderAsObjectsMoveAndComeAndGo) {
    Shop shop;
    World& w = shop.world;
    // The crate (under the inactive Back) and the template's Lid carry the tag too, but neither
    // may show.
    EXPECT_EQ(w.findAllWithTag("Till"),
              (std::vector<GameObject*>{shop.counter, shop.drawer, shop.music}));
    shop.counter->setParent(shop.shelf);  // after the shelf's items, still before the music
    GameObject& early = w.createObject("Early");
    early.setTag("Till");
    EXPECT_EQ(w.findAllWithTag("Till"),
              (std::vector<GameObject*>{shop.counter, shop.drawer, &early, shop.music}));
    shop.counter->setParent(nullptr);  // a root now, after the early one
    EXPECT_EQ(w.findAllWithTag("Till"),
              (std::vector<GameObject*>{&early, shop.counter, shop.drawer, shop.music}));
    // The shelf now stands before the counter among the roots, so a child of its first item leads
    // the list.
    early.setParent(shop.items[0]);
    EXPECT_EQ(w.findWithTag("Till"), &early);
    early.setParent(nullptr);
    EXPECT_EQ(w.findAllWithTag("Till"),
              (std::vector<GameObject*>{shop.counter, shop.drawer, &early, shop.music}));
    w.dontDestroyOnLoad(early);  // persistent: after the music
    EXPECT_EQ(w.findAllWithTag("Till"),
              (std::vector<GameObject*>{shop.counter, shop.drawer, shop.music, &early}));
    w.destroy(shop.counter);
    // Destroying waits for the end of a frame; the drawer leaves with the counter.
    w.tick(kDt);
    EXPECT_EQ(w.findAllWithTag("Till"), (std::vector<GameObject*>{shop.music, &early}));
    EXPECT_EQ(w.countWithTag("Till"), 2u);
}

}  // namespace
}  // namespace sg

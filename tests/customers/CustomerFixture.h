#pragma once
// A small store for the customers: a hub, four shelves and the shelf point that lists them, the
// counter with its item templates and spots, the spawner with template lists of tiny customers,
// a path along +x with a turn-back path, and the game's debug log captured line by line.
//
// A customer template: the root "mainparent" with its walk state, and the figure "customer"
// (inactive, path follower off) with a trigger capsule on a kinematic body, the behaviour, an
// animator, three payment objects, a bag, an angry sign and its own stop volume.

#include <gtest/gtest.h>

#include "support/GameplayWorld.h"
#include "support/LogCapture.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "checkout/CashCounterHandler_Cloth.h"
#include "core/GpManager_Cloth.h"
#include "customers/AI_taskManager_Cloth.h"
#include "customers/CustomerAIManager_Cloth.h"
#include "customers/CustomerHandler_Coth.h"
#include "customers/SaveCustomerMovement_Cloth.h"
#include "frontend/AudioManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/log/Log.h"
#include "platform/object/World.h"
#include "platform/path/PathFollower.h"
#include "platform/path/WaypointPath.h"
#include "platform/persist/SettingsStore.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/sys/Random.h"
#include "platform/ui/Widgets.h"
#include "store/ProductKinds.h"
#include "store/ShelfHandler_Cloth.h"
#include "store/ShlefProductPick_Cloth.h"

namespace sg::customertest {

using test::logLines;

class CustomerStore : public test::GameplayWorld {
protected:
    void SetUp() override {
        GameplayWorld::SetUp();
        test::captureLog(true);
        Random::global().seed(20261223);
    }
    void TearDown() override {
        test::captureLog(false);
        GameplayWorld::TearDown();
    }

    /// Builds and loads the store ("guideplayer" as given). With `settle` the scene runs for
    /// 0.1 s, closed and empty, so that the spawner's start-up count has passed; without it
    /// nothing has started yet.
    void build(int guideplayer = 1, bool withAudio = true, bool settle = true) {
        // A case that builds the store again starts from empty shelves and a fresh counter.
        for (size_t i = 0; i < 4; ++i) {
            Settings::SetInt("count" + std::to_string(i), 0);
            Settings::SetString("kind" + std::to_string(i), "");
        }
        Settings::SetInt("checkInCounter", 0);
        Settings::SetInt("guideplayer", guideplayer);
        world->registerScene("CustomerStore",
                             [this, withAudio](Scene& s) { buildScene(s, withAudio); });
        world->loadScene("CustomerStore");
        gm = GpManager_Cloth::instance.get();
        spawner = CustomerHandler_Coth::Instanced.get();
        counter = CashCounterHandler_Cloth::Inst.get();
        fillTemplateLists();
        if (settle) seconds(0.1f);
    }

    void seconds(float s) { frames(static_cast<int>(s / dt + 0.5f)); }

    /// `n` items of `variant` on shelf `i` (0 shirt, 1 pant, 2 shoes, 3 bag), as placing leaves
    /// them, with the variant key stored.
    void stock(int i, int n, int variant = 0) {
        ShelfHandler_Cloth& s = shelf(i);
        for (int k = 0; k < n; ++k) {
            GameObject& item = s.gameObject()->createChild("Item" + std::to_string(k));
            s.Storeitem_shelf.emplace_back(&item);
        }
        s.saveobjects += n;
        s.currentbox_product = variant;
        gm->totalstore_products += n;
        // Stored as placing stores them, so a shelf that starts after this keeps them.
        Settings::SetInt(s.PlayerPref_Name, s.saveobjects);
        Settings::SetString(s.Product_Name, s.Shelfitem_name);
        kVariantKeys[static_cast<size_t>(i)].set(variant);
        s.checkstatics();
    }
    ShelfHandler_Cloth& shelf(int i) { return *gm->ShelfManagers[static_cast<size_t>(i)].get(); }

    /// A customer template in the template store, as the scene builds them.
    GameObject& customerTemplate(const std::string& name) {
        GameObject& root = world->templates().createObject(name);
        root.setTag("mainparent");
        auto& walkState = root.addComponent<SaveCustomerMovement_Cloth>();
        GameObject& figure = root.createChild("Figure");
        figure.setTag("customer");
        figure.setActive(false);
        figure.addComponent<Rigidbody>().isKinematic = true;
        figure.addComponent<CapsuleCollider>(0.3f, 1.8f, Vec3{0, 0.9f, 0}).isTrigger = true;
        auto& ai = figure.addComponent<CustomerAIManager_Cloth>();
        auto& walk = figure.addComponent<PathFollower>();
        walk.path = route;
        walk.speed = 1.0f;
        walk.turnSpeed = 0.0f;
        walk.setEnabled(false);
        walk.waypointReached.addCall(&walkState, "changemovement");
        figure.addComponent<Animator>();
        for (int i = 0; i < 3; ++i) {
            GameObject& way = figure.createChild("Pay" + std::to_string(i));
            way.setActive(false);
            ai.Buyways.emplace_back(&way);
        }
        GameObject& stop = figure.createChild("OwnStop");
        stop.setTag("stop");
        ai.stop_ = &stop;
        GameObject& angry = figure.createChild("Angry");
        angry.setActive(false);
        ai.AngryEmoji = &angry;
        ai.HandBag = &figure.createChild("Bag");
        ai.nodescript = &walkState;
        ai.MovebackPath = backPath;
        walkState.currentcustomer_path = &walk;
        walkState.cuurentcustomer = &figure;
        return root;
    }

    /// A live customer copied from a fresh template (not counted by the spawner).
    GameObject& newCustomer(Vec3 at = {}) {
        GameObject& original = customerTemplate("Walker");
        return *world->instantiate(original, at, Quat::identity());
    }
    static GameObject& figureOf(GameObject& root) { return *root.child(0); }
    static CustomerAIManager_Cloth& aiOf(GameObject& root) {
        return *figureOf(root).getComponent<CustomerAIManager_Cloth>();
    }
    static SaveCustomerMovement_Cloth& walkStateOf(GameObject& root) {
        return *root.getComponent<SaveCustomerMovement_Cloth>();
    }
    static PathFollower& walkOf(GameObject& root) {
        return *figureOf(root).getComponent<PathFollower>();
    }
    static const std::string& state(GameObject& root, int layer = 0) {
        return figureOf(root).getComponent<Animator>()->lastState(layer);
    }

    /// A trigger volume standing on the path.
    GameObject& volume(const std::string& name, const std::string& tag, Vec3 at,
                       Vec3 size = {0.4f, 2.0f, 2.0f}) {
        GameObject& o = world->createObject(name);
        o.setTag(tag);
        o.setPosition(at);
        o.addComponent<BoxCollider>(size, Vec3{0, 1.0f, 0}).isTrigger = true;
        return o;
    }
    AI_taskManager_Cloth& taskPoint(const std::string& name, Vec3 at) {
        return volume(name, "Untagged", at).addComponent<AI_taskManager_Cloth>();
    }

    int logged(const std::string& line) const {
        return static_cast<int>(std::count(logLines().begin(), logLines().end(), line));
    }
    std::string objective() const { return gm->Objecttxt_ ? gm->Objecttxt_->text : ""; }
    static std::string objectiveText(int i) { return "objective " + std::to_string(i); }
    /// Names of the counted customers ("" where one is gone).
    std::vector<std::string> countedNames() const {
        std::vector<std::string> out;
        for (const auto& c : spawner->totalcustomers) out.push_back(c ? c->name() : "");
        return out;
    }

    GpManager_Cloth* gm = nullptr;
    CustomerHandler_Coth* spawner = nullptr;
    CashCounterHandler_Cloth* counter = nullptr;
    Ref<WaypointPath> route, backPath;
    Ref<GameObject> shelfPoint, billSpot, leaveButton;
    Ref<AudioSource> pickedSound;
    std::array<Ref<GameObject>, kProductCount> counterItems;

private:
    void buildScene(Scene& s, bool withAudio) {
        GameObject& hubObj = s.createObject("Hub");
        auto& hub = hubObj.addComponent<GpManager_Cloth>();
        for (int i = 0; i < 12; ++i) hub.objectives.push_back(objectiveText(i));
        hub.Objecttxt_ = &hubObj.createChild("Objective").addComponent<Text>();
        for (int i = 0; i < 6; ++i) {
            GameObject& hint = hubObj.createChild("Hint" + std::to_string(i));
            hint.setActive(false);
            hub.Tutorialobj.emplace_back(&hint);
        }
        GameObject& button = hubObj.createChild("LeaveCounter");
        button.setActive(false);
        button.addComponent<Animator>().setEnabled(false);
        hub.LeaveCounter_button = &button;
        leaveButton = &button;

        GameObject& pointObj = s.createObject("ShelfPoint");
        pointObj.setTag("getshelf");
        auto& pick = pointObj.addComponent<ShlefProductPick_Cloth>();
        for (size_t i = 0; i < 4; ++i) {
            GameObject& shelfObj = s.createObject("Shelf" + std::to_string(i));
            auto& sh = shelfObj.addComponent<ShelfHandler_Cloth>();
            sh.Shelfitem_name = std::string(kProductKinds[i]);
            sh.shelfno = static_cast<int32_t>(i);
            sh.totalsave_cap = 10;
            for (int k = 0; k < sh.totalsave_cap; ++k)
                sh.Vege_Positions.emplace_back(&shelfObj.createChild("Slot" + std::to_string(k)));
            sh.PlayerPref_Name = "count" + std::to_string(i);
            sh.Product_Name = "kind" + std::to_string(i);
            sh.Productnumber = std::string(kVariantKeys[i].name);
            sh.PriceTag = &shelfObj.createChild("PriceTag");
            hub.ShelfManagers[i] = &sh;
            pick.shelfs[i] = &sh;
        }
        shelfPoint = &pointObj;

        GameObject& counterObj = s.createObject("Counter");
        auto& till = counterObj.addComponent<CashCounterHandler_Cloth>();
        for (int k = 0; k < kProductCount; ++k) {
            GameObject& item = world->templates().createObject("CounterItem" + std::to_string(k));
            counterItems[static_cast<size_t>(k)] = &item;
            till.products.emplace_back(&item);
        }
        for (int i = 0; i < 3; ++i) {
            GameObject& spot = counterObj.createChild("Spot" + std::to_string(i));
            spot.setPosition({10.0f + static_cast<float>(i), 1.0f, 5.0f});
            spot.setRotation(Quat::axisAngle(Vec3::up(), 30.0f * static_cast<float>(i)));
            till.product_Positions.emplace_back(&spot);
        }
        GameObject& counterBag = counterObj.createChild("CounterBag");
        counterBag.setActive(false);
        till.bagIncashCounter = &counterBag;

        GameObject& spawnerObj = s.createObject("Spawner");
        auto& handler = spawnerObj.addComponent<CustomerHandler_Coth>();
        GameObject& spot = s.createObject("BillCounter");
        spot.setPosition({12, 0, 4});
        handler.BillCounter_pos = &spot;
        billSpot = &spot;

        route = &path(s, "Route", {0, 0, 0}, {1, 0, 0}, 6);
        backPath = &path(s, "Back", {0, 0, -3}, {-1, 0, 0}, 3);

        if (withAudio) {
            GameObject& audio = s.createObject("Audio");
            audio.setActive(false);
            auto& manager = audio.addComponent<AudioManager>();
            auto& picked = audio.createChild("picked").addComponent<AudioSource>();
            manager.picked_ = &picked;
            pickedSound = &picked;
            audio.setActive(true);
        }
    }
    /// Waypoints from `first` on, `step` apart.
    static WaypointPath& path(Scene& s, const std::string& name, Vec3 first, Vec3 step, int n) {
        auto& p = s.createObject(name).addComponent<WaypointPath>();
        for (int i = 0; i < n; ++i) {
            GameObject& w = s.createObject(name + "_" + std::to_string(i));
            w.setPosition(first + step * static_cast<float>(i + 1));
            p.add(w);
        }
        return p;
    }
    /// Template lists one entry longer than the game may use, so a draw past the end shows.
    void fillTemplateLists() {
        auto list = [this](const std::string& prefix, int n) {
            std::vector<Ref<GameObject>> out;
            for (int i = 0; i < n; ++i)
                out.emplace_back(&customerTemplate(prefix + std::to_string(i)));
            return out;
        };
        spawner->Customers_ = list("Mixed", 6);
        spawner->ShirtCustomers = list("Shirt", 7);
        spawner->PentCustomers_ = list("Pant", 7);
        spawner->ShoesCustomers_ = list("Shoes", 7);
        spawner->BagCustomers_ = list("Bag", 7);
    }
};

}  // namespace sg::customertest

// The scene save: what it writes and brings back through the field descriptions, when its
// component restores, what it does with files it cannot read, and that a save killed midway
// leaves the old file or the new one.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include "support/LogCapture.h"

#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/object/World.h"
#include "platform/persist/DiskWriter.h"
#include "platform/save/SaveFile.h"
#include "platform/save/SceneSave.h"
#include "platform/save/SceneSaveManager.h"

namespace sg {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

/// A component with a saved field of every kind the save writes, and one that is not saved.
class SaveProbe : public Behaviour<SaveProbe> {
public:
    SG_COMPONENT(SaveProbe);
    bool flag = false;
    int32_t count = 0;
    float weight = 0.0f;
    std::string label = "new";
    Vec3 offset;
    Color tint;
    std::vector<int32_t> marks;
    std::array<float, 2> pair{};
    Ref<GameObject> lid;        ///< a part of its own object
    Ref<GameObject> elsewhere;  ///< an object elsewhere in the scene
    Ref<SaveProbe> partner;     ///< a component on a part of its own object
    int32_t notSaved = 0;
    int32_t countAtAwake = -1;

    static void describe(ClassBuilder<SaveProbe>& b) {
        b.saved("flag", &SaveProbe::flag)
            .saved("count", &SaveProbe::count)
            .saved("weight", &SaveProbe::weight)
            .saved("label", &SaveProbe::label)
            .saved("offset", &SaveProbe::offset)
            .saved("tint", &SaveProbe::tint)
            .saved("marks", &SaveProbe::marks)
            .saved("pair", &SaveProbe::pair)
            .saved("lid", &SaveProbe::lid)
            .saved("elsewhere", &SaveProbe::elsewhere)
            .saved("partner", &SaveProbe::partner)
            .field("notSaved", &SaveProbe::notSaved);
    }
    void awake() override { countAtAwake = count; }
};

using test::logged;
using test::logLines;

/// 1 when two rotations are the same turn.
float alignment(Quat a, Quat b) {
    return std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
}

SaveKind crateKind() {
    return SaveKind::withComponent("crate", "SaveProbe", FindTemplate::inStore());
}

/// The file as it is once the saves handed to the writer are done.
std::string readAll(const fs::path& p) {
    savefile::waitForWrites();
    std::string text, error;
    EXPECT_EQ(savefile::read(p, text, error), savefile::ReadResult::Ok) << error;
    return text;
}

/// Writes the file as another program would, once the game's own writes are on the disk.
void writeFile(const fs::path& p, std::string_view text) {
    savefile::waitForWrites();
    std::string error;
    ASSERT_TRUE(savefile::writeAtomically(p, text, error)) << error;
}

class SceneSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("sg-scenesave-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        savefile::setFolder(dir);
        test::captureLog(true);
        world = std::make_unique<World>();
        // The template: a crate with a lid, two slots of the same name (the second with a probe
        // of its own) and a probe on the root.
        GameObject& crate = world->templates().createObject("Crate");
        crate.addComponent<SaveProbe>();
        crate.createChild("Lid").setLocalPosition({0, 0.5f, 0});
        crate.createChild("Slot");
        crate.createChild("Slot").addComponent<SaveProbe>();
        // The yard: markers to refer to and the facility.
        world->registerScene("Yard", [this](Scene& s) {
            s.createObject("Marker");
            s.createObject("Shed").createChild("Marker");
            GameObject& facility = s.createObject("SceneSave");
            facility.addComponent<SceneSaveManager>().keep(crateKind());
            facility.setActive(facilityActiveAtLoad);
        });
    }
    void TearDown() override {
        savefile::waitForWrites();  // the game's saves into the folder before it goes
        world.reset();
        test::captureLog(false);
        savefile::setFolder({});
        fs::remove_all(dir);
    }

    Scene& load() {
        world->loadScene("Yard");
        return *world->activeScene();
    }
    GameObject& crateTemplate() { return *world->templates().roots().front(); }
    /// A crate copied into the scene and changed from its template.
    GameObject& changedCrate(Vec3 at, int32_t count) {
        GameObject& c = *world->instantiate(crateTemplate(), at, Quat::axisAngle(Vec3::up(), 30));
        auto& p = *c.getComponent<SaveProbe>();
        p.flag = true;
        p.count = count;
        p.weight = 2.5f;
        p.label = "pants";
        p.offset = {1, 2, 3};
        p.tint = Color{0.1f, 0.2f, 0.3f, 0.4f};
        p.marks = {4, 5, 6};
        p.pair = {7.5f, 8.5f};
        p.lid = c.find("Lid");
        p.elsewhere = world->findByName("Shed")->find("Marker");
        p.partner = c.child(2)->getComponent<SaveProbe>();
        p.notSaved = 99;
        c.child(2)->getComponent<SaveProbe>()->count = count * 10;
        c.find("Lid")->setLocalPosition({0.2f, 0.6f, 0});
        c.child(2)->setLocalPosition({0.3f, 0.1f, -0.2f});
        c.child(2)->setLocalRotation(Quat::axisAngle(Vec3::right(), 80));
        c.createChild("Item");  // grown after the copy: the crate builds it again itself
        return c;
    }
    std::vector<GameObject*> crates() const {
        std::vector<GameObject*> out;
        for (const auto& r : world->activeScene()->roots())
            if (r->name() == "Crate" && !r->isDestroyed()) out.push_back(r.get());
        return out;
    }
    SceneSaveManager& facility() const {
        return *world->findByName("SceneSave")->getComponent<SceneSaveManager>();
    }
    fs::path file() const { return dir / "Yard.json"; }
    /// The text of a save of the yard with `n` changed crates.
    std::string savedText(int n) {
        Scene& s = load();
        for (int i = 0; i < n; ++i) changedCrate({static_cast<float>(i), 0, 0}, i + 1);
        return SceneSave({crateKind()}).capture(s);
    }
    std::vector<fs::path> setAside() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().find(".damaged-") != std::string::npos)
                out.push_back(e.path());
        return out;
    }

    fs::path dir;
    bool facilityActiveAtLoad = true;
    std::unique_ptr<World> world;
};

}  // namespace

TEST_F(SceneSaveTest, SavedObjectsComeBackFromTheirTemplateWithPoseAndSavedFields) {
    Scene& s = load();
    GameObject& original = changedCrate({1, 2, 3}, 5);
    const Vec3 slotPos = original.child(2)->localPosition();
    const Quat slotRot = original.child(2)->localRotation();
    // A crate inside another object is saved at its world pose; a sleeping one, or one on its
    // way out this frame, is not saved.
    GameObject& truck = s.createObject("Truck");
    truck.setLocalPosition({10, 0, 0});
    world->instantiate(crateTemplate(), {10, 1, 0}, Quat::identity())->setParent(&truck, true);
    world->instantiate(crateTemplate(), {0, 0, 9}, Quat::identity())->setActive(false);
    world->destroy(world->instantiate(crateTemplate(), {0, 0, 8}, Quat::identity()));
    const std::string text = SceneSave({crateKind()}).capture(s);

    Scene& fresh = load();
    SceneSave::Result r = SceneSave({crateKind()}).restoreText(fresh, text);
    EXPECT_EQ(r.status, SceneSave::Result::Status::Restored);
    EXPECT_EQ(r.restored, 2);
    EXPECT_EQ(r.skipped, 0);
    ASSERT_EQ(crates().size(), 2u);
    GameObject& c = *crates()[0];
    EXPECT_EQ(c.parent(), nullptr);
    EXPECT_LT((c.position() - Vec3{1, 2, 3}).length(), 1e-5f);
    EXPECT_NEAR(alignment(c.rotation(), Quat::axisAngle(Vec3::up(), 30)), 1.0f, 1e-5f);
    // A part with saved fields keeps its pose; one without has the template's.
    EXPECT_LT((c.child(2)->localPosition() - slotPos).length(), 1e-5f);
    EXPECT_NEAR(alignment(c.child(2)->localRotation(), slotRot), 1.0f, 1e-5f);
    EXPECT_LT((c.find("Lid")->localPosition() - Vec3{0, 0.5f, 0}).length(), 1e-5f);
    EXPECT_EQ(c.find("Item"), nullptr);

    const auto& p = *c.getComponent<SaveProbe>();
    EXPECT_TRUE(p.flag);
    EXPECT_EQ(p.count, 5);
    EXPECT_EQ(p.countAtAwake, 5) << "saved values are in before the copy wakes up";
    EXPECT_FLOAT_EQ(p.weight, 2.5f);
    EXPECT_EQ(p.label, "pants");
    EXPECT_FLOAT_EQ(p.offset.z, 3.0f);
    EXPECT_FLOAT_EQ(p.tint.a, 0.4f);
    EXPECT_EQ(p.marks, (std::vector<int32_t>{4, 5, 6}));
    EXPECT_FLOAT_EQ(p.pair[1], 8.5f);
    EXPECT_EQ(p.lid.get(), c.find("Lid"));
    EXPECT_EQ(p.elsewhere.get(), world->findByName("Shed")->find("Marker"));
    EXPECT_EQ(p.partner.get(), c.child(2)->getComponent<SaveProbe>());
    EXPECT_EQ(c.child(2)->getComponent<SaveProbe>()->count, 50);
    EXPECT_EQ(c.child(1)->getComponent<SaveProbe>(), nullptr);
    EXPECT_EQ(p.notSaved, 0) << "a field not marked saved comes from the template";

    GameObject& moved = *crates()[1];
    EXPECT_LT((moved.position() - Vec3{10, 1, 0}).length(), 1e-5f);
    EXPECT_EQ(moved.getComponent<SaveProbe>()->label, "new");
}

TEST_F(SceneSaveTest, TheFacilityRestoresWhileItsSceneLoadsAndSavesItsOwnScene) {
    load();
    changedCrate({2, 0, 0}, 3);
    ASSERT_TRUE(facility().save());
    EXPECT_FALSE(facility().save("Elsewhere")) << "only its own scene";
    savefile::waitForWrites();
    EXPECT_TRUE(fs::exists(file()));
    EXPECT_FALSE(fs::exists(dir / "Yard.json.tmp"));

    load();
    ASSERT_EQ(crates().size(), 1u) << "back before any frame runs";
    EXPECT_EQ(crates()[0]->getComponent<SaveProbe>()->count, 3);
    EXPECT_EQ(crates()[0]->getComponent<SaveProbe>()->countAtAwake, 3);
    EXPECT_TRUE(facility().restoredOnLoad());
    world->tick(1.0f / 60);
    EXPECT_EQ(world->findByName("SceneSaveRestoring"), nullptr);
}

TEST_F(SceneSaveTest, NotesGoWithTheObjectsAndCarryOnAfterTheLoad) {
    load();
    changedCrate({2, 0, 0}, 3);
    facility().setNote("delivered", "7");
    facility().setNote("gone", "x");
    facility().setNote("gone", "");  // an empty value removes the note
    ASSERT_TRUE(facility().save());
    savefile::waitForWrites();
    EXPECT_EQ(json::parse(readAll(file()))["notes"], json({{"delivered", "7"}}));

    load();
    EXPECT_EQ(crates().size(), 1u);
    EXPECT_EQ(facility().note("delivered"), "7");
    EXPECT_EQ(facility().lastRestore().notes.size(), 1u);
    // A later save of the loaded scene keeps the note it came with.
    ASSERT_TRUE(facility().save());
    savefile::waitForWrites();
    EXPECT_EQ(json::parse(readAll(file()))["notes"]["delivered"], "7");
}

TEST_F(SceneSaveTest, NotesOfTheWrongTypeAreLeftOutAndTheObjectsStillComeBack) {
    json good = json::parse(savedText(1));
    struct Case {
        const char* name;
        json notes;
        std::map<std::string, std::string, std::less<>> kept;
    };
    const Case cases[] = {
        {"not an object", json::array({"7"}), {}},
        {"a number among texts", json({{"delivered", 7}, {"by", "van"}}), {{"by", "van"}}},
        {"nested", json({{"delivered", json({{"id", "7"}})}}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json edited = good;
        edited["notes"] = c.notes;
        Scene& s = load();
        test::logLines().clear();
        SceneSave::Result r = SceneSave({crateKind()}).restoreText(s, edited.dump());
        EXPECT_EQ(r.status, SceneSave::Result::Status::Restored);
        EXPECT_EQ(r.restored, 1);
        EXPECT_EQ(r.notes, c.kept);
        EXPECT_TRUE(logged("note")) << "what was left out is logged";
        EXPECT_EQ(crates().size(), 1u);
    }
}

TEST_F(SceneSaveTest, AFacilitySwitchedOnAfterTheLoadRestoresNothingAndSavesFromThen) {
    load();
    changedCrate({2, 0, 0}, 3);
    ASSERT_TRUE(facility().save());
    const std::string before = readAll(file());

    facilityActiveAtLoad = false;
    load();
    world->tick(1.0f / 60);
    EXPECT_FALSE(facility().save()) << "asleep, it saves nothing";
    EXPECT_EQ(readAll(file()), before);
    world->findByName("SceneSave")->setActive(true);
    EXPECT_TRUE(crates().empty());
    EXPECT_FALSE(facility().restoredOnLoad());
    EXPECT_TRUE(facility().save());
    EXPECT_EQ(json::parse(readAll(file()))["objects"].size(), 0u);
}

TEST_F(SceneSaveTest, AFileItCannotReadRestoresNothingAndIsSetAside) {
    const std::string good = savedText(2);
    json otherVersion = json::parse(good);
    otherVersion["version"] = SceneSave::kVersion + 1;
    const struct {
        const char* name;
        std::string text;
        const char* why;
    } cases[] = {
        {"empty", "", "empty"},
        {"blank", "  \n", "empty"},
        {"truncated", good.substr(0, good.size() / 2), "not JSON"},
        {"garbage", std::string("\x00\xff{{", 4), "not JSON"},
        {"another version", otherVersion.dump(), "version"},
        {"another format", R"({"hello": 1})", "not a scene save"},
        {"a list", "[]", "not a scene save"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& p : setAside()) fs::remove(p);
        logLines().clear();
        writeFile(file(), c.text);
        load();
        EXPECT_TRUE(crates().empty());
        EXPECT_EQ(facility().lastRestore().status, SceneSave::Result::Status::Unreadable);
        EXPECT_NE(facility().lastRestore().reason.find(c.why), std::string::npos)
            << facility().lastRestore().reason;
        EXPECT_TRUE(logged("cannot be read"));
        EXPECT_FALSE(fs::exists(file()));
        auto aside = setAside();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readAll(aside[0]), c.text) << "kept as it was";
        // The game goes on: the next save writes a good file again, and it comes back.
        changedCrate({0, 0, 0}, 1);
        EXPECT_TRUE(facility().save());
        load();
        EXPECT_EQ(crates().size(), 1u);
    }
}

TEST_F(SceneSaveTest, WhatCannotBeReadOfOneObjectIsSkippedAndTheRestRestores) {
    const std::string good = savedText(2);
    struct Case {
        const char* name;
        void (*edit)(json& objects);
        int restored;
        const char* logWord;
    };
    const Case cases[] = {
        {"unknown template", [](json& o) { o[0]["template"] = "Wardrobe"; }, 1, "Wardrobe"},
        {"unknown kind", [](json& o) { o[0]["kind"] = "wardrobe"; }, 1, "wardrobe"},
        {"no pose", [](json& o) { o[0].erase("position"); }, 1, "without kind, template and pose"},
        {"a field of the wrong type",
         [](json& o) { o[0]["parts"][0]["components"][0]["fields"]["count"] = "many"; }, 2,
         "SaveProbe.count"},
        {"a field that is not saved",
         [](json& o) { o[0]["parts"][0]["components"][0]["fields"]["notSaved"] = 5; }, 2,
         "not a saved field"},
        {"a part the template lacks",
         [](json& o) { o[0]["parts"][1]["path"] = json::array({"Hatch"}); }, 2, "Hatch"},
        // Found by fuzzing: numbers too large for a float were read as infinity, which the
        // next save wrote as null and the restore after it refused (the object was lost); a
        // rotation whose length overflows became no turn at all, [0, 0, 0, 0].
        {"a pose too large for a float",
         [](json& o) {
             o[0]["position"] = json::array({1e39, 0, 0});
         },
         1, "without kind, template and pose"},
        {"a rotation too long to make length one",
         [](json& o) {
             o[0]["rotation"] = json::array({3e38, 3e38, 0, 0});
         },
         1, "without kind, template and pose"},
        {"a part's rotation too long to make length one",
         [](json& o) {
             o[0]["parts"][1]["rotation"] = json::array({0, -2e19, 0, 3e19});
         },
         2, "the rotation of part"},
        {"a part's scale too large for a float",
         [](json& o) {
             o[0]["parts"][0]["scale"] = json::array({1, -1e39, 1});
         },
         2, "the scale of part"},
        {"a float field too large for a float",
         [](json& o) { o[0]["parts"][0]["components"][0]["fields"]["weight"] = 1e39; }, 2,
         "SaveProbe.weight"},
        {"a vector field too large for a float",
         [](json& o) {
             o[0]["parts"][0]["components"][0]["fields"]["offset"] = json::array({0, 0, -1e300});
         },
         2, "SaveProbe.offset"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json file = json::parse(good);
        c.edit(file["objects"]);
        logLines().clear();
        SceneSave::Result r = SceneSave({crateKind()}).restoreText(load(), file.dump());
        EXPECT_EQ(r.status, SceneSave::Result::Status::Restored);
        EXPECT_EQ(r.restored, c.restored);
        EXPECT_TRUE(logged(c.logWord));
        ASSERT_EQ(crates().size(), static_cast<size_t>(c.restored));
        // The untouched crate (the second one saved) is whole.
        GameObject& last = *crates().back();
        EXPECT_EQ(last.getComponent<SaveProbe>()->count, 2);
        EXPECT_EQ(last.getComponent<SaveProbe>()->label, "pants");
    }
    // A field of the wrong type keeps the template's value, and only that field does.
    json file = json::parse(good);
    file["objects"][0]["parts"][0]["components"][0]["fields"]["count"] = 1.5;
    file["objects"][0]["parts"][0]["components"][0]["fields"]["weight"] = -1e39;
    SceneSave({crateKind()}).restoreText(load(), file.dump());
    EXPECT_EQ(crates()[0]->getComponent<SaveProbe>()->count, 0);
    EXPECT_EQ(crates()[0]->getComponent<SaveProbe>()->weight, 0.0f);
    EXPECT_EQ(crates()[0]->getComponent<SaveProbe>()->label, "pants");
}

TEST_F(SceneSaveTest, ObjectsWithoutATemplateAreNotSaved) {
    Scene& s = load();
    s.createObject("Loner").addComponent<SaveProbe>();
    changedCrate({0, 0, 0}, 4);
    json saved = json::parse(SceneSave({crateKind()}).capture(s));
    ASSERT_EQ(saved["objects"].size(), 1u);
    EXPECT_EQ(saved["objects"][0]["template"], "Crate");
    EXPECT_TRUE(logged("Loner"));
}

// JSON nested far deeper than any save (a hostile or damaged file) wherever it sits: the file is
// set aside as unreadable, no log line spells the nesting out, and the next start finds no file.
TEST_F(SceneSaveTest, ASaveNestedTooDeepIsSetAsideWithoutSpellingItOut) {
    const std::string deep = std::string(60000, '[') + std::string(60000, ']');
    // A save of one crate with the deep nesting put in place of one of its values.
    const json crate = json::parse(savedText(1));
    auto withDeep = [&](const std::function<void(json&)>& mark) {
        json j = crate;
        mark(j);
        std::string t = j.dump();
        const std::string marker = "\"@DEEP@\"";
        return t.replace(t.find(marker), marker.size(), deep);
    };
    const struct {
        const char* where;
        std::string text;
    } cases[] = {
        {"a field value", withDeep([](json& j) {
             j["objects"][0]["parts"][0]["components"][0]["fields"]["count"] = "@DEEP@";
         })},
        {"a part's path",
         withDeep([](json& j) { j["objects"][0]["parts"][0]["path"] = "@DEEP@"; })},
        {"a template name", withDeep([](json& j) { j["objects"][0]["template"] = "@DEEP@"; })},
        {"the version", withDeep([](json& j) { j["version"] = "@DEEP@"; })},
        {"a note", withDeep([](json& j) { j["notes"]["deliveredOrder"] = "@DEEP@"; })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        for (const fs::path& p : setAside()) fs::remove(p);
        writeFile(file(), c.text);
        logLines().clear();
        load();  // the facility restores as its scene loads
        EXPECT_EQ(facility().lastRestore().status, SceneSave::Result::Status::Unreadable);
        EXPECT_EQ(setAside().size(), 1u);
        EXPECT_FALSE(fs::exists(file()));
        EXPECT_TRUE(crates().empty());
        for (const std::string& line : logLines())
            EXPECT_LT(line.size(), 600u) << line.substr(0, 80);
        EXPECT_EQ(SceneSave({crateKind()}).restore(load(), file()).status,
                  SceneSave::Result::Status::NoFile);
    }
}

// A save the disk refuses is logged at the next save, kept, and tried again until it goes
// through: it reaches the disk once the way is clear.
TEST_F(SceneSaveTest, AWriteThatFailsIsLoggedAndWrittenOnceItCanBe) {
    load();
    const fs::path blocked = dir / "blocked";
    writeFile(blocked, "a file where the save folder should be");
    savefile::setFolder(blocked);
    changedCrate({0, 0, 0}, 7);
    EXPECT_TRUE(facility().save()) << "handed to the writer";
    EXPECT_FALSE(savefile::waitForWrites(std::chrono::milliseconds(300)));
    EXPECT_FALSE(logged("could not save"));
    facility().save();
    EXPECT_TRUE(logged("could not save " + (blocked / "Yard.json").string()));
    EXPECT_FALSE(diskwriter::status().problem.empty());
    fs::remove(blocked);
    ASSERT_TRUE(savefile::waitForWrites());
    EXPECT_TRUE(diskwriter::status().problem.empty());
    EXPECT_NE(readAll(blocked / "Yard.json").find("\"count\": 7"), std::string::npos);
    diskwriter::takeFailures();  // this test's own
}

TEST_F(SceneSaveTest, FileNamesAreTheSceneNameMadeSafe) {
    EXPECT_EQ(SceneSave::fileNameFor("GamePlay_Manager"), "GamePlay_Manager.json");
    EXPECT_EQ(SceneSave::fileNameFor("../up/and away"), "_.._up_and_away.json");
    EXPECT_EQ(SceneSave::fileNameFor(""), "_.json");
}

// A save is replaced in one step: a process killed while saving leaves the old file or the new
// one, whole, never a mix or a cut-off file.
TEST_F(SceneSaveTest, ASaveKilledMidwayLeavesTheOldFileOrTheNewOne) {
    const std::string small = savedText(1);
    const std::string large = savedText(400);  // large enough that writing it takes a while
    ASSERT_NE(small, large);
    writeFile(file(), small);
    savefile::waitForWrites();  // no writer thread while the child is forked
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::string error;
            for (;;) {
                savefile::writeAtomically(file(), large, error);
                savefile::writeAtomically(file(), small, error);
            }
        }
        ::usleep(static_cast<useconds_t>(3000 + round * 4100));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        const std::string text = readAll(file());
        EXPECT_TRUE(text == small || text == large) << "a file of " << text.size() << " bytes";
        SceneSave::Result r = SceneSave({crateKind()}).restoreText(load(), text);
        EXPECT_EQ(r.status, SceneSave::Result::Status::Restored);
        EXPECT_TRUE(r.restored == 1 || r.restored == 400) << r.restored;
    }
}

}  // namespace sg

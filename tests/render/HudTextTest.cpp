// What the HUD and the panels draw at each of the player's text sizes, drawn by the real UI
// renderer into a headless ImGui context with the game's fonts: every text of the gameplay
// scene's panels and of every page of the settings panel fits its rectangle at 1280x720 and at a
// phone's 19.5:9 (2340x1080, 1560x720), larger text sizes (chosen with the panel's own buttons)
// draw texts that have room larger, and no widget of the settings panel leaves the screen.

#include <gtest/gtest.h>
#include <imgui.h>

#include <functional>
#include <map>
#include <memory>

#include "frontend/PlayerSettings.h"
#include "frontend/SettingsPanel.h"
#include "platform/object/World.h"
#include "platform/persist/SettingsStore.h"
#include "platform/render/FrameScene.h"
#include "platform/render/UiRenderer.h"
#include "platform/ui/UiStyle.h"
#include "platform/ui/Widgets.h"
#include "support/GameplayWorld.h"

namespace sg {
namespace {

constexpr Vec2 kScreens[] = {{1280, 720}, {2340, 1080}, {1560, 720}};

class HudText : public test::GameplayWorld {
protected:
    void SetUp() override {
        GameplayWorld::SetUp();
        ImGui::CreateContext();
        ImGui::GetIO().IniFilename = nullptr;
        ImGui::GetIO().DeltaTime = 1.0f / 60.0f;
        ui = std::make_unique<UiRenderer>();
        world->loadScene("GamePlay_Manager");
        frames(2);
    }
    void TearDown() override {
        PlayerSettings::apply(PlayerSettings());
        ui.reset();
        ImGui::DestroyContext();
        GameplayWorld::TearDown();
    }
    /// Draws one frame of the canvases on a screen of `size` and returns what it drew.
    const std::vector<UiRenderer::DrawnText>& draw(Vec2 size) {
        ImGui::GetIO().DisplaySize = ImVec2(size.x, size.y);
        if (ui->prepareFonts(size.y)) ImGui::GetIO().Fonts->ClearTexData();
        scene.collect(*world);
        ImGui::NewFrame();
        ui->drawCanvases(scene, size);
        ImGui::Render();
        scene.clear();
        return ui->drawnTexts();
    }
    /// Chooses the text size in the settings panel, as the player does: opens it, goes to the
    /// reading page, presses the size's button and closes it again (as it was found).
    void textSize(int32_t step) {
        auto* panel = world->findByName("SettingPanel")->getComponent<SettingsPanel>();
        ASSERT_NE(panel, nullptr);
        const bool wasOpen = panel->gameObject()->activeSelf();
        const int32_t wasPage = panel->page;
        panel->Open();
        ASSERT_TRUE(world->findByName("TabReading")->getComponent<Button>()->click());
        GameObject* option = world->findByName("TextSize")->find("Option" + std::to_string(step));
        ASSERT_NE(option, nullptr);
        ASSERT_TRUE(option->getComponent<Button>()->click());
        ASSERT_EQ(PlayerSettings::current().textSize, step);
        ASSERT_EQ(Settings::GetInt("pref_textSize", -1), step);
        panel->ShowPage(wasPage);
        if (!wasOpen) panel->Close();
    }
    /// Shows `o` and everything in it.
    static void showAll(GameObject& o) {
        o.setActive(true);
        for (const auto& c : o.children()) showAll(*c);
    }
    void expectAllFit(Vec2 screen, const char* what) {
        int count = 0;
        for (const UiRenderer::DrawnText& d : draw(screen)) {
            const Text* t = d.text.get();
            if (!t || d.px <= 0 || d.rect.w < 1) continue;
            SCOPED_TRACE(std::string(what) + ": " + t->gameObject()->path() + " \"" + t->text +
                         "\" at " + std::to_string(int(screen.x)) + "x" +
                         std::to_string(int(screen.y)));
            EXPECT_LE(d.width, d.rect.w + 0.5f);
            EXPECT_LE(d.height, d.rect.h + 0.5f);
            ++count;
        }
        EXPECT_GT(count, 10) << what;
    }

    FrameScene scene;
    std::unique_ptr<UiRenderer> ui;
};

TEST_F(HudText, EveryTextFitsItsRectangleAtEveryTextSizeOnEveryScreen) {
    // Every panel of the gameplay scene shown at once (they only overlap, each text keeps its
    // own rectangle), and then each page of the settings panel.
    for (GameObject* name : {world->findByName("HUD"), world->findByName("Panels"),
                             world->findByName("CounterCanvas"), world->findByName("StoreCanvas")})
        if (name) showAll(*name);
    for (int32_t step = 0; step < 3; ++step) {
        textSize(step);
        for (Vec2 screen : kScreens) expectAllFit(screen, "gameplay panels");
    }
    for (GameObject* name : {world->findByName("HUD"), world->findByName("Panels"),
                             world->findByName("CounterCanvas"), world->findByName("StoreCanvas")})
        if (name) name->setActive(false);
    auto* panel = world->findByName("SettingPanel")->getComponent<SettingsPanel>();
    ASSERT_NE(panel, nullptr);
    panel->Open();
    for (int32_t page = 0; page < static_cast<int32_t>(panel->pages.size()); ++page) {
        panel->ShowPage(page);
        for (int32_t step = 0; step < 3; ++step) {
            textSize(step);
            for (Vec2 screen : kScreens) expectAllFit(screen, "settings panel");
        }
    }
}

TEST_F(HudText, LargerTextSizesDrawTheHudsTextsLargerWhereTheyHaveRoom) {
    GameObject* hud = world->findByName("HUD");
    ASSERT_NE(hud, nullptr);
    const GameObject* objective = hud->find("ObjectivePanel/ObjectiveText");
    const GameObject* cash = hud->find("CashChip/Value");
    const GameObject* pause = hud->find("PauseButton/Label");
    ASSERT_TRUE(objective && cash && pause);
    // The size each was drawn at, by text size.
    std::map<const GameObject*, std::array<float, 3>> px;
    for (int32_t step = 0; step < 3; ++step) {
        textSize(step);
        for (const UiRenderer::DrawnText& d : draw({1280, 720}))
            if (d.text) px[d.text->gameObject()][static_cast<size_t>(step)] = d.px;
    }
    EXPECT_FLOAT_EQ(px[objective][0], 24.0f) << "the normal size is the scene's own";
    EXPECT_NEAR(px[objective][1], 24.0f * 1.15f, 0.01f);
    EXPECT_NEAR(px[objective][2], 24.0f * 1.3f, 0.01f);
    EXPECT_FLOAT_EQ(px[cash][0], 26.0f);
    EXPECT_GT(px[cash][1], px[cash][0]);
    EXPECT_GE(px[cash][2], px[cash][1]) << "a larger text size never draws smaller";
    // The pause button's label has little room: it grows only as far as it fits, never shrinks.
    EXPECT_GE(px[pause][2], px[pause][0]);
}

TEST_F(HudText, EveryWidgetOfTheSettingsPanelIsOnTheScreen) {
    auto* panel = world->findByName("SettingPanel")->getComponent<SettingsPanel>();
    panel->Open();
    panel->AskReset();  // the question too
    for (Vec2 screen : kScreens) {
        std::function<void(const GameObject&)> visit = [&](const GameObject& o) {
            if (!o.activeInHierarchy()) return;
            const Rect r = UIRect::screenRect(o, screen);
            SCOPED_TRACE(o.path() + " at " + std::to_string(int(screen.x)) + "x" +
                         std::to_string(int(screen.y)));
            EXPECT_GE(r.x, -0.5f);
            EXPECT_GE(r.y, -0.5f);
            EXPECT_LE(r.x + r.w, screen.x + 0.5f);
            EXPECT_LE(r.y + r.h, screen.y + 0.5f);
            for (const auto& c : o.children()) visit(*c);
        };
        for (int32_t page = 0; page < static_cast<int32_t>(panel->pages.size()); ++page) {
            panel->ShowPage(page);
            visit(*panel->gameObject());
        }
    }
}

}  // namespace
}  // namespace sg

#include "app/App.h"

#include "core/GpManager_Cloth.h"
#include "core/RefOps.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>

#include "ads/AdsManager.h"
#include "app/FrameStats.h"
#include "app/RefPath.h"
#include "app/RenderChoice.h"
#include "app/ScenarioDriver.h"
#include "app/StorageNotice.h"
#include "core/Formats.h"
#include "frontend/PlayerSettings.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentSink.h"
#include "platform/input/InputState.h"
#include "platform/log/Log.h"
#include "platform/net/RemoteConfig.h"
#include "platform/object/World.h"
#include "platform/persist/DataDir.h"
#include "platform/persist/DiskWriter.h"
#include "platform/persist/FolderLock.h"
#include "platform/persist/GameKeys.h"
#include "platform/persist/SettingsStore.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/AudioMixer.h"
#include "platform/render/Display.h"
#include "platform/sys/Links.h"
#include "platform/sys/MainLoop.h"
#include "platform/sys/Random.h"
#include "scenes/AudioSetup.h"
#include "scenes/CommonClips.h"
#include "scenes/Scenes.h"

namespace sg {

namespace {

using SteadyClock = std::chrono::steady_clock;

double secondsSince(SteadyClock::time_point t0) {
    return std::chrono::duration<double>(SteadyClock::now() - t0).count();
}

void listObjects(World& world) {
    world.forEachLiveObject([](GameObject& o) {
        std::cout << o.path() << "\ttag=" << o.tag() << "\tlayer=" << o.layer()
                  << "\tactive=" << (o.activeInHierarchy() ? "true" : "false") << "\n";
    });
    std::cout.flush();
}

/// What a headless run without a script prints, so that a player sees the game is alive.
void printSummary(World& world) {
    Scene* s = world.activeScene();
    std::cout << "scene: " << (s ? s->name() : std::string("(none)")) << "\n";
    std::cout << "cash: " << formatFixed(keys::cash.get(), 2) << "  energy: " << keys::energy.get()
              << "  level: " << keys::level.get() << "\n";
    std::cout << "store name: " << keys::storeName.get() << "\n";
    std::cout.flush();
}

/// Opens the sound device and moves the sounds over to it; the looping ones (the music) that
/// were going on the silent sink start again there.
void openMixer(World& world, std::unique_ptr<AudioSink>& mixer) {
    std::string error;
    mixer = AudioMixer::open(std::string(SG_ASSET_DIR) + "/audio", error);
    if (!mixer) {
        log::info("playing without sound: " + error);
        return;
    }
    std::vector<AudioSource*> looping;
    world.forEachLiveObject([&](GameObject& o) {
        for (const auto& c : o.components())
            if (auto* src = dynamic_cast<AudioSource*>(c.get()))
                if (src->loop && src->isPlaying()) looping.push_back(src);
    });
    AudioSink::install(mixer.get());
    for (AudioSource* src : looping) src->Play();
}

// The store as it stands (as pause, home and restart keep it): boxes delivered and customers
// come in since the last save are not lost with the window, or with a page the browser ends.
void keepStore() {
    if (GpManager_Cloth* gm = GpManager_Cloth::instance.get())
        if (tutorialFinished()) gm->autosave();
}

}  // namespace

int runApp(const Options& opt) {
    auto t0 = SteadyClock::now();
    // However the run ends, a configuration fetch still on its way is stopped and its thread
    // joined before this returns (main shuts the HTTP library down after it).
    struct StopFetches {
        ~StopFetches() { RemoteConfigService::shared().shutdown(); }
    } stopFetches;
    log::setLevel(opt.verbose ? LogLevel::Debug : LogLevel::Info);

    Random::global().seed(
        opt.seedGiven ? opt.seed
                      : static_cast<uint64_t>(SteadyClock::now().time_since_epoch().count()));

    std::filesystem::path dataDir = resolveDataDir(opt.dataDir);
    // One copy of the game per data folder: a second one reads the saved game and plays, but
    // writes nothing there (the lock outlives the store, which writes until it closes).
    FolderLock::Result owner = FolderLock::Result::Owned;
    std::string holder;
    std::unique_ptr<FolderLock> folderLock = FolderLock::take(dataDir, owner, holder);
    const bool secondCopy = owner == FolderLock::Result::HeldElsewhere;
    if (secondCopy) {
        log::error("another copy of the game (" + holder + ") is using the data folder " +
                   dataDir.string() + "; this copy plays without saving and writes nothing there");
        diskwriter::setWritable(false, "another copy of the game owns the data folder");
    } else if (owner == FolderLock::Result::Unsupported) {
        log::warn("data folder: " + holder + "; a second copy of the game would not be noticed");
    }
    auto store =
        SettingsStore::open(settingsFile(dataDir), secondCopy ? SettingsStore::Access::ReadOnly
                                                              : SettingsStore::Access::ReadWrite);
    Settings::install(store.get());
    log::info("data folder: " + dataDir.string());
    // The player's settings hold from the first frame on.
    PlayerSettings::apply(PlayerSettings::load());

    // Without a window there is nobody to look at a browser; links are only logged.
    if (opt.headless) Links::setEnabled(false);

    std::unique_ptr<Display> display;
    if (!opt.headless) {
        std::string error;
        display = Display::create(opt.width, opt.height, "Store Game", error);
        if (!display) {
            std::cerr << "No display available (" << error
                      << "); running the game headless instead." << std::endl;
        }
    }
    const bool windowed = display != nullptr;
    // The scene's quality follows the player's setting (the command line's choices win); a
    // change in the settings panel takes effect with the next frame.
    RenderChoice quality = renderChoice(PlayerSettings::current().quality, opt);
    uint32_t qualitySeen = PlayerSettings::generation();
    if (display) display->setRenderScale(quality.scale, quality.lighting);
    FrameStats stats;
    stats.markStartup("window", secondsSince(t0));

    // Sound: the silent sink first; with a window the mixer takes over once the first frame is
    // on screen (probing a sound device can take a tenth of a second). Both sinks outlive the
    // world, whose sources stop on them as they go.
    std::unique_ptr<AudioSink> sink = std::make_unique<SilentSink>();
    std::unique_ptr<AudioSink> mixer;
    bool mixerPending = windowed;
    AudioSink::install(sink.get());
    struct SinkUninstall {
        ~SinkUninstall() { AudioSink::install(nullptr); }
    } sinkUninstall;

    World world;
    PhysicsWorld physics(world);
    world.addSystem(&physics);
    GameConfig config;
    config.devMenu = opt.dev;
    registerGameScenes(world, config);

    std::string first = opt.scene.empty() ? std::string(kFirstScene) : opt.scene;
    if (!world.hasScene(first)) {
        std::cerr << "unknown scene '" << first << "'\n";
        Settings::install(nullptr);
        return 2;
    }
    InputState& input = Input::state();
    input.screenSize = windowed
                           ? display->size()
                           : Vec2{static_cast<float>(opt.width), static_cast<float>(opt.height)};
    registerCommonClips();
    StorageNotice& notice = StorageNotice::createForRun(world);
    if (secondCopy) notice.setSecondCopy(holder);
    world.loadScene(first);
    AdsManager::configureRemoteConfig(opt.remoteConfig, dataDir);
    AdsManager::createForRun(world);
    // The audio manager comes with the start scene (scenes started on their own run silent).
    stats.markStartup("scene", secondsSince(t0));

    if (opt.listObjects) {
        listObjects(world);
        Settings::install(nullptr);
        return 0;
    }

    std::unique_ptr<ScenarioDriver> driver;
    if (!opt.script.empty()) {
        std::string error;
        auto source = opt.script == "-" ? ScriptSource::fromStdin()
                                        : ScriptSource::fromFile(opt.script, error);
        if (!source) {
            std::cerr << error << "\n";
            Settings::install(nullptr);
            return 2;
        }
        ScenarioDriver::Hooks hooks;
        hooks.interactive = opt.script == "-";
        hooks.blockForInput = !windowed;
        if (windowed) {
            hooks.screenshot = [&](const std::string& path) {
                display->render(world);
                return display->saveScreenshot(path);
            };
            hooks.uiPointer = [&](PointerEvent::Type type, int32_t id, Vec2 p) {
                return display->uiPointer(type, id, p);
            };
        }
        driver = std::make_unique<ScenarioDriver>(world, std::move(source), std::cout, hooks);
    }

    // A hidden page may be ended by the browser without another frame: the store is kept then.
    mainloop::whenHidden(keepStore);

    const float fixedStep = 1.0f / 60.0f;
    float headlessSeconds = opt.seconds >= 0 ? opt.seconds : 10.0f;
    bool firstFrameReported = false;
    auto last = SteadyClock::now();
    int exitCode = 0;

    while (true) {
        auto frameStart = SteadyClock::now();
        if (windowed) {
            if (!display->pumpEvents(input)) break;
        } else {
            input.beginFrame();
        }
        if (driver) {
            auto st = driver->step();
            if (st != ScenarioDriver::Status::Running) {
                exitCode = driver->exitCode();
                break;
            }
        }
        float dt = fixedStep;
        if (windowed && !opt.fixedStep) {
            dt = static_cast<float>(std::chrono::duration<double>(frameStart - last).count());
            dt = std::clamp(dt, 1.0f / 1000.0f, 0.1f);
        }
        last = frameStart;
        world.tick(dt);
        if (windowed) {
            if (qualitySeen != PlayerSettings::generation()) {
                qualitySeen = PlayerSettings::generation();
                const RenderChoice now = renderChoice(PlayerSettings::current().quality, opt);
                if (!(now == quality)) display->setRenderScale(now.scale, now.lighting);
                quality = now;
            }
            display->render(world);
            display->present();
            if (!firstFrameReported && world.activeScene()) {
                firstFrameReported = true;
                stats.coldStartSeconds = secondsSince(t0);
            }
            if (mixerPending) {
                mixerPending = false;
                openMixer(world, mixer);
            }
        }
        stats.add(secondsSince(frameStart));
        if (world.quitRequested()) break;
        if (!driver && !windowed && world.clock().time >= headlessSeconds) break;
        mainloop::endFrame();
    }

    if (!opt.screenshot.empty()) {
        if (windowed) {
            display->render(world);
            if (!display->saveScreenshot(opt.screenshot)) exitCode = exitCode ? exitCode : 3;
        } else {
            log::warn("--screenshot needs a window; none was written");
        }
    }
    if (!driver && !windowed) printSummary(world);
    if (opt.fpsReport) std::cerr << stats.report(windowed) << std::flush;
    mainloop::whenHidden(nullptr);
    keepStore();
    // What the run saved reaches the disk before the game ends; a disk that takes none of it
    // (full, read-only, held by another program) gets a few seconds, then the game ends with
    // the disk as it was before those writes (logged).
    diskwriter::shutdown(std::chrono::seconds(3));
    Settings::install(nullptr);
    mainloop::ended(exitCode);
    return exitCode;
}

}  // namespace sg

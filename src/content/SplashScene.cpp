/*
 * Builds the opening scene in code and wires it to a single OWSplash component. Timings and the
 * update key come from the splash section of menu.json, with built-in values behind them. The
 * builder then makes one canvas with three full-size screens, for the splash, the update notice
 * and the loading step, and stores each in the component as it is made. Control can pass from the
 * update notice to loading through the Continue button, and the loader's target is the OpenWorld
 * scene.
 */
#include "content/SplashScene.h"

#include "ads/AdManager.h"
#include "content/AdsObjects.h"
#include "content/UiKit.h"
#include "menus/GameLanguage.h"
#include "menus/OWSplash.h"
#include "content/MenuScreens.h"
#include "platform/DataFile.h"
#include "platform/Localization.h"
#include "platform/ReferenceCheck.h"
#include "platform/World.h"
#include "platform/ui/Canvas.h"
#include "world/LoadingScreen.h"

namespace sl::content {

namespace {

// The initial values here double as the fallbacks that LoadSplashData passes to each read.
struct SplashData {
    OWSplash::Timeline timeline;
    std::string updateKey = "UpdateNotice1";
    int loadingDelay = 2;
};

SplashData LoadSplashData(World& world) {
    SplashData d;
    const DataFile file =
        DataFile::Read(Localization::DataDir() / "menu.json", world.GetLog(), "Splash", "using the built-in splash");
    const DataNode j = file.Root().Section("splash");
    // This must stay a reference: the reads below write through it into d, which is what gets
    // returned.
    OWSplash::Timeline& t = d.timeline;
    // The current value goes in as the fallback, and 0 and 10 as the limits; the other timeline
    // entries follow the same pattern.
    t.beforeCompany = j.Number("beforeCompany", t.beforeCompany, 0.0f, 10.0f);
    t.company = j.Number("company", t.company, 0.0f, 10.0f);
    t.presents = j.Number("presents", t.presents, 0.0f, 10.0f);
    t.gap = j.Number("gap", t.gap, 0.0f, 10.0f);
    t.logo = j.Number("logo", t.logo, 0.0f, 10.0f);
    t.bottomLogo = j.Number("bottomLogo", t.bottomLogo, 0.0f, 10.0f);
    t.afterAd = j.Number("afterAd", t.afterAd, 0.0f, 10.0f);
    d.updateKey = j.Text("updateKey", d.updateKey);
    d.loadingDelay = j.Int("loadingDelay", d.loadingDelay, 0, 60);
    return d;
}

}  // namespace

void BuildSplashScene(World& world) {
    // Comes before any label below is built from a term.
    ApplyStoredLanguage(world);
    const SplashData data = LoadSplashData(world);
    // Kept across loads: the interstitial service and the stored quality, applied at start.
    const Ref<AdManager> ads = AddInterstitialAd(world, LoadAdsData(world));
    AddQualityManager(world);

    GameObject& root = world.CreateObject("Splash");
    auto& splash = root.AddComponent<OWSplash>();
    splash.timeline = data.timeline;
    splash.UpdateKey = data.updateKey;
    splash.FullScreenAd = ads;

    GameObject& canvas = world.CreateObject("Canvas", &root);
    canvas.AddComponent<Canvas>().expand = true;
    canvas.AddComponent<RectTransform>().Stretch();
    const UiKit ui{world};

    GameObject& screen = ui.Fill("SplashScreen", canvas);
    ui.Picture(screen, "", Color::Black());
    splash.SplashScreen = &screen;
    // The field takes the label's game object, not the label itself. This label and Presents sit
    // 140 apart (60 and -80); with centred boxes their half heights take 80 + 45 = 125, leaving a
    // gap of 15.
    splash.CompanyLogo = &ui.Label("CompanyLogo", screen, {.term = "SplashCompany", .offset = {0, 60},
                                                           .size = {1400, 160}, .fontSize = 96, .active = false})
                              .GetGameObject();
    splash.Presents = &ui.Label("Presents", screen, {.term = "SplashPresents", .offset = {0, -80}, .size = {1000, 90},
                                                     .fontSize = 48, .active = false})
                           .GetGameObject();
    // Shares the middle of the screen with the company pair, so the two pairs would overlap if
    // active together.
    splash.Logo = &ui.Label("Logo", screen, {.term = "SplashTitle", .offset = {0, 80}, .size = {1600, 220},
                                             .fontSize = 160, .color = kHighlightColor, .active = false})
                       .GetGameObject();
    splash.BottomLogo = &ui.Label("BottomLogo", screen, {.term = "SplashTagline", .offset = {0, -100},
                                                         .size = {1400, 90}, .fontSize = 48, .active = false})
                             .GetGameObject();

    GameObject& update = ui.Fill("UpdateScreen", canvas, false);
    ui.Picture(update, "", Color::Black());
    GameObject& card = ui.Panel("UpdateCard", update, {.size = {1200, 620}});
    ui.Label("Title", card, {.term = "UpdateTitle", .anchor = {0.5f, 1}, .offset = {0, -40}, .size = {1100, 100},
                             .fontSize = 64, .color = kHighlightColor});
    ui.Label("Body", card, {.term = "UpdateBody", .offset = {0, 30}, .size = {1100, 240}, .fontSize = 40});
    // The call is bound to this scene's splash component, so the component must exist before the
    // button is made.
    ui.MakeButton("UpdateContinue", card,
                  {.caption = "Continue", .anchor = {0.5f, 0}, .offset = {0, 40}, .size = {420, 110}},
                  "ShowLoadingScreen", Call(splash, &OWSplash::ShowLoadingScreen));
    splash.UpdateScreen = &update;

    GameObject& loading = ui.Fill("LoadingScreen", canvas, false);
    ui.Picture(loading, "", Color::Black());
    auto& loader = loading.AddComponent<LoadingScreen>();
    // Must match a name registered in RegisterScenes.
    loader.SceneToLoad = "OpenWorld";
    loader.LoadDelay = data.loadingDelay;
    ui.Label("LoadingLabel", loading, {.term = "Loading", .anchor = {0.5f, 0.2f}, .size = {800, 100}, .fontSize = 56});
    splash.LoadingScreen = &loading;

    // Runs last, once the screens, labels and button call above are all assigned.
    CheckSceneReferences(world, "Splash");
}

}  // namespace sl::content

#include "content/LoadingScene.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "content/AdsObjects.h"
#include "world/LoadingScreen.h"

namespace sl::content {

namespace {

int ReadLoadingDelay(World& world, int fallback) {
    const auto path = Localization::DataDir() / "world.json";
    std::ifstream in(path);
    if (!in) return fallback;
    try {
        return nlohmann::json::parse(in).value("loadingDelay", fallback);
    } catch (const nlohmann::json::exception& e) {
        world.GetLog().Write("OWLoading: " + path.string() + ": " + e.what());
        return fallback;
    }
}

}  // namespace

void BuildOWLoadingScene(World& world) {
    // The road into the world brings the interstitial service with it, kept across loads, as
    // the splash screen does; a world started directly has none and shows no interstitials.
    AddInterstitialAd(world, LoadAdsData(world));

    GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<RectTransform>().Stretch();

    GameObject& screen = world.CreateObject("LoadingScreen", &canvas);
    screen.AddComponent<RectTransform>().Stretch();
    screen.AddComponent<Image>().color = Color::Black();
    auto& loader = screen.AddComponent<LoadingScreen>();
    loader.SceneToLoad = "OpenWorld";
    loader.LoadDelay = ReadLoadingDelay(world, loader.LoadDelay);

    GameObject& label = world.CreateObject("LoadingLabel", &screen);
    auto& rt = label.AddComponent<RectTransform>();
    rt.SetAnchor({0.5f, 0.2f});
    rt.sizeDelta = {800, 100};
    label.AddComponent<Text>().fontSize = 56.0f;
    label.AddComponent<LocalizedText>("Loading");
}

}  // namespace sl::content

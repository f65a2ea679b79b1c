#include "content/LoadingScene.h"

#include "platform/DataFile.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/ReferenceCheck.h"
#include "platform/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "content/AdsObjects.h"
#include "content/UiKit.h"
#include "world/LoadingScreen.h"

namespace sl::content {

namespace {

int ReadLoadingDelay(World& world, int fallback) {
    const DataFile file = DataFile::Read(Localization::DataDir() / "world.json", world.GetLog(), "OWLoading",
                                         "using the built-in delay");
    return file.Root().Int("loadingDelay", fallback, 0, 60);
}

}  // namespace

void BuildOWLoadingScene(World& world) {
    // The road into the world brings the interstitial service with it, kept across loads, as
    // the splash screen does; a world started directly has none and shows no interstitials.
    AddInterstitialAd(world, LoadAdsData(world));

    GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<Canvas>().expand = true;
    canvas.AddComponent<RectTransform>().Stretch();

    const UiKit ui{world};
    GameObject& screen = ui.Fill("LoadingScreen", canvas);
    ui.Picture(screen, "", Color::Black());
    auto& loader = screen.AddComponent<LoadingScreen>();
    loader.SceneToLoad = "OpenWorld";
    loader.LoadDelay = ReadLoadingDelay(world, loader.LoadDelay);

    // Centred on a point a fifth of the way up (the kit's labels pivot on their anchor instead).
    GameObject& label = world.CreateObject("LoadingLabel", &screen);
    auto& rt = label.AddComponent<RectTransform>();
    rt.SetAnchor({0.5f, 0.2f});
    rt.sizeDelta = {800, 100};
    label.AddComponent<Text>().fontSize = 56.0f;
    label.AddComponent<LocalizedText>("Loading");
    CheckSceneReferences(world, "OWLoading");
}

}  // namespace sl::content

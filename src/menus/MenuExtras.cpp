#include "menus/MenuExtras.h"

#include "platform/SceneOps.h"
#include "platform/Services.h"
#include "platform/World.h"

namespace sl {

void SaveScreenShot::OnClick() {
    std::vector<ObjectRef> hidden;
    for (const ObjectRef& o : HideWhileCapturing)
        if (const GameObject* obj = o.Get(); obj && obj->IsActiveSelf()) hidden.push_back(o);
    for (const ObjectRef& o : hidden) Show(o, false);
    GetServices(GetWorld()).CaptureScreenshot(FileName, Album);
    if (!hidden.empty()) StartSequence(ShowAgain(std::move(hidden)));
}

Sequence SaveScreenShot::ShowAgain(std::vector<ObjectRef> hidden) {
    // The picture is taken when this frame is drawn; the menu comes back on the next.
    co_await NextFrame();
    for (const ObjectRef& o : hidden) Show(o, true);
}

void URLonClick::OnClick() { GetServices(GetWorld()).OpenURL(myUrl); }

}  // namespace sl

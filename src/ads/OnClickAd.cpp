#include "ads/OnClickAd.h"

#include "platform/Services.h"
#include "platform/World.h"
#include "profile/ProfileKeys.h"

namespace sl {

void OnClickAd::exit() {
    Prefs().SetString(keys::ExitAd, "Yes");
    Prefs().Save();
    GetServices(GetWorld()).Quit();
}

}  // namespace sl

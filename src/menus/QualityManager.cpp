/*
 * Turns a stored quality name into an engine level and applies it through the world's services.
 * Awake routes three messages to the same setters that direct callers use, and Start applies the
 * saved choice. The setters change the engine level only and write neither the preference nor
 * Quality.
 */
#include "menus/QualityManager.h"

#include "platform/GameObject.h"
#include "platform/Preferences.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "profile/ProfileKeys.h"

namespace sl {

// The match is exact and case sensitive: "High" gives 4, "high" gives -1.
int QualityManager::LevelOf(std::string_view name) {
    if (name == "High") return kHighLevel;
    if (name == "Medium") return kMediumLevel;
    if (name == "Low") return kLowLevel;
    return -1;
}

void QualityManager::Awake() {
    GetGameObject().SetKeepAcrossLoads();
    OnMessage("SetHighQuality", [this](const MessageArg&) { SetHighQuality(); });
    OnMessage("SetMediumQuality", [this](const MessageArg&) { SetMediumQuality(); });
    OnMessage("SetLowQuality", [this](const MessageArg&) { SetLowQuality(); });
}

void QualityManager::Start() {
    Quality = Prefs().GetString(keys::Quality, keys::QualityDefault);
    int level = LevelOf(Quality);
    if (level < 0) {
        // A hand-edited or future value: the default level, not a level the game never offers.
        GetLog().Write("QualityManager: stored quality \"" + Quality + "\" is unknown; using " +
                       keys::QualityDefault);
        // Only the applied level falls back; Quality and the stored preference keep the unknown
        // name.
        level = kMediumLevel;
    }
    GetServices(GetWorld()).SetQualityLevel(level);
}

void QualityManager::SetHighQuality() { GetServices(GetWorld()).SetQualityLevel(kHighLevel); }
void QualityManager::SetMediumQuality() { GetServices(GetWorld()).SetQualityLevel(kMediumLevel); }
void QualityManager::SetLowQuality() { GetServices(GetWorld()).SetQualityLevel(kLowLevel); }

}  // namespace sl

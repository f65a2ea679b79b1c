#pragma once
// The police of the open world, for its scene builder to add: the cop cars (a police body with
// roof lights that take turns, a looped siren, one collider on the police layer, an AI driver
// that chases the player, its chase detection, busting, stuck recovery and chatter), the shared
// bust meter, the pursuit read-out under the delivery's health ("InPursuitTag": the title, the
// meter and the status line), and the delivery places' behaviour (the drop-off, the pick-up zone, the delivery
// cars' hits). Numbers and the radio lines come from data/police.json.
//
// Object names: "CopCar<i>" with "CopCar<i>/RedLight" and "CopCar<i>/BlueLight", "BustManager",
// "InPursuitTag" with "BustMeter" and "BustingText".

#include <string>
#include <vector>

#include "platform/Handle.h"
#include "platform/Render.h"

namespace sl {
class AudioManager;
class GameObject;
class GameplayManager;
class MusicPlayer;
class World;
}  // namespace sl

namespace sl::content {

struct CityLayout;

struct PoliceSettings {
    int copCars = 1;
    std::string car = "Kestrel";
    Color paint{0.08f, 0.1f, 0.16f, 1};
    int layer = 9;
    int detectionRadius = 100;
    int navigationMode = 1;
    std::string targetTag = "Player";
    float maximumSpeed = 175.0f;
    float pace = 1.0f;
    float bustRadius = 10.0f;
    float bustTime = 5.0f;
    float increaseRate = 1.0f;
    float decreaseRate = 1.0f;
    float stuckThreshold = 3.0f;
    float reverseTime = 2.0f;
    float flashInterval = 0.5f;
    float ramSpeed = 8.0f;        // m/s of closing speed that makes a crash with the player a ram
    float ramStunSeconds = 3.0f;
    std::string sirenClip = "CopChase";  // a clip of the library; none: a silent siren
    // The radio lines (clips of the library) the chatter picks one of, for each event; a name
    // the library lacks is left out, and an empty list keeps that event silent.
    struct Chatter {
        std::vector<std::string> seen{"CopSeen1", "CopSeen2", "CopSeen3"};
        std::vector<std::string> busting{"CopBusting1", "CopBusting2", "CopBusting3"};
        std::vector<std::string> hit{"CopHit1", "CopHit2", "CopHit3"};
        std::vector<std::string> lost{"CopLost1", "CopLost2", "CopLost3"};
    } chatter;
};

PoliceSettings LoadPoliceSettings(World& world);

// Builds one cop car at the origin, hidden, wired to hub (which may be null for a bench).
GameObject* BuildCopCar(World& world, const PoliceSettings& s, int index, GameplayManager* hub,
                        const Ref<MusicPlayer>& music, const Ref<AudioManager>& audio);

void AddPoliceObjects(World& world, GameObject& canvas, GameplayManager& hub, const CityLayout& city,
                      const Ref<MusicPlayer>& music, const Ref<AudioManager>& audio);

}  // namespace sl::content

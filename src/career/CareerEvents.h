#pragma once
// The career's event lines (data/career.json): the drag line and the drift line, one card per
// event, and the rules the career screens share: a card's lock from the line's progress key,
// launching an event (the settings, the prize, the car indices and the scene), and settling a
// finished event on the results screen (the payout and the line moved on).

#include <cstdint>
#include <string>
#include <vector>

namespace sl {

class Preferences;
class Random;
class World;

struct CareerEvent {
    std::string Title;            // the card's heading (a localized term)
    std::string MissionName;      // the event's own key: "Win" once won
    int32_t myMissionIndex = 0;   // its place in its line
    int32_t MissionReward = 0;
    int32_t EnemyCarIndex = 0;
    int32_t MissionTime = 0;
    int32_t maxCarForMission = 0; // a car index below this is never favoured by the draw
    bool forcedWin = false;       // always favoured
    bool isDrift = false;
};

struct CareerLines {
    std::vector<CareerEvent> drag;
    std::vector<CareerEvent> drift;
    const std::vector<CareerEvent>& Line(bool drift) const { return drift ? this->drift : drag; }
};

// The lines from data/career.json; a bad entry is left out with one log line, a missing file
// gives no events.
CareerLines LoadCareerEvents(World& world);

// "CurrentDriftMission" for the drift line, else "CurrentMission".
const char* LineKey(bool drift);
// The line's next open event; a fresh profile stores `seed` (the first card's index) first.
int32_t LineProgress(Preferences& prefs, bool drift, int32_t seed);
bool IsLocked(const CareerEvent& e, int32_t progress);
bool IsWon(const Preferences& prefs, const CareerEvent& e);
// The card a line opens on: its progress, kept on the last card once the whole line is won.
int32_t SelectedCard(Preferences& prefs, const std::vector<CareerEvent>& line);

// A uniform draw in 0..17 that is favourable on 5, 6, 9, 11, 14, 16 or 17.
bool FavourableDraw(Random& random);

// Launching a card: the career settings, the prize in "CurrentMoney", the car indices and the
// event scene in the loading static. Returns whether the event is favoured; a favoured event
// loads at once, any other waits for the player to take the offer.
bool PrepareEvent(World& world, const CareerEvent& e);

// Launching a time trial on "Track1" (the police races are time trials against the police car):
// the settings, the prize and the player's car. Returns whether it is favoured.
bool PrepareTimeTrial(World& world, int32_t reward, bool isCop);

// The results screen's continue: clears the last result, pays a win and moves the line on
// (never backwards), all in one commit. Returns the scene the loading scene opens next.
std::string SettleEvent(World& world);

}  // namespace sl

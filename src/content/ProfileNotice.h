#pragma once
// Tells the player, in the window, when their profile did not simply open: it was damaged and
// kept aside under a new name while a new one started, a few of its values could not be read,
// or progress cannot be saved this session (and why). A card at the top of the screen over
// play: it never pauses the game or takes the taps meant for what lies outside it, and its OK
// button puts it away for the rest of the run. The store's own lines say the same in the log.

#include <string>

namespace sl {
class World;
}

namespace sl::content {

// The card's objects, for scripts and tests.
inline constexpr const char* kProfileNotice = "ProfileNotice";
inline constexpr const char* kProfileNoticeOk = "DismissProfileNotice";

// Adds the card to the scene being built when the world's store has something to tell and the
// player has not put it away in this run.
void AddProfileNotice(World& world);

}  // namespace sl::content

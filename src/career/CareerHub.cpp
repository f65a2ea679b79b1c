#include "career/CareerHub.h"

#include <string>
#include <utility>

#include "career/GameManager.h"
#include "career/RaceTimer.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/SceneOps.h"
#include "platform/Scenes.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/Text.h"
#include "profile/ProfileKeys.h"

namespace sl {

namespace {

constexpr float kLaunchDelay = 0.5f;

void SetTerm(Text* label, const std::string& term, World& world) {
    if (!label) return;
    // A localized label is given the term itself; a plain one gets the text translated once, at
    // this moment.
    if (auto* localized = label->GetComponent<LocalizedText>())
        localized->SetTerm(term);
    else
        label->SetText(GetLocalization(world).Translate(term));
}

}  // namespace

void CareerHub::OnEnable() {
    Preferences& prefs = Prefs();
    for (int line = 0; line < 2; ++line) {
        // Reads Lines, so they have to be filled before the hub is enabled. Each enable returns
        // both lines to their progress card, dropping where the player had browsed to.
        Views[static_cast<size_t>(line)].Shown = SelectedCard(prefs, Lines.Line(line == 1));
        ShowCard(line);
    }
    Show(WinPoup, false);
    if (Text* money = MoneyLabel.Get()) money->SetText("$ " + std::to_string(prefs.GetInt(keys::Money)));
    if (Text* best = BestTimeLabel.Get()) {
        // Stored in milliseconds, with 0 meaning no time yet: 83450 is formatted as 83.45 seconds.
        const int32_t ms = prefs.GetInt(keys::MissionTime);
        best->SetText(ms > 0 ? RaceTimer::Format(static_cast<float>(ms) / 1000.0f) : "--:--:--");
    }
}

const CareerEvent* CareerHub::Card(int line) const {
    const auto& events = Lines.Line(line == 1);
    const int32_t shown = Views[static_cast<size_t>(line)].Shown;
    // Covers the empty line too, where Shown is 0 but there is no card 0.
    if (shown < 0 || shown >= static_cast<int32_t>(events.size())) return nullptr;
    return &events[static_cast<size_t>(shown)];
}

bool CareerHub::CardLocked(int line) {
    const CareerEvent* e = Card(line);
    if (!e) return true;
    // A card was found, so the line has a front(). Its index seeds the progress on a fresh
    // profile, which means that even this check can write to the preferences.
    return IsLocked(*e, LineProgress(Prefs(), line == 1, Lines.Line(line == 1).front().myMissionIndex));
}

void CareerHub::ShowCard(int line) {
    LineView& view = Views[static_cast<size_t>(line)];
    const CareerEvent* e = Card(line);
    World& world = GetWorld();
    // With no card, only the button and the status change; title, prize and place keep their
    // earlier text.
    if (!e) {
        if (Button* race = view.Race.Get()) race->interactable = false;
        SetTerm(view.Status.Get(), "CareerLocked", world);
        return;
    }
    const bool locked = CardLocked(line);
    SetTerm(view.Title.Get(), e->Title, world);
    if (Text* prize = view.Prize.Get()) prize->SetText("$ " + std::to_string(e->MissionReward));
    if (Text* place = view.Place.Get())
        place->SetText(std::to_string(view.Shown + 1) + "/" + std::to_string(Lines.Line(line == 1).size()));
    if (Button* race = view.Race.Get()) race->interactable = !locked;
    SetTerm(view.Status.Get(), locked ? "CareerLocked" : "CareerRaceNow", world);
    Show(view.ContentLocked, locked);
    Show(view.WonBadge, IsWon(Prefs(), *e));
    GetLog().Write(std::string("CareerHub: ") + e->MissionName + (locked ? ": Locked" : ": Available"));
}

void CareerHub::Fwd(int line) {
    const int32_t count = static_cast<int32_t>(Lines.Line(line == 1).size());
    if (count == 0) return;
    LineView& view = Views[static_cast<size_t>(line)];
    // Wraps at the end: with 5 cards, 4 goes to 0.
    view.Shown = (view.Shown + 1) % count;
    ShowCard(line);
}

void CareerHub::Back(int line) {
    const int32_t count = static_cast<int32_t>(Lines.Line(line == 1).size());
    if (count == 0) return;
    LineView& view = Views[static_cast<size_t>(line)];
    // Adding count first keeps the left side from going negative, since -1 % 5 is -1 in C++. With
    // 5 cards, 0 goes to (0 + 5 - 1) % 5 = 4.
    view.Shown = (view.Shown + count - 1) % count;
    ShowCard(line);
}

void CareerHub::PlayCard(int line) {
    const CareerEvent* e = Card(line);
    // Checks the lock again instead of relying on the Race button being disabled, so a locked
    // event is not launched by another route.
    if (!e || CardLocked(line)) return;
    // Everything the race needs, the level included, is written before the result is known. The
    // offer's WaitAndLoad therefore only has to load, and closing the offer leaves values that the
    // next launch overwrites.
    if (PrepareEvent(GetWorld(), *e)) {
        StartSequence(LoadAfter(kLaunchDelay));
        return;
    }
    Show(WinPoup, true);
}

void CareerHub::WaitAndLoad() {
    Show(WinPoup, false);
    GetWorld().Scenes().Load("Loading");
}

void CareerHub::CloseOffer() { Show(WinPoup, false); }

void CareerHub::BackToWorld() { GetWorld().Scenes().Load("OWLoading"); }

void CareerHub::GoPoliceRaces() { StartSequence(LoadLevelAfter("PoliceRaces", kLaunchDelay)); }
void CareerHub::GoTimeTrial() { StartSequence(LoadLevelAfter("TimeTrial", kLaunchDelay)); }
void CareerHub::GoOnline() { StartSequence(LoadLevelAfter("Multiplayer", kLaunchDelay)); }

// Takes the string by value because the sequence goes on after the caller returns; a reference to
// the temporary made from the literal would dangle during the wait.
Sequence CareerHub::LoadLevelAfter(std::string level, float seconds) {
    co_await WaitSeconds(seconds);
    GetLoadingLevel(GetWorld()).Level = std::move(level);
    GetWorld().Scenes().Load("Loading");
}

// Sets no level of its own, so Level must already hold the target, as it does after PrepareEvent.
Sequence CareerHub::LoadAfter(float seconds) {
    co_await WaitSeconds(seconds);
    GetWorld().Scenes().Load("Loading");
}

}  // namespace sl

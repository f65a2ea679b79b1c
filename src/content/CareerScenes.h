#pragma once
// The career's menu scenes: the hub "Underground" (the drag and drift lines, built from
// data/career.json) and the results screen "Stats".
//
// Object names a script can reach: "BackButton", "MoneyLabel", "BestTime"; per line
// ("DragLine", "DriftLine"): "Title", "Place", "Prize", "WonBadge", "ContentLocked", "RaceButton" (its
// "Label" says RACE NOW or LOCKED), "Prev", "Next"; the offer "WinPoup" with "RaceAnyway" and
// "CloseOffer". Stats: "RaceStatus", "Money", "Time", "Points", "StylePoints", "Continue".

namespace sl {
class World;
}

namespace sl::content {

void BuildCareerHubScene(World& world);
void BuildStatsScene(World& world);

}  // namespace sl::content

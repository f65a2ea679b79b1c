#pragma once
// The garage shop's part of the open world: the screen GarageMainUI with its GarageManager and
// every page of it (browse, modify, paint, vinyls, wheels, neons, smoke, upgrades), the
// signature car's panel, the not-enough-money offer, the page cameras around the turntable,
// and the grant a signature video pays. Prices, the upgrade price, the offer's amounts and the
// cameras come from data/garage.json.
//
// It also makes every car record current (the roster loaded once), before anything in the
// world wakes and copies a record.
//
// Buttons are bound under the operation they call: "Next", "Previous", "SelectCar", "BuyCar",
// "ToModifyMain", "ToColors", "ToVinyls", "ToRims", "ToNeons", "ToSmoke", "ToUpgrades", "Back",
// "BackToGame", "ShowRimTab", "SelectOrShow" (a card), "Buy" (a card's buy button),
// "ShowEngineUpgradeDetails" and its sisters, "UpgradeCar", "ShowSignatureMenu",
// "WatchVideo" (a signature tag), "ShowRewarded", "ShowGoldRewarded", "CloseRewardedMenu",
// "CloseSignatureMenu".

namespace sl {
class GameObject;
class GameplayManager;
class World;
}  // namespace sl

namespace sl::content {

void AddGarageScreen(World& world, GameObject& canvas, GameplayManager& hub);

}  // namespace sl::content

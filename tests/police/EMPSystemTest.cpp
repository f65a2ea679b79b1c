// The player's EMP: what a racer-mode press reaches, the cooldown, the stock and its two
// refills through the popup, the cop-mode field and its end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameStep.h"
#include "ads/AdScene.h"
#include "content/AdsObjects.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/SceneOps.h"
#include "platform/World.h"
#include "platform/input/Input.h"
#include "platform/media/AudioSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIQuery.h"
#include "platform/vehicles/CarCatalog.h"
#include "platform/vehicles/VehicleController.h"
#include "police/AICarBust.h"
#include "police/CopCarBust.h"
#include "police/EMPSystem.h"
#include "police/ImpoundPulseControl.h"
#include "police/PoliceHost.h"
#include "progression/OWCreditManager.h"

namespace sl {

namespace emp_system_test {

// The layer index shared by the cops here. Scene turns it into a mask for the EMP's search with
// LayerBit, so a collider on another layer, such as 3 in the off-layer case, is outside that
// search.
constexpr int kCopLayer = 9;

// Stands in for the game's police host. The interface's other calls do nothing, and the count of
// CopEMPActivated calls lets the cop-mode test check that one press is announced once.
class Hub : public Component, public PoliceHost {
public:
    int empActivated = 0;
    bool CopChaseOn() const override { return false; }
    void SetCopChaseEnded(int, bool) override {}
    void ChaseStarted() override {}
    void ChaseEnded() override {}
    void PlayerBusted() override {}
    void CopEliminated(int) override {}
    void CopEMPActivated() override { ++empActivated; }
};

// Starts active, so a test can tell that the field's end reached it through ImpoundPulseControl:
// the flag turns false in DeactivateImpoundPulse and nowhere else.
class Pulse : public Component, public ImpoundPulseControl {
public:
    bool active = true;
    bool IsImpoundPulseActive() const override { return active; }
    void DeactivateImpoundPulse() override { active = false; }
};

// A cop (or anything on a layer) whose nearest surface lies `distance` metres along +x from
// the player: small sphere colliders, one per entry of `colliders`.
struct CopDef {
    // Measured to the collider's surface, not its centre; Scene adds the radius when it places the
    // cop.
    float distance = 10.0f;
    // Goes on the child objects that hold the colliders, while the tag goes on their parent. A hit
    // has to be traced from the collider up to the cop.
    int layer = kCopLayer;
    bool tagged = true;
    int colliders = 1;
};

// A world with the player at the origin, the EMP button with everything it refers to, and the
// requested cops. The raw pointers belong to objects of the world and are good only while those
// objects exist.
struct Scene {
    World world{7};
    Hub* hub = nullptr;
    GameObject* player = nullptr;
    EMPSystem* emp = nullptr;
    Button* button = nullptr;
    OWCreditManager* credits = nullptr;
    Ref<OWReward> reward;
    std::vector<CopCarBust*> cops;

    static constexpr float kColliderRadius = 0.05f;

    // All objects are created and wired between BeginBuild and EndBuild, so EMPSystem finds its
    // references set when it wakes. The cooldown is a parameter for the same reason: its value is
    // checked at waking, and setting it on a finished Scene would come too late for that check.
    explicit Scene(std::vector<CopDef> defs = {}, float racerCooldown = 5.0f) {
        const content::AdsData ads = test::Data(test::Network(1.0f, 0.125f), test::Network(0.0f, 0.125f));
        world.BeginBuild();
        GameObject& canvas = world.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        reward = content::AddRewardedAds(world, canvas, ads);
        credits = &world.CreateObject(OWCreditManager::kObjectName).AddComponent<OWCreditManager>();
        hub = &world.CreateObject("GameplayManager").AddComponent<Hub>();
        player = &world.CreateObject("PlayerCar");
        player->SetTag("Player");
        for (size_t i = 0; i < defs.size(); ++i) {
            const CopDef& d = defs[i];
            GameObject& cop = world.CreateObject("Cop" + std::to_string(i));
            if (d.tagged) cop.SetTag("Enemy");
            for (int c = 0; c < d.colliders; ++c) {
                GameObject& part = world.CreateObject("Collider" + std::to_string(c), &cop);
                part.SetLayer(d.layer);
                part.AddComponent<SphereCollider>(kColliderRadius);
            }
            auto& bust = cop.AddComponent<CopCarBust>();
            bust.gameplayManager = hub;
            // Index i here matches defs[i], so a test can read the shocks of the cop it described.
            cops.push_back(&bust);
            // The other cops stand far down +z, out of every reach but their own.
            cop.GetTransform().SetPosition({d.distance + kColliderRadius, 0, 200.0f * static_cast<float>(i)});
        }
        GameObject& b = world.CreateObject("EMPButton", &canvas);
        button = &b.AddComponent<Button>();
        emp = &b.AddComponent<EMPSystem>();
        // The listener holds this Scene's address, so a Scene must not be copied or moved once
        // built. Tests press through the button, which lets its interactable flag block a press as
        // it would in play.
        button->onClick.AddListener("ActivateEMP", [this] { emp->ActivateEMP(); });
        emp->racerCooldownTime = racerCooldown;
        emp->copCarLayer = LayerBit(kCopLayer);
        emp->gameplayManager = hub;
        emp->rewardManager = reward;
        emp->creditManager = credits;
        emp->empStockText = &world.CreateObject("Stock", &b).AddComponent<Text>();
        emp->empUI = &world.CreateObject("InReach", &b);
        emp->empTagUI = &world.CreateObject("GetMore", &b);
        GameObject& bar = world.CreateObject("Bar", &b);
        emp->cooldownFillBar = &bar.AddComponent<Image>();
        GameObject& notice = world.CreateObject("Notice", &canvas);
        emp->miniNotification = &notice;
        emp->notificationText = &notice.AddComponent<Text>();
        GameObject& popup = world.CreateObject("EMPPopup", &canvas);
        emp->EMPPopup = &popup;
        emp->PaidButton = &world.CreateObject("EMPPaidButton", &popup).AddComponent<Button>();
        // Hidden from the start, so a popup that is shown later was opened by a press.
        popup.SetActive(false);
        world.EndBuild();
        Seconds(0.5);  // the reward controller loads its first video
    }
    // Counts unscaled time because the popup sets timeScale to 0: a loop waiting on scaled time
    // would never end while it is open. The 1e-9 keeps a rounding error in the summed frames from
    // adding one more step.
    void Seconds(double s) {
        const double until = world.GetTime().unscaledTime + s;
        while (world.GetTime().unscaledTime + 1e-9 < until) world.Step(kFrame);
    }
    std::string Notice() { return emp->notificationText->GetText(); }
    std::string Term(const char* term) { return GetLocalization(world).Translate(term); }
    // An empty reference counts as not shown, so a check for false also passes when the field was
    // never set.
    bool Shown(const ObjectRef& o) { return o.Get() && o.Get()->IsLive(); }
    // Adds up shocks, not shocked cops: one cop hit through two colliders gives 2.
    int Shocks() const {
        int n = 0;
        for (const CopCarBust* c : cops) n += c->shockCount;
        return n;
    }
};

// Every case builds its own Scene and so starts with 3 charges. The first two cases bracket the 20
// m reach by surface distance: 19.9 m puts the collider's centre at 19.95 m and is a hit, 20.1 m
// is a miss. A cop is shocked once per collider found, which is why the last case expects 2.
TEST(EMPRacerMode, APressShocksTaggedCopCarsOnTheLayerWithinReach) {
    const struct {
        const char* name;
        CopDef cop;
        int shocks;
        bool hit;  // "EMPHit" and the cooldown
    } cases[] = {
        {"a cop at 19.9 m", {.distance = 19.9f}, 1, true},
        {"a cop at 20.1 m", {.distance = 20.1f}, 0, false},
        {"a cop off the layer", {.distance = 5.0f, .layer = 3}, 0, false},
        {"an untagged object on the layer", {.distance = 5.0f, .tagged = false}, 0, false},
        {"a cop with two colliders", {.distance = 12.0f, .colliders = 2}, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s(std::vector<CopDef>{c.cop});
        ASSERT_EQ(s.emp->currentEMPCount, 3);
        EXPECT_EQ(s.Shown(s.emp->empUI), c.hit) << "the in-reach cue shows exactly while cops are in reach";
        s.button->Click();
        EXPECT_EQ(s.Shocks(), c.shocks);
        EXPECT_EQ(s.emp->currentEMPCount, 2) << "every press costs a charge";
        EXPECT_EQ(s.emp->empStockText->GetText(), "2");
        EXPECT_EQ(s.Notice(), s.Term(c.hit ? "EMPHit" : "EMPWasted"));
        EXPECT_EQ(s.emp->isCooldownActive, c.hit);
        // A miss leaves the button usable at once; a hit locks it for the cooldown.
        EXPECT_EQ(s.button->interactable, !c.hit);
    }
}

// The cooldown runs 5 s on a bar that empties, then the button is ready again; the EMP key
// presses the button as a tap does.
TEST(EMPRacerMode, TheCooldownEmptiesItsBarAndTheKeyPressesTheButton) {
    Scene s(std::vector<CopDef>{{.distance = 8.0f}});
    // The key is down for exactly one frame, which must be enough for one press and must not give
    // two.
    GetInput(s.world).Hold(InputAction::Emp);
    s.world.Step(kFrame);
    GetInput(s.world).Release(InputAction::Emp);
    ASSERT_EQ(s.cops[0]->shockCount, 1);
    Image* bar = s.emp->cooldownFillBar.Get();
    EXPECT_TRUE(bar->GetGameObject().IsLive());
    EXPECT_FALSE(s.Shown(s.emp->empUI)) << "no in-reach cue during the cooldown";
    s.Seconds(2.5);
    // Half of the 5 s cooldown has passed, so half of the bar is left. The tolerance of 0.02
    // equals 0.1 s of cooldown, room for a few frames of rounding.
    EXPECT_NEAR(bar->GetFillAmount(), 0.5f, 0.02f);
    s.button->Click();
    EXPECT_EQ(s.cops[0]->shockCount, 1) << "the button does nothing while it cools down";
    // Completes the 5 s and adds two frames, since the end is noticed on a frame and not at the
    // exact instant.
    s.Seconds(2.5 + 2 * kFrame);
    EXPECT_FALSE(s.emp->isCooldownActive);
    EXPECT_TRUE(s.button->interactable);
    EXPECT_FALSE(bar->GetGameObject().IsLive());
    EXPECT_TRUE(s.Shown(s.emp->empUI));
}

// The reach is measured from the car the player drives now: the tag moves to a handed-over car.
TEST(EMPRacerMode, ReachFollowsThePlayerTagToAnotherCar) {
    Scene s(std::vector<CopDef>{{.distance = 8.0f}});
    ASSERT_TRUE(s.Shown(s.emp->empUI));
    s.world.BeginBuild();
    GameObject& other = s.world.CreateObject("DeliveryCar");
    // The cop stays near the old car at about x = 8, some 308 m from this one and far outside the
    // 20 m reach.
    other.GetTransform().SetPosition({-300, 0, 0});
    s.world.EndBuild();
    // The old car loses the tag first, so there are never two objects tagged Player.
    s.player->SetTag("Untagged");
    other.SetTag("Player");
    // Gives the cue two frames to be worked out again from the new car.
    s.Seconds(2 * kFrame);
    EXPECT_FALSE(s.Shown(s.emp->empUI));
    s.button->Click();
    EXPECT_EQ(s.cops[0]->shockCount, 0);
}

// A cooldown time that is not positive is reported when the button wakes; the bar stays empty.
TEST(EMPRacerMode, ANonPositiveCooldownTimeGivesAnEmptyBar) {
    Scene s(std::vector<CopDef>{{.distance = 8.0f}}, 0.0f);
    EXPECT_TRUE(s.world.GetLog().Contains("racerCooldownTime must be positive"));
    s.button->Click();
    // Also guards the division by the cooldown time: with 0 it would give infinity or NaN, and
    // neither compares equal to 0.
    EXPECT_EQ(s.emp->cooldownFillBar->GetFillAmount(), 0.0f);
    s.Seconds(2 * kFrame);
    EXPECT_TRUE(s.button->interactable);
}

// Out of stock: the cue asks for more, the next press opens the popup and stops the game; the
// money refill works once (with exactly 1000), and a video refill allows it again.
TEST(EMPStock, ThePopupStopsTheGameAndBothRefillsAddTwoCharges) {
    // With no cops every press is a miss and starts no cooldown, so presses can follow one another
    // without waiting.
    Scene s;
    for (int i = 0; i < 3; ++i) s.button->Click();
    EXPECT_EQ(s.emp->currentEMPCount, 0);
    EXPECT_TRUE(s.Shown(s.emp->empTagUI));
    EXPECT_FALSE(s.emp->isCooldownActive) << "wasted presses leave the button ready";

    // The fourth press finds the stock at 0 and opens the popup instead of spending a charge.
    s.button->Click();
    EXPECT_TRUE(s.Shown(s.emp->EMPPopup));
    EXPECT_EQ(s.world.GetTime().timeScale, 0.0f);
    EXPECT_TRUE(GetAudio(s.world).IsPaused());
    EXPECT_EQ(s.emp->currentEMPCount, 0) << "the stock never goes below 0";
    EXPECT_TRUE(s.emp->PaidButton->interactable);

    // Exactly the price, the smallest balance that is enough: 1000 - 1000 leaves 0.
    s.credits->AddMoney(1000);
    s.emp->PaidEMP();
    s.credits->UpdateCredits();
    EXPECT_EQ(s.credits->TotalMoney, 0);
    EXPECT_EQ(s.emp->currentEMPCount, 2);
    EXPECT_EQ(s.emp->PaidCount, 1);
    EXPECT_FALSE(s.Shown(s.emp->EMPPopup));
    EXPECT_EQ(s.world.GetTime().timeScale, 1.0f);
    EXPECT_FALSE(GetAudio(s.world).IsPaused());
    EXPECT_EQ(s.Notice(), s.Term("EMPAdded"));
    EXPECT_FALSE(s.Shown(s.emp->empTagUI));

    // A second paid refill is refused until a video refill, however it is asked for.
    s.button->Click();
    // Spends the second of the two refilled charges; the press after it meets an empty stock and
    // opens the popup.
    s.button->Click();
    s.button->Click();
    ASSERT_TRUE(s.Shown(s.emp->EMPPopup));
    EXPECT_FALSE(s.emp->PaidButton->interactable);
    s.credits->AddMoney(5000);
    // Called directly, past the disabled button, to show that PaidEMP itself refuses while
    // PaidCount is 1. The 5000 stays untouched.
    s.emp->PaidEMP();
    s.credits->UpdateCredits();
    EXPECT_EQ(s.credits->TotalMoney, 5000);
    EXPECT_EQ(s.emp->currentEMPCount, 0);

    // The video: the reward controller's grant pays the two charges once it was watched.
    s.emp->AdEMP();
    // PaidCount is cleared as soon as the video is asked for, while the two charges wait for the
    // grant.
    EXPECT_EQ(s.emp->PaidCount, 0);
    EXPECT_EQ(s.emp->currentEMPCount, 0) << "nothing before the video is watched";
    // Steps until the video offers its close button, for at most 640 frames, so a video that never
    // does fails the check below instead of hanging the test.
    for (int i = 0; i < 64 * 10 && UIQuery::FindClickables(s.world, "AdCloseButton").empty(); ++i) s.world.Step(kFrame);
    s.Seconds(0.5);  // the reward is in before the player closes the video
    EXPECT_EQ(s.emp->currentEMPCount, 2);
    auto close = UIQuery::FindClickables(s.world, "AdCloseButton");
    ASSERT_FALSE(close.empty());
    UIQuery::Click(*close[0]);
    s.Seconds(0.1);
    // Closing the video must not pay a second time: the stock stays at 2, not 4.
    EXPECT_EQ(s.emp->currentEMPCount, 2);
    EXPECT_FALSE(s.Shown(s.emp->EMPPopup));
    EXPECT_EQ(s.world.GetTime().timeScale, 1.0f);
    EXPECT_FALSE(GetAudio(s.world).IsPaused()) << "the sound comes back after the video, not before it";

    // Two presses use up the video's charges and the third opens the popup, where the paid button
    // can be checked again.
    s.button->Click();
    s.button->Click();
    s.button->Click();
    EXPECT_TRUE(s.emp->PaidButton->interactable) << "the video refill allows a paid one again";
}

TEST(EMPStock, TooLittleMoneyClosesThePopupAndSaysSo) {
    Scene s;
    // Three presses spend the stock, the fourth opens the popup.
    for (int i = 0; i < 4; ++i) s.button->Click();
    ASSERT_TRUE(s.Shown(s.emp->EMPPopup));
    // One short of the price of 1000.
    s.credits->AddMoney(999);
    s.emp->PaidEMP();
    s.credits->UpdateCredits();
    EXPECT_EQ(s.credits->TotalMoney, 999);
    EXPECT_EQ(s.emp->currentEMPCount, 0);
    // A refused payment does not use up the one paid refill.
    EXPECT_EQ(s.emp->PaidCount, 0);
    EXPECT_FALSE(s.Shown(s.emp->EMPPopup));
    EXPECT_EQ(s.world.GetTime().timeScale, 1.0f);
    EXPECT_EQ(s.Notice(), s.Term("LowMoney"));
    // No: time and sound come back; hiding the popup is its button's wiring.
    s.button->Click();
    // Called without the popup's own button, so only time and sound are checked here and not
    // whether the popup is hidden.
    s.emp->PopupNo();
    EXPECT_EQ(s.world.GetTime().timeScale, 1.0f);
    EXPECT_FALSE(GetAudio(s.world).IsPaused());
}

// The cop-mode field: a target within 25 m is slowed, one between 25 m and 37.5 m gets its
// speed back, and the field's end restores the last target and clears the impound step. A
// target destroyed meanwhile is skipped.
TEST(EMPCopMode, TheFieldSlowsWithinReachRestoresBeyondAndCleansUpAtItsEnd) {
    // Runs twice because the field keeps hold of its last target until it ends, and that target
    // may be gone by then.
    for (bool destroyTarget : {false, true}) {
        SCOPED_TRACE(destroyTarget ? "target destroyed during the field" : "target kept");
        Scene s;
        s.world.BeginBuild();
        GameObject* target = s.world.Instantiate(CarTemplate(*CarCatalog::Default().Find("Rook"), "Target"),
                                                 {22, 0.6f, 0}, Identity());
        target->SetTag("Enemy");
        target->SetLayer(kCopLayer);
        // The search goes by the layer of the object that holds the collider, so the car's
        // children need the layer as well as the car itself.
        for (GameObject* child : target->Children()) child->SetLayer(kCopLayer);
        auto& bust = target->AddComponent<AICarBust>();
        GameObject& impoundObj = s.world.CreateObject("ImpoundButton");
        auto& impound = impoundObj.AddComponent<Button>();
        // Off beforehand, so finding it on after the press proves that the press enabled the
        // impound step.
        impound.interactable = false;
        GameObject& anim = s.world.CreateObject("ImpoundAnim");
        auto& pulse = s.world.CreateObject("Pulse").AddComponent<Pulse>();
        s.world.EndBuild();
        auto* car = target->GetComponent<VehicleController>();
        const float torque = car->GetMaxEngineTorque();
        // If the car's normal torque were not above the slowed one, the checks below could not
        // tell slowing from restoring.
        ASSERT_GT(torque, AICarBust::kEMPTorque);
        s.emp->isCopPlayerMode = true;
        s.emp->ImpundButton = &impound;
        s.emp->ImpoundAnims = {&anim};
        s.emp->impoundPulse = &pulse;

        s.button->Click();
        EXPECT_EQ(s.hub->empActivated, 1);
        EXPECT_TRUE(impound.interactable);
        EXPECT_TRUE(s.emp->empActive);
        EXPECT_FALSE(s.button->interactable);
        s.Seconds(0.5);
        EXPECT_TRUE(bust.GotEMPHit);
        EXPECT_EQ(car->GetMaxEngineTorque(), AICarBust::kEMPTorque);

        // Past the 25 m reach but inside 37.5 m, the band in which a slowed target is looked for
        // and given its torque back.
        target->GetTransform().SetPosition({30, 0.6f, 0});
        s.Seconds(0.5);
        EXPECT_FALSE(bust.GotEMPHit) << "between 25 m and 37.5 m the target has its speed back";
        EXPECT_EQ(car->GetMaxEngineTorque(), torque);

        // Brought back within 25 m so that it is slowed when the field ends; otherwise the end
        // would have nothing to restore.
        target->GetTransform().SetPosition({22, 0.6f, 0});
        s.Seconds(0.5);
        ASSERT_TRUE(bust.GotEMPHit);
        // From here on bust and car refer to a destroyed object, which is why the last two checks
        // are skipped in this run.
        if (destroyTarget) s.world.Destroy(target);
        // Brings the time since the press to 7.5 s, by which the field has to be over.
        s.Seconds(6.0);
        EXPECT_FALSE(s.emp->empActive);
        // The cop-mode field leaves no cooldown behind, unlike a racer-mode hit: the button is
        // ready as soon as the field ends.
        EXPECT_FALSE(s.emp->isCooldownActive);
        EXPECT_TRUE(s.button->interactable);
        EXPECT_FALSE(impound.interactable);
        EXPECT_FALSE(anim.IsActiveSelf());
        EXPECT_FALSE(pulse.active);
        if (!destroyTarget) {
            EXPECT_FALSE(bust.GotEMPHit) << "the field's end gives the last target its speed back";
            EXPECT_EQ(car->GetMaxEngineTorque(), torque);
        }
    }
}

}  // namespace emp_system_test

}  // namespace sl

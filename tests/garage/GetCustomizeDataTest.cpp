/*
 * Spawns cars from the roster and checks how GetCustomizeData makes them look and drive. A car is
 * dressed when it is enabled: a player car from its OWCarData record, brought up to date from
 * Preferences, and an AI racer from indices drawn with the world's seeded generator. The results
 * are read back from the materials, the rim objects under the wheels and the VehicleController.
 * Record and materials are shared with the car, so a test that changes a record switches the car
 * off and on to see the effect. The delivery look and the comparison with the player are called
 * directly.
 */
#include "garage/GetCustomizeData.h"

#include <gtest/gtest.h>

#include "FrameStep.h"
#include "garage/CarDressing.h"
#include "garage/CarRoster.h"
#include "platform/World.h"
#include "platform/vehicles/VehicleController.h"

namespace sl {
namespace {

// The order here is the order of the four names in the string ShownRims returns.
constexpr const char* kWheels[4] = {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"};

// A world with the shipped roster; cars are spawned from its records as the world scene does.
class DressingTest : public ::testing::Test {
protected:
    CarRoster& Roster() { return GetCarRoster(world_); }

    // Returns a car that is already dressed, so stored values meant for it must be written before
    // this call. An AI car is given the look but a null record, which keeps it apart from the
    // player's data. Cars stand 10 units apart by index.
    GameObject& Spawn(int index, CarDressingOptions options = {}, const char* name = nullptr) {
        const auto& record = Roster().Get(index);
        const auto* def = Roster().Definition(index);
        return *world_.Instantiate(
            DressedCarTemplate(*def, record->Look, options.isAI ? nullptr : record, options,
                               name ? name : ""),
            Vec3(0.0f, 0.5f, 10.0f * float(index)), Identity());
    }
    // Stores changed values for a car, as a garage visit in an earlier run did.
    void StoreChanged(int index, const std::function<void(OWCarData&)>& change) {
        // Only the copy is changed and saved, so the roster's own record stays behind the stored
        // values until a dressing loads them.
        OWCarData copy = *Roster().Get(index);
        change(copy);
        copy.SaveCarData(world_.Prefs());
    }
    // Which rim variant each wheel shows ("-" none, "*" several).
    static std::string ShownRims(GameObject& car) {
        // Gives one entry per wheel, separated by spaces, such as "- - - -" for a car with no rim
        // shown. Only active children with a MeshRenderer count. A second one turns the entry into
        // "*", and a third keeps it there.
        std::string s;
        for (const char* w : kWheels) {
            std::string shown = "-";
            for (GameObject* rim : car.FindChild(w)->Children()) {
                if (!rim->IsActiveSelf() || !rim->GetComponent<MeshRenderer>()) continue;
                shown = shown == "-" ? rim->GetName() : "*";
            }
            s += (s.empty() ? "" : " ") + shown;
        }
        return s;
    }

    // A fixed seed, so whatever is drawn from the world's generator repeats from run to run.
    World world_{7};
};

// The stored indices differ from one another where the lists allow mix-ups to show: paint 5, vinyl
// 2, rim 3, smoke 4. Neon 2 is a fitted neon, hence the white tint on the shadow.
TEST_F(DressingTest, PlayerCarWearsItsStoredLookAndPerformance) {
    StoreChanged(3, [](OWCarData& d) {
        d.ColorIndex = 5;
        d.vinylIndex = 2;
        d.RimIndex = 3;
        d.SmokeIndex = 4;
        d.NeonIndex = 2;
        d.MaxEngineTorque = 470;
        d.MaxSpeed = 260;
        d.NosUpgradeTime = 4.5f;
        d.NosSpeed = 1.4f;
        d.TractionValue = 0.41f;
    });
    GameObject& car = Spawn(3);
    const auto& record = Roster().Get(3);
    const CarLook& look = record->Look;

    // The record in memory is now current, and the car draws its shared body material.
    EXPECT_EQ(record->ColorIndex, 5);
    EXPECT_EQ(car.FindChild("Body")->GetComponent<MeshRenderer>()->material, record->Body);
    EXPECT_EQ(record->Body->GetColor("_Color"), look.Colors[5]);
    EXPECT_EQ(record->Body->GetTexture("_Decal"), look.Vinyls[2]);
    EXPECT_EQ(ShownRims(car), "rim_deep_dish rim_deep_dish rim_deep_dish rim_deep_dish");
    auto* dressing = car.GetComponent<GetCustomizeData>();
    EXPECT_EQ(dressing->SmokeMaterial->GetColor("_EmissionColor"), look.SmokeColors[4]);
    EXPECT_EQ(record->CarShadow->GetTexture("_MainTex"), look.Neons[2]);
    EXPECT_EQ(car.FindChild("Shadow")->GetComponent<MeshRenderer>()->tint, look.WhiteColor);

    auto* vc = car.GetComponent<VehicleController>();
    EXPECT_EQ(vc->GetMaxEngineTorque(), 470.0f);
    EXPECT_EQ(vc->GetMaxSpeed(), 260.0f);
    // NosUpgradeTime arrives in the controller as the refill delay, and NosSpeed as the refill
    // divisor.
    EXPECT_EQ(vc->GetNitroRefillDelay(), 4.5f);
    EXPECT_EQ(vc->GetNitroRefillDivisor(), 1.4f);
    EXPECT_EQ(vc->GetTractionStrength(), 0.41f);
    EXPECT_EQ(dressing->MaxEngineTorque, 470);
    EXPECT_EQ(dressing->SelectedWheel, 3);
    // The message after << is evaluated only when the check fails, so front() is never called on
    // an empty log.
    EXPECT_TRUE(world_.GetLog().Lines().empty()) << world_.GetLog().Lines().front();
}

// A car without neon shows the plain shadow with the dark tint; fitting a neon and then taking
// it off again must go back to the dark tint.
TEST_F(DressingTest, NeonTintFollowsTheFittedNeon) {
    GameObject& car = Spawn(0);
    auto* shadow = car.FindChild("Shadow")->GetComponent<MeshRenderer>();
    const auto& record = Roster().Get(0);
    const CarLook& look = record->Look;
    // With equal tints the checks in the loop could not tell a fitted neon from none.
    ASSERT_NE(look.WhiteColor, look.BlackColor);
    // Neon 0 stands for no neon. The second 0 follows a fitted neon, so a white tint left over
    // from neon 3 would show up there.
    for (int neon : {0, 3, 0, 1}) {
        car.SetActive(false);
        record->NeonIndex = neon;
        // Saved before the car is enabled again, so the record in memory and the stored values
        // agree when the dressing runs.
        record->SaveCarData(world_);
        car.SetActive(true);
        EXPECT_EQ(record->CarShadow->GetTexture("_MainTex"), look.Neons[size_t(neon)]) << neon;
        EXPECT_EQ(shadow->tint, neon == 0 ? look.BlackColor : look.WhiteColor) << neon;
    }
}

// Paint and smoke still follow the stored indices, but rim 2 and neon 4 are ignored: no rim
// variant is switched on and the shadow keeps its stock texture.
TEST_F(DressingTest, CarOutsideTheOpenWorldKeepsItsRimsAndShadow) {
    StoreChanged(1, [](OWCarData& d) {
        d.ColorIndex = 7;
        d.RimIndex = 2;
        d.NeonIndex = 4;
        d.SmokeIndex = 3;
    });
    CarDressingOptions career;
    career.isOpenWorld = false;
    GameObject& car = Spawn(1, career);
    const auto& record = Roster().Get(1);
    EXPECT_EQ(record->Body->GetColor("_Color"), record->Look.Colors[7]);
    EXPECT_EQ(car.GetComponent<GetCustomizeData>()->SmokeMaterial->GetColor("_EmissionColor"),
              record->Look.SmokeColors[3]);
    EXPECT_EQ(ShownRims(car), "- - - -");
    EXPECT_EQ(record->CarShadow->GetTexture("_MainTex"), record->Look.StockShadow());
}

TEST_F(DressingTest, AIRacersDrawTheirLookFromTheSeededGenerator) {
    // Each call builds its own world, so two runs share nothing but the seed. The lambda returns a
    // string, so it uses EXPECT checks: a fatal ASSERT needs a function returning void.
    auto dressAll = [](uint64_t seed) {
        World w(seed);
        CarRoster& roster = GetCarRoster(w);
        std::string looks;
        for (int i = 0; i < 4; ++i) {
            CarDressingOptions ai;
            ai.isAI = true;
            // Cars 0 and 2 are dressed for the open world, 1 and 3 are not. The second pair shows
            // no rims, yet its shadow still takes the drawn neon texture.
            ai.isOpenWorld = i % 2 == 0;
            GameObject* car = w.Instantiate(DressedCarTemplate(*roster.Definition(i), roster.Get(i)->Look,
                                                               nullptr, ai, "AI" + std::to_string(i)),
                                            Vec3(0, 0.5f, 10.0f * float(i)), Identity());
            auto* d = car->GetComponent<GetCustomizeData>();
            EXPECT_EQ(d->myMat->GetColor("_Color"), d->myColors[size_t(d->SelectedColor)]);
            EXPECT_EQ(d->myMat->GetTexture("_Decal"), d->myVinyls[size_t(d->SelectedVinyl)]);
            EXPECT_EQ(d->ShadowMat->GetTexture("_MainTex"), d->NeonLite[size_t(d->SelectedNeon)]);
            EXPECT_EQ(d->SmokeMaterial->GetColor("_EmissionColor"), d->SmokeColor[size_t(d->SelectedSmoke)]);
            const std::string rims = ShownRims(*car);
            if (ai.isOpenWorld) {
                const std::string& r = d->FL[size_t(d->SelectedWheel)]->GetName();
                EXPECT_EQ(rims, r + " " + r + " " + r + " " + r);
            } else {
                EXPECT_EQ(rims, "- - - -");
            }
            // An AI car never touches the player's records.
            EXPECT_EQ(d->carData, nullptr);
            looks += std::to_string(d->SelectedColor) + "," + std::to_string(d->SelectedVinyl) + "," +
                     std::to_string(d->SelectedNeon) + "," + std::to_string(d->SelectedWheel) + "," +
                     std::to_string(d->SelectedSmoke) + ";";
        }
        EXPECT_TRUE(w.Prefs().All().empty());
        return looks;
    };
    const std::string a = dressAll(11);
    EXPECT_EQ(a, dressAll(11));
    // The strings hold 20 drawn indices, five for each of four cars, and one difference among them
    // is enough.
    EXPECT_NE(a, dressAll(12));
}

TEST_F(DressingTest, DeliveryLookUsesTheFixedIndices) {
    GameObject& car = Spawn(0);
    auto* d = car.GetComponent<GetCustomizeData>();
    const CarLook& look = Roster().Get(0)->Look;
    d->LoadDeliveryData();
    EXPECT_EQ(d->myMat->GetColor("_Color"), look.Colors[size_t(look.DeliveryColor)]);
    EXPECT_EQ(d->myMat->GetTexture("_Decal"), look.Vinyls[size_t(look.DeliveryVinyl)]);
    EXPECT_EQ(d->ShadowMat->GetTexture("_MainTex"), look.Neons[size_t(look.DeliveryNeon)]);
    EXPECT_EQ(d->SmokeMaterial->GetColor("_EmissionColor"), look.SmokeColors[size_t(look.DeliverySmoke)]);
    const std::string& rim = look.Rims[size_t(look.DeliveryRims)];
    EXPECT_EQ(ShownRims(car), rim + " " + rim + " " + rim + " " + rim);
}

// Lists on a car shorter than the indices it is given: the look falls back instead of reading
// past a list.
TEST_F(DressingTest, IndexOutsideTheCarsListsFallsBack) {
    // The car is dressed with its full lists first; they are cut short only afterwards, so just
    // the delivery look meets the bad indices.
    GameObject& car = Spawn(4);
    auto* d = car.GetComponent<GetCustomizeData>();
    const auto& record = Roster().Get(4);  // authored paint 5, rim 3, smoke 1
    // Six colours leave indices 0 to 5, so paint 40 falls back to the authored 5. One smoke colour
    // leaves only index 0, so smoke 3 cannot use the authored 1 either and ends at 0. Four rims
    // leave 0 to 3, so rim 5 becomes the authored 3. Neon -2 ends at 0, with the dark tint that
    // goes with it.
    d->myColors.resize(6);
    d->SmokeColor.resize(1);
    for (auto& wheel : {&d->FL, &d->FR, &d->RL, &d->RR}) wheel->resize(4);
    d->DeliveryColor = 40;
    d->DeliverySmoke = 3;
    d->DeliveryRims = 5;
    d->DeliveryNeon = -2;
    d->LoadDeliveryData();
    EXPECT_EQ(d->myMat->GetColor("_Color"), record->Look.Colors[5]);  // the authored paint
    EXPECT_EQ(d->SmokeMaterial->GetColor("_EmissionColor"), record->Look.SmokeColors[0]);
    EXPECT_EQ(ShownRims(car), "rim_deep_dish rim_deep_dish rim_deep_dish rim_deep_dish");
    EXPECT_EQ(d->ShadowMat->GetTexture("_MainTex"), record->Look.Neons[0]);
    EXPECT_EQ(car.FindChild("Shadow")->GetComponent<MeshRenderer>()->tint, record->Look.BlackColor);
    // Four indices were out of range and four lines are logged, although smoke had to fall back
    // past its authored value too.
    EXPECT_EQ(world_.GetLog().Count("GetCustomizeData:"), 4u);

    d->myColors.clear();  // nothing to paint with: the paint stays as it is
    d->LoadDeliveryData();
    EXPECT_EQ(d->myMat->GetColor("_Color"), record->Look.Colors[5]);
}

TEST_F(DressingTest, EvaluatePlayerCatchesUpWithAWeakerPlayer) {
    // The racer's own values are torque 420 and top speed 245, and each is compared separately. A
    // player value strictly below the racer's sets it to the player's plus a margin: 300 + 50 =
    // 350 for torque, 200 + 100 = 300 for speed. A player value that is equal or higher leaves the
    // racer's as it was.
    const struct {
        float playerTorque, playerSpeed;
        float torqueAfter, speedAfter;
    } cases[] = {
        {300, 200, 350, 300},  // weaker on both: this car drops to the player's + margin
        {600, 200, 420, 300},  // stronger engine: torque untouched
        {300, 400, 350, 245},  // faster: top speed untouched
        {420, 245, 420, 245},  // equal: nothing
    };
    for (const auto& c : cases) {
        // A new world for each case, so the racer starts from its own tuning and not from the
        // previous case's result.
        World w;
        CarRoster& roster = GetCarRoster(w);
        // The tagged player exists before the racer is spawned, since the racer already holds its
        // controller right after Instantiate.
        GameObject& player = w.CreateObject("Player");
        player.SetTag("Player");
        auto& pvc = player.AddComponent<VehicleController>(roster.Definition(0)->tuning);
        pvc.SetMaxEngineTorque(c.playerTorque);
        pvc.SetMaxSpeed(c.playerSpeed);
        CarDressingOptions ai;
        ai.isAI = true;
        ai.checkPlayerSpeed = true;
        GameObject* racer = w.Instantiate(DressedCarTemplate(*roster.Definition(3), roster.Get(3)->Look,
                                                             nullptr, ai, "Racer"),
                                          Vec3(0, 0.5f, 20), Identity());
        auto* d = racer->GetComponent<GetCustomizeData>();
        ASSERT_EQ(d->Player.Get(), &pvc);
        auto* vc = racer->GetComponent<VehicleController>();
        // Spawning alone has not adjusted anything yet, so the change checked below comes from the
        // EvaluatePlayer call.
        ASSERT_EQ(vc->GetMaxEngineTorque(), 420.0f);  // the Vanta's own tuning
        d->EvaluatePlayer();
        EXPECT_EQ(vc->GetMaxEngineTorque(), c.torqueAfter) << c.playerTorque;
        EXPECT_EQ(vc->GetMaxSpeed(), c.speedAfter) << c.playerSpeed;
    }
}

// The record is shared: what one screen changes, the car shows at its next enable, and a
// record already current is not reset by the dressing.
TEST_F(DressingTest, ChangesThroughTheSharedRecordReachTheCar) {
    GameObject& car = Spawn(2);
    world_.Step(kFrame);
    const auto& record = Roster().Get(2);
    car.SetActive(false);
    record->ColorIndex = 9;
    record->EngineV = 1;
    record->MaxEngineTorque += 50;
    record->SaveCarData(world_);
    // Loading right after saving must give back the same values; the dressing at the next enable
    // then meets a record that is already current.
    record->LoadCarData(world_);
    car.SetActive(true);
    EXPECT_EQ(record->Body->GetColor("_Color"), record->Look.Colors[9]);
    // Exactly 50 above the tuning: the torque comes from the record's MaxEngineTorque, and the
    // raised EngineV adds nothing on top.
    EXPECT_EQ(car.GetComponent<VehicleController>()->GetMaxEngineTorque(),
              float(Roster().Definition(2)->tuning.maxEngineTorque + 50));
    EXPECT_EQ(world_.Prefs().GetInt("Mistral_EngineV"), 1);
}

TEST_F(DressingTest, PlayerCarWithoutARecordIsLoggedAndLeftAlone) {
    auto& roster = Roster();
    // Built without Spawn, which would hand a player car its record. The look still supplies the
    // lists, so only the record is absent.
    GameObject* car = world_.Instantiate(
        DressedCarTemplate(*roster.Definition(0), roster.Get(0)->Look, nullptr, {}, "Orphan"),
        Vec3(0, 0.5f, 0), Identity());
    EXPECT_EQ(world_.GetLog().Count("has no car record"), 1u);
    EXPECT_EQ(ShownRims(*car), "- - - -");
    // Nothing was seeded or saved for the car either.
    EXPECT_TRUE(world_.Prefs().All().empty());
}

}  // namespace
}  // namespace sl

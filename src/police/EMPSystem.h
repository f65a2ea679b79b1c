#pragma once
// The player's EMP: the HUD button with a stock of charges.
//
// Racer mode (a cop smash): a press shocks every cop car within racerEMPRadius (each collider
// on copCarLayer whose root is tagged "Enemy" gives its root's CopCarBust one shock), tells the
// player whether it met anyone ("EMPHit" / "EMPWasted") and, only when it did, starts the
// cooldown. While cops are in reach and no cooldown runs, empUI shows.
//
// Cop mode (the undercover run, switched on when the target is locked): a press charges the
// player's cop car with a field for copCooldownTime seconds; while it lasts, every target
// within copEMPRadius is slowed (AICarBust::ApplyEMPEffect) and targets between that and 1.5
// times it get their speed back. The field's end (DeactivateEMPCopMode) cleans up after it.
//
// With the stock at 0 a press opens the popup, which stops game time and audio until a
// refill or a no: two charges for 1000 money (once, until an ad refill allows it again) or for
// a rewarded video (the reward controller's EMP grant, registered here, pays PickupEMP(2)).
//
// Beyond the plain rules: the last slowed target is a weak handle, skipped once it is gone;
// the stock never goes below 0; a cooldown time that is not positive is refused when the
// button wakes (one log line) and gives an empty bar instead of a division by it; a paid
// refill is refused while the last refill was paid, whichever way it is asked for.
//
// The reach checks use the physics overlap query on copCarLayer, so a frame costs the cars
// near the player, not every object in the city.

#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Sequence.h"
#include "platform/physics/PhysicsTypes.h"
#include "police/ImpoundPulseControl.h"
#include "police/PoliceHost.h"

namespace sl {

class AICarBust;
class Button;
class Collider;
class GameObject;
class GetBoostEffect;
class Image;
class OWCreditManager;
class OWReward;
class PoliceChatter;
class Text;

class EMPSystem : public Component {
public:
    // ---- Scene fields ----------------------------------------------------------------------
    bool isCopPlayerMode = false;
    Ref<OWReward> rewardManager;
    ObjectRef miniNotification;
    Ref<Text> notificationText;
    Ref<Image> cooldownFillBar;
    float racerCooldownTime = 5.0f;
    float copCooldownTime = 7.0f;
    float racerEMPRadius = 20.0f;
    float copEMPRadius = 25.0f;
    Ref<Text> empStockText;   // optional
    ObjectRef empUI;          // shown while cop cars are within reach
    ObjectRef empTagUI;       // asks for more charges once the stock is out
    LayerMask copCarLayer = 0;
    Ref<PoliceChatter> policeChatter;  // optional
    ObjectRef EMPPopup;
    Ref<Button> PaidButton;
    Ref<OWCreditManager> creditManager;
    InterfaceRef<PoliceHost> gameplayManager;
    Ref<Button> ImpundButton;                    // optional: the undercover run's impound button
    InterfaceRef<ImpoundPulseControl> impoundPulse;  // optional
    std::vector<ObjectRef> ImpoundAnims;

    // ---- State -----------------------------------------------------------------------------
    int currentEMPCount = 3;
    ObjectRef player;
    bool copsInRange = false;
    float cooldownTimer = 0.0f;
    bool isCooldownActive = false;
    int PaidCount = 0;
    Ref<AICarBust> CarBust;  // the last target slowed in cop mode
    bool empActive = false;

    static constexpr int kStartStock = 3;
    static constexpr int kRefillCharges = 2;
    static constexpr int kPaidPrice = 1000;
    static constexpr float kRestoreReach = 1.5f;  // times copEMPRadius

    // ---- Operations ------------------------------------------------------------------------
    void ActivateEMP();  // the button
    void PickupEMP(int emp);
    void AdEMP();
    void PaidEMP();
    void PopupNo();
    void ActivateEMPCopMode();
    void DeactivateEMPCopMode();
    bool CheckForCopsInRange(float radius);
    void CheckAndApplyEMPToEnemies();
    void DisableEMPForEnemiesOutOfRange(const std::vector<Collider*>& hit);
    void UpdateEMPStockUI();
    void ShowEMPPopup();
    void FindAndSetPlayer();

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void CheckReferences(ReferenceCheck& check) const override;

private:
    void RacerUpdate(float dt);
    void CopUpdate(float dt);
    void RacerPress();
    void CopPress();
    void Notify(const char* term);
    void ClosePopup();
    Sequence ResumeAfterVideo();
    void SetInteractable(bool on);
    void ShowBar(bool on);
    void SetBarFill(float divisor);
    GameObject* LivePlayer();
    GetBoostEffect* PlayerEffects();
    // Colliders on copCarLayer within radius of the player whose root is tagged "Enemy".
    std::vector<Collider*> TargetsInRange(float radius);
};

}  // namespace sl

#pragma once
// What the police ask of the world they chase in: the one door from src/police to the world
// hub, which implements it. Cop cars report the chase's start and end and the bust here, and
// never name the hub.

namespace sl {

class PoliceHost {
public:
    virtual ~PoliceHost() = default;

    // A chase is on (any cop pursuing).
    virtual bool CopChaseOn() const = 0;
    // That cop's entry of the chase-end status: true once it lost the player or was taken down.
    // An index outside the list is skipped with a log line.
    virtual void SetCopChaseEnded(int copIndex, bool ended) = 0;
    virtual void ChaseStarted() = 0;
    virtual void ChaseEnded() = 0;
    virtual void PlayerBusted() = 0;
    // A cop car was taken out for good.
    virtual void CopEliminated(int copIndex) = 0;
    // The player's EMP was fired in cop mode (the undercover run); nothing elsewhere.
    virtual void CopEMPActivated() {}
};

}  // namespace sl

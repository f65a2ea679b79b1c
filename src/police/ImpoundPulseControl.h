#pragma once
// What the EMP's field end asks of the impound pulse: whether it runs, and to stop it. The
// pulse of the undercover run implements it; the EMP holds it as an optional reference, so a
// scene without a pulse skips that step.

namespace sl {

class ImpoundPulseControl {
public:
    virtual ~ImpoundPulseControl() = default;
    virtual bool IsImpoundPulseActive() const = 0;
    virtual void DeactivateImpoundPulse() = 0;
};

}  // namespace sl

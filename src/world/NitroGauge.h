#pragma once
// The dashboard's nitro bar: the fill of this object's image follows the nitro left in the
// player's car (0..100 as 0..1). Without a player's car it holds its last fill.

#include "platform/Component.h"

namespace sl {

class NitroGauge : public Component {
public:
    void Update() override;
};

}  // namespace sl

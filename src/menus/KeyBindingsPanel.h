#pragma once
// The settings' key list: for each driving action the keys and pad buttons bound to it (as the
// profile's "KeyBindings" has them, written by the front end), a button to bind a new one (the
// next key or button pressed), and a reset to the defaults.

#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/input/InputAction.h"

namespace sl {

class Text;

class KeyBindingsPanel : public Component {
public:
    struct Row {
        InputAction action;
        Ref<Text> label;  // the bound keys
    };
    std::vector<Row> rows;

    void OnDisable() override;
    void Update() override;
    void Rebind(int row);
    void ResetBindings();
    void CheckReferences(ReferenceCheck& check) const override;
};

}  // namespace sl

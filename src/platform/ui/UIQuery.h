#pragma once
// Lookups for tests, scripts and tools: find the controls a player would use and read what the
// screen says. Every lookup sees live objects only and returns every match, in creation order,
// so a caller can insist on a unique one.
//
// A clickable is a live Button or Toggle. A key matches a clickable by its object name, by its
// path (a key with '/' matches a path that ends with it: "Panel/Play" finds "HUD/Panel/Play"),
// or by the operation name of one of its listeners (a button's onClick, a toggle's
// onValueChanged).

#include <string>
#include <string_view>
#include <vector>

namespace sl {

class World;
class GameObject;
class Selectable;
class InputField;

namespace UIQuery {

std::vector<Selectable*> FindClickablesByName(const World& world, std::string_view name);
std::vector<Selectable*> FindClickablesByPath(const World& world, std::string_view path);
std::vector<Selectable*> FindClickablesByOperation(const World& world, std::string_view op);
// By name, path or operation; each clickable listed once.
std::vector<Selectable*> FindClickables(const World& world, std::string_view key);
// Every live clickable, in creation order.
std::vector<Selectable*> LiveClickables(const World& world);
// Live input fields by object name or path.
std::vector<InputField*> FindInputFields(const World& world, std::string_view key);

// Clicks a button or flips a toggle as a tap would; false when it does not respond (hidden,
// disabled, not interactable, or locked by a canvas group) or is neither.
bool Click(Selectable& control);

// The text of every enabled Text and Text3D on a live object: path and visible text, in
// creation order.
struct ShownText {
    std::string path;
    std::string text;
};
std::vector<ShownText> LiveTexts(const World& world);

}  // namespace UIQuery

}  // namespace sl

/*
 * Looks up material properties by name; a property never set reads as white for colours and empty
 * for textures.
 */
#include "platform/Render.h"

namespace sl {

Color Material::GetColor(const std::string& property) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? Color::White() : it->second;
}

std::string Material::GetTexture(const std::string& property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? std::string() : it->second;
}

}  // namespace sl

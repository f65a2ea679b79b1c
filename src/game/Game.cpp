// The game library's anchor: the subsystem folders (src/world, src/missions, ...) add the rest.
namespace sl::game {
int LibraryAnchor() { return 0; }
}  // namespace sl::game

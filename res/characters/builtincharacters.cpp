// The library that carries the built-in character files as Qt resources (see CMakeLists.txt).
// A static library needs at least one source of its own.
namespace characters {
int builtinCharactersLinked = 1;
}

// The library that carries the HTML pages as Qt resources (see CMakeLists.txt).
// A static library needs at least one source of its own.
namespace pages {
int htmlPagesLinked = 1;
}

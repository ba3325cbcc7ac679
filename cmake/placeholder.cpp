// Keeps a library that has no sources of its own yet buildable; dropped once it has them.

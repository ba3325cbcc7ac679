// WriteFileAtomically: write a file through a temporary one beside it and a rename.
#pragma once

#include <string>
#include <string_view>

// Returns an empty string on success, else one line saying what failed; the
// file at path is then as it was.
std::string WriteFileAtomically(const std::string& path, std::string_view contents);

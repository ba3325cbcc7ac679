// Base64: bytes as the standard base64 alphabet with padding, as a data: URL carries them.
#pragma once

#include <string>
#include <string_view>

std::string Base64(std::string_view bytes);

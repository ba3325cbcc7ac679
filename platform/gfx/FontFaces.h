// KnownFontFace: the faces of the families the build located, loaded from their files once per
// process, so that drawing text needs no font configuration at run time.
#pragma once

#include <string_view>

typedef struct _cairo_font_face cairo_font_face_t;

namespace vardex::gfx {

// The face for `family` when the build found its file and it loads; nullptr otherwise (the caller
// then lets fontconfig resolve the family). Any thread; the face lives as long as the process.
cairo_font_face_t* KnownFontFace(std::string_view family);

}  // namespace vardex::gfx

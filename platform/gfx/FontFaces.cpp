// KnownFontFace: "Arial" is the file fontconfig resolved it to when the build was configured
// (Liberation Sans, its metric twin, on Debian), opened through FreeType when first asked for.
// Loading the system's font configuration takes milliseconds (dozens of files parsed), most of a
// short command's run, and it resolves the same file.
#include "platform/gfx/FontFaces.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace vardex::gfx {
namespace {

cairo_font_face_t* LoadFace(const char* file) {
    if (file[0] == '\0') return nullptr;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(library, file, 0, &face) != 0 || !FT_IS_SCALABLE(face)) {
        if (face) FT_Done_Face(face);
        FT_Done_FreeType(library);
        return nullptr;
    }
    cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
    if (cairo_font_face_status(cairoFace) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(cairoFace);
        FT_Done_Face(face);
        FT_Done_FreeType(library);
        return nullptr;
    }
    // The face, its FreeType face and library are kept for the rest of the process.
    return cairoFace;
}

}  // namespace

cairo_font_face_t* KnownFontFace(std::string_view family) {
    if (family != "Arial") return nullptr;
    static cairo_font_face_t* const arial = LoadFace(VARDEX_ARIAL_FILE);
    return arial;
}

}  // namespace vardex::gfx

/*
 * Turns the renderer's page model into PDF bytes with cairo. drawPdf opens one stream surface that
 * appends into a string and sets a monospaced face found through fontconfig. For each page, it
 * draws every text run with its glyphs placed one pitch apart, then every bitmap glyph as a
 * nearest-neighbour alpha mask. Glyph indexes and masks are cached for the whole job, keyed by
 * character and by bitmap address. Font and cairo failures become RenderError.
 */
#include "render/cairo/pdf_drawing.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <map>
#include <unordered_map>
#include <memory>

#include "platform/utf8.h"

namespace quorva::render {

namespace {

// Page coordinates are decipoints and cairo's PDF unit is the point, so a letter page's 7920
// decipoints become 792 points.
constexpr double kPointsPerDecipoint = 0.1;
constexpr char kFontName[] = "Liberation Mono";

// Lets unique_ptr release each cairo or fontconfig object through its own destroy function.
template <typename T, void (*Destroy)(T*)>
struct Deleter {
    void operator()(T* p) const { Destroy(p); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, Deleter<cairo_surface_t, cairo_surface_destroy>>;
using ContextPtr = std::unique_ptr<cairo_t, Deleter<cairo_t, cairo_destroy>>;
using FontFacePtr = std::unique_ptr<cairo_font_face_t, Deleter<cairo_font_face_t, cairo_font_face_destroy>>;
using PatternPtr = std::unique_ptr<FcPattern, Deleter<FcPattern, FcPatternDestroy>>;

// cairo's write callback: each chunk of the PDF is appended to the std::string passed as closure;
// it never reports a write error.
cairo_status_t appendToString(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

FontFacePtr monospacedFace() {
    PatternPtr pattern(FcNameParse(reinterpret_cast<const FcChar8*>(kFontName)));
    if (!pattern) throw RenderError("fontconfig cannot describe the font");
    // Substitution fills in the pattern's unset properties before matching.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    PatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
    if (!match) throw RenderError("no font found for Liberation Mono (install fonts-liberation)");
    FontFacePtr face(cairo_ft_font_face_create_for_pattern(match.get()));
    if (cairo_font_face_status(face.get()) != CAIRO_STATUS_SUCCESS) throw RenderError("cairo cannot use the font");
    return face;
}

// Glyph indexes of the characters met so far (the same at every size).
using GlyphIndexes = std::unordered_map<char32_t, long>;

// A character cairo cannot turn into exactly one glyph is cached as -1, so it is looked up once
// and then skipped in every run.
long glyphIndex(cairo_scaled_font_t* font, char32_t character, GlyphIndexes& known) {
    const auto found = known.find(character);
    if (found != known.end()) return found->second;
    const std::string text = utf8Of(character);
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    long index = -1;
    if (cairo_scaled_font_text_to_glyphs(font, 0, 0, text.data(), static_cast<int>(text.size()), &glyphs, &count,
                                         nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS &&
        count == 1)
        index = static_cast<long>(glyphs[0].index);
    cairo_glyph_free(glyphs);
    known.emplace(character, index);
    return index;
}

// Every character of the run at its own place, so the pitch is exactly the
// printer's whatever the font's own advance; the text goes along with the
// glyphs so that the PDF can be searched and copied from.
void drawRun(cairo_t* cr, const TextRun& run, GlyphIndexes& known) {
    cairo_set_font_size(cr, run.pointSize);
    cairo_scaled_font_t* font = cairo_get_scaled_font(cr);
    std::string text;
    std::vector<cairo_glyph_t> glyphs;
    std::vector<cairo_text_cluster_t> clusters;
    glyphs.reserve(run.text.size());
    clusters.reserve(run.text.size());
    const double y = run.y * kPointsPerDecipoint;
    for (std::size_t i = 0; i < run.text.size(); ++i) {
        const long index = glyphIndex(font, run.text[i], known);
        // A dropped character still uses up its index i, so the characters after it keep their
        // columns.
        if (index < 0) continue;
        const std::string character = utf8Of(run.text[i]);
        text += character;
        // Each glyph sits at its own column: with x 180 and pitch 72, the character at i = 2 lands
        // at (180 + 144) × 0.1 = 32.4 points.
        glyphs.push_back({static_cast<unsigned long>(index),
                          (run.x + run.pitch * static_cast<double>(i)) * kPointsPerDecipoint, y});
        // One cluster per kept character maps its UTF-8 byte count to exactly one glyph, keeping
        // text and glyphs in step.
        clusters.push_back({static_cast<int>(character.size()), 1});
    }
    if (glyphs.empty()) return;
    cairo_show_text_glyphs(cr, text.data(), static_cast<int>(text.size()), glyphs.data(),
                           static_cast<int>(glyphs.size()), clusters.data(), static_cast<int>(clusters.size()),
                           cairo_text_cluster_flags_t{});
}

// A bitmap as an alpha mask: set dots opaque. Only the rows its data reaches
// are made, so a mask is never larger than eight times that data.
SurfacePtr maskOf(const Bitmap& bitmap) {
    const int height = bitmap.drawnHeight();
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_A8, bitmap.width, height));
    // A failed surface is returned as it is; drawGlyph checks its status and skips the glyph.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return surface;
    // Flushing before writing the pixels by hand and marking the surface dirty afterwards keep
    // cairo's view of the image data in step.
    cairo_surface_flush(surface.get());
    unsigned char* pixels = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < bitmap.width; ++column)
            pixels[row * stride + column] = bitmap.dot(column, row) ? 0xFF : 0;
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

void drawGlyph(cairo_t* cr, const BitmapGlyph& glyph, std::map<const Bitmap*, SurfacePtr>& masks) {
    const Bitmap& bitmap = *glyph.bitmap;
    if (bitmap.drawnHeight() <= 0) return;
    // A bitmap placed many times becomes a mask once per job; a failed mask stays cached, so that
    // bitmap is skipped every time.
    SurfacePtr& mask = masks[&bitmap];
    if (!mask) mask = maskOf(bitmap);
    if (cairo_surface_status(mask.get()) != CAIRO_STATUS_SUCCESS) return;
    cairo_save(cr);
    cairo_translate(cr, glyph.x * kPointsPerDecipoint, glyph.y * kPointsPerDecipoint);
    // One mask pixel becomes one 300 dpi dot: 2.4 decipoints, or 0.24 points.
    cairo_scale(cr, kDecipointsPerDot * kPointsPerDecipoint, kDecipointsPerDot * kPointsPerDecipoint);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(mask.get());
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    cairo_mask(cr, pattern);
    cairo_pattern_destroy(pattern);
    cairo_restore(cr);
}

}  // namespace

std::string drawPdf(const std::vector<Page>& pages) {
    if (pages.empty()) throw RenderError("the job has no page to print");
    std::string pdf;
    {
        // The inner scope destroys the face, masks, context and surface before pdf is returned.
        const FontFacePtr face = monospacedFace();
        std::map<const Bitmap*, SurfacePtr> masks;
        GlyphIndexes known;
        // The first page gives the initial size; each page then sets its own size before anything
        // is drawn on it.
        SurfacePtr surface(cairo_pdf_surface_create_for_stream(appendToString, &pdf,
                                                               pages.front().width * kPointsPerDecipoint,
                                                               pages.front().height * kPointsPerDecipoint));
        ContextPtr cr(cairo_create(surface.get()));
        cairo_set_font_face(cr.get(), face.get());
        for (const Page& page : pages) {
            cairo_pdf_surface_set_size(surface.get(), page.width * kPointsPerDecipoint,
                                       page.height * kPointsPerDecipoint);
            cairo_set_source_rgb(cr.get(), 0, 0, 0);
            for (const TextRun& run : page.text) drawRun(cr.get(), run, known);
            for (const BitmapGlyph& glyph : page.glyphs) drawGlyph(cr.get(), glyph, masks);
            cairo_show_page(cr.get());
        }
        const cairo_status_t drawn = cairo_status(cr.get());
        // The context is released before cairo_surface_finish writes the rest of the PDF into pdf;
        // a drawing error is reported ahead of a finishing one.
        cr.reset();
        cairo_surface_finish(surface.get());
        const cairo_status_t finished = cairo_surface_status(surface.get());
        if (drawn != CAIRO_STATUS_SUCCESS) throw RenderError(cairo_status_to_string(drawn));
        if (finished != CAIRO_STATUS_SUCCESS) throw RenderError(cairo_status_to_string(finished));
    }
    return pdf;
}

}  // namespace quorva::render

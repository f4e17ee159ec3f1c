// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// zelk-drawimages: draws every image plug.uidesc names, with cairo, into the
// bundle's resources folder, at 1x ("knob.png") and again at 2x to 5x
// ("knob_2.0x.png", twice the pixels, ...), so the repository holds no
// binary art. The editor zooms to 250 % on screens of up to twice the
// pixels: each zoom draws from a version at least as fine as it needs.
//
//   zelk-drawimages OUTDIR
//
// Sizes are in points (1x pixels) and must match the views in plug.uidesc.
//------------------------------------------------------------------------
#include <cairo.h>
#include <png.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Knob pointer sweep: from 135 degrees (lower left, clockwise on screen) over
// 270 degrees, the knob views' angle-start and angle-range.
constexpr double kKnobAngleStart = 135.;
constexpr double kKnobAngleRange = 270.;

// The panel's sections, as laid out in plug.uidesc.
struct Box
{
	double x, y, w, h;
};
constexpr double kPanelWidth = 600.;
constexpr double kPanelHeight = 490.;
constexpr double kHeaderHeight = 52.;
constexpr Box kResponseSection {12., 62., 576., 142.};
constexpr Box kModulationSection {12., 212., 576., 142.};
constexpr Box kOutputSection {12., 362., 576., 100.};
constexpr double kFooterTop = 468.;

//------------------------------------------------------------------------
struct Rgba
{
	double r, g, b, a;
};

Rgba hex (uint32_t rgb, double alpha = 1.)
{
	return {((rgb >> 16) & 0xff) / 255., ((rgb >> 8) & 0xff) / 255., (rgb & 0xff) / 255., alpha};
}

void setColor (cairo_t* cr, Rgba c)
{
	cairo_set_source_rgba (cr, c.r, c.g, c.b, c.a);
}

void addStop (cairo_pattern_t* pattern, double offset, Rgba c)
{
	cairo_pattern_add_color_stop_rgba (pattern, offset, c.r, c.g, c.b, c.a);
}

void roundRect (cairo_t* cr, double x, double y, double w, double h, double r)
{
	cairo_new_sub_path (cr);
	cairo_arc (cr, x + w - r, y + r, r, -kPi / 2., 0.);
	cairo_arc (cr, x + w - r, y + h - r, r, 0., kPi / 2.);
	cairo_arc (cr, x + r, y + h - r, r, kPi / 2., kPi);
	cairo_arc (cr, x + r, y + r, r, kPi, 3. * kPi / 2.);
	cairo_close_path (cr);
}

// A vertical gradient between two colours over [y0, y1].
void fillVertical (cairo_t* cr, double y0, double y1, Rgba top, Rgba bottom)
{
	cairo_pattern_t* pattern = cairo_pattern_create_linear (0., y0, 0., y1);
	addStop (pattern, 0., top);
	addStop (pattern, 1., bottom);
	cairo_set_source (cr, pattern);
	cairo_fill_preserve (cr);
	cairo_pattern_destroy (pattern);
}

double radians (double degrees)
{
	return degrees * kPi / 180.;
}

// Deterministic grain in -1..1 for one device pixel.
double grain (uint32_t x, uint32_t y)
{
	uint32_t h = x * 0x9E3779B1u ^ (y + 0x7F4A7C15u) * 0x85EBCA77u;
	h ^= h >> 15;
	h *= 0x2C1B3C6Du;
	h ^= h >> 12;
	h *= 0x297A2D39u;
	h ^= h >> 15;
	return (h & 0xffff) / 32767.5 - 1.;
}

// Fine grain over an opaque surface, in device pixels so the 2x image gets its own.
void addGrain (cairo_surface_t* surface, double amount)
{
	cairo_surface_flush (surface);
	unsigned char* data = cairo_image_surface_get_data (surface);
	const int width = cairo_image_surface_get_width (surface);
	const int height = cairo_image_surface_get_height (surface);
	const int stride = cairo_image_surface_get_stride (surface);
	for (int y = 0; y < height; ++y)
	{
		auto* row = reinterpret_cast<uint32_t*> (data + y * stride);
		for (int x = 0; x < width; ++x)
		{
			const uint32_t pixel = row[x];
			if ((pixel >> 24) != 0xff)
				continue;
			const int delta = static_cast<int> (std::lround (grain (x, y) * amount));
			uint32_t out = 0xff000000u;
			for (int shift = 0; shift < 24; shift += 8)
			{
				int channel = static_cast<int> ((pixel >> shift) & 0xff) + delta;
				channel = channel < 0 ? 0 : (channel > 255 ? 255 : channel);
				out |= static_cast<uint32_t> (channel) << shift;
			}
			row[x] = out;
		}
	}
	cairo_surface_mark_dirty (surface);
}

//------------------------------------------------------------------------
// Panel background
//------------------------------------------------------------------------
void drawSection (cairo_t* cr, const Box& b)
{
	// soft drop shadow
	for (int i = 4; i >= 1; --i)
	{
		roundRect (cr, b.x - i * 0.5, b.y - i * 0.25, b.w + i, b.h + i * 1.25, 7. + i * 0.5);
		setColor (cr, hex (0x000000, 0.07));
		cairo_fill (cr);
	}
	roundRect (cr, b.x, b.y, b.w, b.h, 7.);
	fillVertical (cr, b.y, b.y + b.h, hex (0x2a2e36), hex (0x22252c));
	cairo_set_line_width (cr, 1.);
	setColor (cr, hex (0x0b0c0f));
	cairo_stroke (cr);
	// bevel: a light rim along the top edge, fading downwards
	roundRect (cr, b.x + 1., b.y + 1., b.w - 2., b.h - 2., 6.);
	cairo_pattern_t* rim = cairo_pattern_create_linear (0., b.y, 0., b.y + b.h);
	addStop (rim, 0., hex (0xffffff, 0.10));
	addStop (rim, 0.25, hex (0xffffff, 0.03));
	addStop (rim, 1., hex (0xffffff, 0.015));
	cairo_set_source (cr, rim);
	cairo_stroke (cr);
	cairo_pattern_destroy (rim);
}

void drawBackground (cairo_t* cr, cairo_surface_t* surface)
{
	// body: a dark, slightly cool gradient
	cairo_rectangle (cr, 0., 0., kPanelWidth, kPanelHeight);
	fillVertical (cr, 0., kPanelHeight, hex (0x1e2127), hex (0x16181c));
	cairo_new_path (cr);

	// header band, darker, with a hairline and a highlight under it
	cairo_rectangle (cr, 0., 0., kPanelWidth, kHeaderHeight);
	fillVertical (cr, 0., kHeaderHeight, hex (0x15171b), hex (0x111216));
	cairo_new_path (cr);
	addGrain (surface, 2.5);
	cairo_set_line_width (cr, 1.);
	cairo_move_to (cr, 0., kHeaderHeight - 0.5);
	cairo_line_to (cr, kPanelWidth, kHeaderHeight - 0.5);
	setColor (cr, hex (0x07080a));
	cairo_stroke (cr);
	cairo_move_to (cr, 0., kHeaderHeight + 0.5);
	cairo_line_to (cr, kPanelWidth, kHeaderHeight + 0.5);
	setColor (cr, hex (0xffffff, 0.06));
	cairo_stroke (cr);
	// a short accent under the product name
	cairo_pattern_t* accent = cairo_pattern_create_linear (16., 0., 196., 0.);
	addStop (accent, 0., hex (0x4fd6c8, 0.9));
	addStop (accent, 1., hex (0x4fd6c8, 0.));
	cairo_set_source (cr, accent);
	cairo_rectangle (cr, 16., kHeaderHeight - 2., 180., 1.5);
	cairo_fill (cr);
	cairo_pattern_destroy (accent);

	drawSection (cr, kResponseSection);
	drawSection (cr, kModulationSection);
	drawSection (cr, kOutputSection);

	// footer hairline
	cairo_move_to (cr, 12., kFooterTop + 0.5);
	cairo_line_to (cr, kPanelWidth - 12., kFooterTop + 0.5);
	setColor (cr, hex (0xffffff, 0.04));
	cairo_stroke (cr);

	// vignette: edges a touch darker
	cairo_pattern_t* vignette = cairo_pattern_create_radial (
	    kPanelWidth / 2., kPanelHeight / 2., kPanelHeight * 0.4, kPanelWidth / 2., kPanelHeight / 2.,
	    kPanelWidth * 0.62);
	addStop (vignette, 0., hex (0x000000, 0.));
	addStop (vignette, 1., hex (0x000000, 0.22));
	cairo_set_source (cr, vignette);
	cairo_paint (cr);
	cairo_pattern_destroy (vignette);
}

//------------------------------------------------------------------------
// Knob: body and scale; the pointer is drawn by the view itself
//------------------------------------------------------------------------
constexpr double kKnobSize = 64.;

void drawKnob (cairo_t* cr)
{
	const double c = kKnobSize / 2.;

	// scale: 11 ticks over the sweep, the ends and the middle longer
	cairo_set_line_cap (cr, CAIRO_LINE_CAP_ROUND);
	for (int i = 0; i <= 10; ++i)
	{
		const double a = radians (kKnobAngleStart + kKnobAngleRange * i / 10.);
		const bool major = i == 0 || i == 5 || i == 10;
		const double r0 = major ? 26.5 : 27.5;
		const double r1 = 30.5;
		cairo_move_to (cr, c + r0 * std::cos (a), c + r0 * std::sin (a));
		cairo_line_to (cr, c + r1 * std::cos (a), c + r1 * std::sin (a));
		cairo_set_line_width (cr, major ? 1.6 : 1.1);
		setColor (cr, major ? hex (0x8a93a3) : hex (0x5a6270));
		cairo_stroke (cr);
	}

	// shadow under the knob
	cairo_pattern_t* shadow = cairo_pattern_create_radial (c, c + 2.5, 18., c, c + 2.5, 26.);
	addStop (shadow, 0., hex (0x000000, 0.55));
	addStop (shadow, 1., hex (0x000000, 0.));
	cairo_set_source (cr, shadow);
	cairo_arc (cr, c, c + 2.5, 26., 0., 2. * kPi);
	cairo_fill (cr);
	cairo_pattern_destroy (shadow);

	// skirt: dark with fine knurling
	const double skirt = 23.;
	cairo_arc (cr, c, c, skirt, 0., 2. * kPi);
	fillVertical (cr, c - skirt, c + skirt, hex (0x3b4049), hex (0x16181c));
	cairo_new_path (cr);
	cairo_set_line_cap (cr, CAIRO_LINE_CAP_BUTT);
	cairo_set_line_width (cr, 0.7);
	for (int i = 0; i < 60; ++i)
	{
		const double a = 2. * kPi * i / 60.;
		cairo_move_to (cr, c + (skirt - 3.2) * std::cos (a), c + (skirt - 3.2) * std::sin (a));
		cairo_line_to (cr, c + (skirt - 0.6) * std::cos (a), c + (skirt - 0.6) * std::sin (a));
	}
	setColor (cr, hex (0x000000, 0.35));
	cairo_stroke (cr);
	cairo_arc (cr, c, c, skirt - 0.5, 0., 2. * kPi);
	cairo_set_line_width (cr, 1.);
	setColor (cr, hex (0x000000, 0.8));
	cairo_stroke (cr);

	// cap: brushed dark metal, lit from above
	const double cap = 18.;
	cairo_arc (cr, c, c, cap, 0., 2. * kPi);
	fillVertical (cr, c - cap, c + cap, hex (0x4c525d), hex (0x262a31));
	cairo_new_path (cr);
	cairo_pattern_t* sheen = cairo_pattern_create_radial (c - 5., c - 8., 1., c - 5., c - 8., 16.);
	addStop (sheen, 0., hex (0xffffff, 0.16));
	addStop (sheen, 1., hex (0xffffff, 0.));
	cairo_set_source (cr, sheen);
	cairo_arc (cr, c, c, cap, 0., 2. * kPi);
	cairo_fill (cr);
	cairo_pattern_destroy (sheen);
	// rim: bright at the top, dark at the bottom
	cairo_pattern_t* rim = cairo_pattern_create_linear (0., c - cap, 0., c + cap);
	addStop (rim, 0., hex (0xffffff, 0.35));
	addStop (rim, 0.5, hex (0xffffff, 0.05));
	addStop (rim, 1., hex (0x000000, 0.5));
	cairo_set_source (cr, rim);
	cairo_set_line_width (cr, 1.);
	cairo_arc (cr, c, c, cap - 0.5, 0., 2. * kPi);
	cairo_stroke (cr);
}

//------------------------------------------------------------------------
// Slider: track (the view's background) and handle
//------------------------------------------------------------------------
constexpr double kSliderWidth = 160.;
constexpr double kSliderHeight = 22.;
constexpr double kHandleWidth = 16.;

void drawSliderTrack (cairo_t* cr)
{
	const double mid = kSliderHeight / 2.;
	// scale marks at the handle's centre for 0, 25, 50, 75 and 100 %
	cairo_set_line_width (cr, 1.);
	for (int i = 0; i <= 4; ++i)
	{
		const double x = std::floor (kHandleWidth / 2. + (kSliderWidth - kHandleWidth) * i / 4.) + 0.5;
		const double len = (i == 0 || i == 4 || i == 2) ? 4. : 3.;
		cairo_move_to (cr, x, 1.);
		cairo_line_to (cr, x, 1. + len);
		cairo_move_to (cr, x, kSliderHeight - 1.);
		cairo_line_to (cr, x, kSliderHeight - 1. - len);
	}
	setColor (cr, hex (0x5a6270));
	cairo_stroke (cr);

	// groove, sunk into the panel
	const double x = 3.;
	const double w = kSliderWidth - 6.;
	roundRect (cr, x, mid - 3.5, w, 7., 3.5);
	setColor (cr, hex (0x0a0b0d));
	cairo_fill (cr);
	roundRect (cr, x + 0.5, mid - 3., w - 1., 6., 3.);
	fillVertical (cr, mid - 3., mid + 3., hex (0x050607), hex (0x1a1d22));
	cairo_new_path (cr);
	// light lip under the groove
	cairo_move_to (cr, x + 3., mid + 4.);
	cairo_line_to (cr, x + w - 3., mid + 4.);
	setColor (cr, hex (0xffffff, 0.07));
	cairo_stroke (cr);
}

void drawSliderHandle (cairo_t* cr)
{
	const double h = kSliderHeight;
	const double w = kHandleWidth;
	// shadow
	roundRect (cr, 1., 1.5, w - 2., h - 2., 3.);
	setColor (cr, hex (0x000000, 0.5));
	cairo_fill (cr);
	// body
	roundRect (cr, 1.5, 0.5, w - 3., h - 2., 3.);
	fillVertical (cr, 0.5, h - 1.5, hex (0x5a606b), hex (0x2b2f36));
	setColor (cr, hex (0x0b0c0f));
	cairo_set_line_width (cr, 1.);
	cairo_stroke (cr);
	// top highlight
	roundRect (cr, 2.5, 1.5, w - 5., h - 4., 2.);
	cairo_pattern_t* rim = cairo_pattern_create_linear (0., 1.5, 0., h - 2.5);
	addStop (rim, 0., hex (0xffffff, 0.30));
	addStop (rim, 1., hex (0xffffff, 0.02));
	cairo_set_source (cr, rim);
	cairo_stroke (cr);
	cairo_pattern_destroy (rim);
	// grip line in the accent colour
	roundRect (cr, w / 2. - 1., 4.5, 2., h - 10., 1.);
	setColor (cr, hex (0x4fd6c8));
	cairo_fill (cr);
}

//------------------------------------------------------------------------
// Bypass switch: off above on
//------------------------------------------------------------------------
constexpr double kBypassWidth = 40.;
constexpr double kBypassHeight = 20.;

void drawBypassFrame (cairo_t* cr, bool on)
{
	const double w = kBypassWidth;
	const double h = kBypassHeight;
	const double r = h / 2. - 1.;
	roundRect (cr, 1., 1., w - 2., h - 2., r);
	if (on)
		fillVertical (cr, 1., h - 1., hex (0xc97a12), hex (0xf0a431));
	else
		fillVertical (cr, 1., h - 1., hex (0x0b0c0e), hex (0x1d2025));
	setColor (cr, hex (0x000000, 0.8));
	cairo_set_line_width (cr, 1.);
	cairo_stroke (cr);
	roundRect (cr, 1.5, 1.5, w - 3., h - 3., r - 0.5);
	setColor (cr, on ? hex (0xffe0a0, 0.35) : hex (0xffffff, 0.06));
	cairo_stroke (cr);

	// thumb
	const double tr = r - 2.5;
	const double tx = on ? w - 1. - r : 1. + r;
	const double ty = h / 2.;
	cairo_arc (cr, tx, ty + 1., tr, 0., 2. * kPi);
	setColor (cr, hex (0x000000, 0.45));
	cairo_fill (cr);
	cairo_arc (cr, tx, ty, tr, 0., 2. * kPi);
	if (on)
		fillVertical (cr, ty - tr, ty + tr, hex (0xfff6e6), hex (0xd8cbb5));
	else
		fillVertical (cr, ty - tr, ty + tr, hex (0x8a919c), hex (0x555b66));
	cairo_new_path (cr);
	cairo_arc (cr, tx, ty, tr - 0.5, 0., 2. * kPi);
	setColor (cr, hex (0x000000, 0.4));
	cairo_stroke (cr);
}

//------------------------------------------------------------------------
// About toggle ("i" in a ring): off above on
//------------------------------------------------------------------------
constexpr double kAboutSize = 18.;

void drawAboutFrame (cairo_t* cr, bool on)
{
	const double c = kAboutSize / 2.;
	const double r = c - 1.5;
	cairo_arc (cr, c, c, r, 0., 2. * kPi);
	if (on)
	{
		setColor (cr, hex (0x4fd6c8));
		cairo_fill (cr);
	}
	else
	{
		setColor (cr, hex (0x1a1c21));
		cairo_fill_preserve (cr);
		setColor (cr, hex (0x6a7382));
		cairo_set_line_width (cr, 1.2);
		cairo_stroke (cr);
	}
	const Rgba glyph = on ? hex (0x101215) : hex (0xaab2bf);
	setColor (cr, glyph);
	cairo_arc (cr, c, c - 4., 1.25, 0., 2. * kPi);
	cairo_fill (cr);
	roundRect (cr, c - 1.1, c - 1.5, 2.2, 6.5, 0.6);
	cairo_fill (cr);
}

//------------------------------------------------------------------------
// Writing
//------------------------------------------------------------------------
using Painter = std::function<void (cairo_t*, cairo_surface_t*)>;

// 250 % zoom on a screen of twice the pixels.
constexpr int kMaxScale = 5;

// Rows of RGB or RGBA bytes into file: unfiltered, compressed hard.
bool encodePng (FILE* file, const unsigned char* rows, int width, int height, bool opaque)
{
	png_structp png = png_create_write_struct (PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
	if (!png)
		return false;
	png_infop info = png_create_info_struct (png);
	// A libpng error jumps back here.
	if (!info || setjmp (png_jmpbuf (png)))
	{
		png_destroy_write_struct (&png, &info);
		return false;
	}
	png_init_io (png, file);
	png_set_IHDR (png, info, static_cast<png_uint_32> (width), static_cast<png_uint_32> (height), 8,
	              opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
	              PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
	png_set_filter (png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
	png_set_compression_level (png, 9);
	png_write_info (png, info);
	const size_t rowBytes = static_cast<size_t> (width) * (opaque ? 3 : 4);
	for (int y = 0; y < height; ++y)
		png_write_row (png, rows + static_cast<size_t> (y) * rowBytes);
	png_write_end (png, info);
	png_destroy_write_struct (&png, &info);
	return true;
}

// Writes surface (ARGB32) as PNG: RGB when it is opaque, else RGBA with the
// colours unpremultiplied, the same pixels cairo's own writer gives; but the
// rows unfiltered and compressed hard. Unfiltered, the backgrounds' grain
// packs smaller than with adaptive filters and decodes twice as fast, and
// decoding them is most of what opening the editor costs.
bool writePng (cairo_surface_t* surface, const std::string& path)
{
	cairo_surface_flush (surface);
	const unsigned char* data = cairo_image_surface_get_data (surface);
	const int width = cairo_image_surface_get_width (surface);
	const int height = cairo_image_surface_get_height (surface);
	const int stride = cairo_image_surface_get_stride (surface);
	bool opaque = true;
	for (int y = 0; y < height && opaque; ++y)
		for (int x = 0; x < width && opaque; ++x)
			opaque = (reinterpret_cast<const uint32_t*> (data + y * stride)[x] >> 24) == 0xff;
	const int channels = opaque ? 3 : 4;
	std::vector<unsigned char> rows (static_cast<size_t> (width) * channels * height);
	for (int y = 0; y < height; ++y)
		for (int x = 0; x < width; ++x)
		{
			const uint32_t pixel = reinterpret_cast<const uint32_t*> (data + y * stride)[x];
			const uint32_t a = pixel >> 24;
			unsigned char* out = &rows[(static_cast<size_t> (y) * width + x) * channels];
			for (int c = 0; c < 3; ++c)
			{
				const uint32_t v = (pixel >> (16 - 8 * c)) & 0xff;
				out[c] = static_cast<unsigned char> (a == 0 ? 0 : (a == 0xff ? v : (v * 255 + a / 2) / a));
			}
			if (!opaque)
				out[3] = static_cast<unsigned char> (a);
		}

	FILE* file = std::fopen (path.c_str (), "wb");
	if (!file)
		return false;
	const bool written = encodePng (file, rows.data (), width, height, opaque);
	return std::fclose (file) == 0 && written;
}

bool writeImage (const std::string& folder, const std::string& name, double width, double height,
                 const Painter& paint)
{
	for (int scale = 1; scale <= kMaxScale; ++scale)
	{
		cairo_surface_t* surface = cairo_image_surface_create (
		    CAIRO_FORMAT_ARGB32, static_cast<int> (width) * scale, static_cast<int> (height) * scale);
		cairo_t* cr = cairo_create (surface);
		cairo_scale (cr, scale, scale);
		paint (cr, surface);
		cairo_destroy (cr);
		const std::string path =
		    folder + "/" + name + (scale == 1 ? std::string () : "_" + std::to_string (scale) + ".0x") + ".png";
		const bool written = writePng (surface, path);
		cairo_surface_destroy (surface);
		if (!written)
		{
			std::fprintf (stderr, "zelk-drawimages: cannot write %s\n", path.c_str ());
			return false;
		}
	}
	return true;
}

// Two frames of one control, stacked vertically: off above on.
Painter twoFrames (double frameHeight, void (*frame) (cairo_t*, bool))
{
	return [=] (cairo_t* cr, cairo_surface_t*) {
		frame (cr, false);
		cairo_translate (cr, 0., frameHeight);
		frame (cr, true);
	};
}

} // namespace

//------------------------------------------------------------------------
int main (int argc, char* argv[])
{
	if (argc != 2)
	{
		std::fprintf (stderr, "usage: zelk-drawimages OUTDIR\n");
		return 2;
	}
	const std::string folder = argv[1];
	const bool ok =
	    writeImage (folder, "background", kPanelWidth, kPanelHeight, drawBackground) &&
	    writeImage (folder, "knob", kKnobSize, kKnobSize,
	                [] (cairo_t* cr, cairo_surface_t*) { drawKnob (cr); }) &&
	    writeImage (folder, "slider_track", kSliderWidth, kSliderHeight,
	                [] (cairo_t* cr, cairo_surface_t*) { drawSliderTrack (cr); }) &&
	    writeImage (folder, "slider_handle", kHandleWidth, kSliderHeight,
	                [] (cairo_t* cr, cairo_surface_t*) { drawSliderHandle (cr); }) &&
	    writeImage (folder, "bypass", kBypassWidth, 2. * kBypassHeight,
	                twoFrames (kBypassHeight, drawBypassFrame)) &&
	    writeImage (folder, "about", kAboutSize, 2. * kAboutSize,
	                twoFrames (kAboutSize, drawAboutFrame));
	return ok ? 0 : 1;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Where the controls of a UI description lie in the editor's window, read
// from the description itself (template "view"), so the window tests click
// where the bundle's own layout puts things and follow any change to it.
#pragma once

#include <cairo.h>
#include <expat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

struct LayoutView
{
	std::string viewClass;
	double left = 0, top = 0, right = 0, bottom = 0; // in the window, points
	int tag = -1;
	std::string subController; // of the innermost container that has one
	std::map<std::string, std::string> attributes;

	double centerX () const { return (left + right) / 2; }
	double centerY () const { return (top + bottom) / 2; }
};

class UIDescLayout
{
public:
	/** Reads the description in a bundle's resources folder. */
	bool load (const std::string& resourcesFolder, std::string& error)
	{
		// Reads the whole file into memory and parses it in one call; the last argument 1 marks
		// that buffer as the final chunk. Control tags are resolved only after parsing, because
		// their declarations are collected into tags during the same parse and may come before or
		// after the views that use them.
		folder = resourcesFolder;
		std::ifstream file (folder + "/plug.uidesc", std::ios::binary);
		if (!file)
		{
			error = "cannot read " + folder + "/plug.uidesc";
			return false;
		}
		std::stringstream text;
		text << file.rdbuf ();
		const std::string xml = text.str ();
		XML_Parser parser = XML_ParserCreate (nullptr);
		XML_SetUserData (parser, this);
		XML_SetElementHandler (parser, &UIDescLayout::start, &UIDescLayout::end);
		const bool ok = XML_Parse (parser, xml.data (), static_cast<int> (xml.size ()), 1) == XML_STATUS_OK;
		XML_ParserFree (parser);
		// width is set only by a template named "view" whose size parsed. So a well-formed file
		// without that template still fails here.
		if (!ok || width == 0)
		{
			error = "plug.uidesc has no template \"view\" that could be read";
			return false;
		}
		for (auto& v : views)
		{
			// Views without a control-tag attribute keep tag -1.
			auto it = v.attributes.find ("control-tag");
			if (it == v.attributes.end ())
				continue;
			auto named = tags.find (it->second);
			// A declared name wins, otherwise the text is taken as a number. For example, "Gain"
			// declared with tag 3 gives 3 and "7" gives 7. Text that is neither gives 0 through
			// atoi.
			v.tag = named != tags.end () ? named->second : std::atoi (it->second.c_str ());
		}
		return true;
	}

	double width = 0, height = 0;
	std::vector<LayoutView> views;

	/** The first view of the class with that tag (-1: any), or null. */
	const LayoutView* find (const std::string& viewClass, int tag = -1, const std::string& subController = "") const
	{
		// Scans in document order, so a container comes before the views inside it. subController
		// must match exactly: the default "" finds only views outside any sub-controller.
		for (const auto& v : views)
			if (v.viewClass == viewClass && (tag < 0 || v.tag == tag) && v.subController == subController)
				return &v;
		return nullptr;
	}

	/** Width and height of a bitmap the description names, at 1x. */
	bool bitmapSize (const std::string& name, int& w, int& h) const
	{
		// The bitmap's path is relative to the resources folder, and the PNG is loaded again on
		// each call. On a missing name or an unreadable file, this returns false; an unreadable
		// file also sets w and h to 0.
		auto it = bitmaps.find (name);
		if (it == bitmaps.end ())
			return false;
		cairo_surface_t* png = cairo_image_surface_create_from_png ((folder + "/" + it->second).c_str ());
		const bool ok = cairo_surface_status (png) == CAIRO_STATUS_SUCCESS;
		w = ok ? cairo_image_surface_get_width (png) : 0;
		h = ok ? cairo_image_surface_get_height (png) : 0;
		cairo_surface_destroy (png);
		return ok;
	}

	/** "x, y" */
	static bool parsePair (const std::string& text, double& x, double& y)
	{
		// The spaces in the format let sscanf skip any whitespace around the comma, so "300,200"
		// and "10, 20" both parse. Text after the second number is ignored. When only one number
		// parses, x may already be changed.
		return std::sscanf (text.c_str (), "%lf , %lf", &x, &y) == 2;
	}

private:
	// Each open template or view pushes one Origin, its absolute position plus the sub-controller
	// in force for its children, and end pops it again.
	struct Origin
	{
		double x, y;
		std::string subController;
	};

	static void XMLCALL start (void* data, const XML_Char* name, const XML_Char** attrs)
	{
		auto* self = static_cast<UIDescLayout*> (data);
		std::map<std::string, std::string> a;
		// Expat passes the attributes as a null-terminated array of name, value pairs.
		for (int i = 0; attrs[i]; i += 2)
			a[attrs[i]] = attrs[i + 1];
		const std::string element = name;
		if (element == "control-tag")
			self->tags[a["name"]] = std::atoi (a["tag"].c_str ());
		else if (element == "bitmap")
			self->bitmaps[a["name"]] = a["path"];
		else if (element == "template")
		{
			// Every template start resets inView, so only the template named "view" has its views
			// recorded.
			self->inView = a["name"] == "view";
			if (self->inView)
			{
				parsePair (a["size"], self->width, self->height);
				// The template is the root of the stack at 0,0, and its own sub-controller applies
				// to its top-level views.
				self->stack.push_back ({0, 0, a["sub-controller"]});
			}
		}
		else if (element == "view" && self->inView && !self->stack.empty ())
		{
			// The view's origin is relative to its parent's absolute origin. For example, a parent
			// at 10,20 and origin "5, 5" give left 15, top 25. A missing origin or size counts as
			// 0.
			const Origin& parent = self->stack.back ();
			double x = 0, y = 0, w = 0, h = 0;
			parsePair (a["origin"], x, y);
			parsePair (a["size"], w, h);
			LayoutView v;
			v.viewClass = a["class"];
			v.left = parent.x + x;
			v.top = parent.y + y;
			v.right = v.left + w;
			v.bottom = v.top + h;
			// A view takes its parent's sub-controller, not its own. Its own sub-controller
			// applies only to the views nested inside it.
			v.subController = parent.subController;
			v.attributes = a;
			self->views.push_back (v);
			const std::string sub = a.count ("sub-controller") ? a["sub-controller"] : parent.subController;
			self->stack.push_back ({v.left, v.top, sub});
		}
	}

	static void XMLCALL end (void* data, const XML_Char* name)
	{
		auto* self = static_cast<UIDescLayout*> (data);
		const std::string element = name;
		// Pops once for each view or template end while inView, matching the pushes in start; the
		// template's end removes the root.
		if (self->inView && (element == "view" || element == "template") && !self->stack.empty ())
			self->stack.pop_back ();
		if (element == "template")
			self->inView = false;
	}

	std::string folder;
	// Tag names from control-tag declarations, mapped to their numbers.
	std::map<std::string, int> tags;
	// Bitmap names mapped to paths relative to folder.
	std::map<std::string, std::string> bitmaps;
	std::vector<Origin> stack;
	bool inView = false;
};

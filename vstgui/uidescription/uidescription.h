// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// A UI description file: its bitmaps, fonts, colours, control tags and view
// templates, read from the resources folder, and the views built from a
// template for a controller.
//------------------------------------------------------------------------
#pragma once

#include "icontroller.h"
#include "iuidescription.h"
#include "uiattributes.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VSTGUI {

class CView;

class UIDescription : public CBaseObject, public IUIDescription
{
public:
	/** fileName: the description's resource name in the resources folder. */
	explicit UIDescription (const UTF8String& fileName);
	~UIDescription () noexcept override;

	/** Reads the file through the platform's resources folder and parses it.
	    false, with nothing kept, when the file cannot be read, is not
	    well-formed XML or its root is not "vstgui-ui-description". */
	bool parse ();
	bool isParsed () const { return parsed; }
	const UTF8String& getFileName () const { return fileName; }

	/** Builds the template's views for controller, in declaration order. A
	    view is verified by its controller after the views inside it; a
	    "sub-controller" attribute makes the controller's sub-controller the
	    controller of that view and everything inside it, and is attached to
	    the view at the end (the view owns it). The caller receives the one
	    reference to the new view; null when there is no such template or its
	    class is unknown. Views of unknown classes are left out with
	    everything inside them. */
	CView* createView (UTF8StringPtr templateName, IController* controller);

	/** The template element's own attributes ("size", "minSize", ...); null
	    when there is no such template. */
	const UIAttributes* getViewAttributes (UTF8StringPtr templateName) const;
	bool hasTemplate (UTF8StringPtr templateName) const
	{
		return getViewAttributes (templateName) != nullptr;
	}

	//--- IUIDescription ---
	CBitmap* getBitmap (UTF8StringPtr name) const override;
	CFontRef getFont (UTF8StringPtr name) const override;
	bool getColor (UTF8StringPtr name, CColor& color) const override;
	int32_t getTagForName (UTF8StringPtr name) const override;
	IControlListener* getControlListener (UTF8StringPtr name) const override;
	IController* getController () const override;
	UTF8StringPtr lookupColorName (const CColor& color) const override;
	UTF8StringPtr lookupFontName (const CFontRef font) const override;
	UTF8StringPtr lookupBitmapName (const CBitmap* bitmap) const override;
	UTF8StringPtr lookupControlTagName (const int32_t tag) const override;

	/** "#RRGGBB" or "#RRGGBBAA" (hex digits of either case); false for any
	    other text. */
	static bool parseColor (const std::string& text, CColor& color);

	/** One element of a template: its attributes and the elements inside. */
	struct Node
	{
		UIAttributes attributes;
		std::vector<std::unique_ptr<Node>> children;
	};

private:
	class ParseHandler;

	struct BitmapEntry
	{
		std::string path;
		mutable SharedPointer<CBitmap> bitmap; // loaded on first use
		mutable bool tried {false};
	};

	void clear ();
	CView* buildView (const Node& node, IController* controller);

	UTF8String fileName;
	bool parsed {false};
	std::map<std::string, BitmapEntry> bitmaps;
	std::map<std::string, SharedPointer<CFontDesc>> fonts;
	std::map<std::string, CColor> colors;
	std::map<std::string, int32_t> controlTags;
	std::map<std::string, std::unique_ptr<Node>> templates;
	std::vector<IController*> controllerStack; // while createView runs
};

} // namespace VSTGUI

// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// "CTextLabel": its title.
//------------------------------------------------------------------------
#include "viewcreatorbase.h"

#include "../../lib/controls/ctextlabel.h"

namespace VSTGUI {
namespace UIViewCreator {

namespace {

// Reads and writes a CTextLabel's text through the single "title" attribute. Its base name is
// "CParamDisplay", whose creator holds the font, colour and style attributes. apply returns false
// for views that are not text labels, and getAttributeValue answers only for "title".
struct TextLabelCreator : ViewCreatorBase
{
	TextLabelCreator () : ViewCreatorBase ({{"title", kStringType}}) {}

	IdStringPtr getViewName () const override { return "CTextLabel"; }
	IdStringPtr getBaseViewName () const override { return "CParamDisplay"; }

	CView* create (const UIAttributes&, const IUIDescription*) const override
	{
		return new CTextLabel (CRect (0, 0, 0, 0));
	}

	bool apply (CView* view, const UIAttributes& attributes, const IUIDescription*) const override
	{
		auto* label = dynamic_cast<CTextLabel*> (view);
		if (!label)
			return false;
		// A title that is present but empty still calls setText and clears the label; only an
		// absent attribute keeps the current text.
		if (const std::string* title = attributes.getAttributeValue ("title"))
			label->setText (UTF8String (*title));
		return true;
	}

	bool getAttributeValue (CView* view, const std::string& name, std::string& value,
	                        const IUIDescription*) const override
	{
		auto* label = dynamic_cast<CTextLabel*> (view);
		if (!label || name != "title")
			return false;
		value = label->getText ().getString ();
		return true;
	}
};

} // namespace

void registerTextLabelCreators ()
{
	static Registered<TextLabelCreator> creator;
}

} // namespace UIViewCreator
} // namespace VSTGUI

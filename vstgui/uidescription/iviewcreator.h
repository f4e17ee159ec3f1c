// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// One view class of the description: makes the view and applies (and
// writes back) the attributes of its own class. The factory runs a class's
// creator and then those of its base classes.
//------------------------------------------------------------------------
#pragma once

#include "iuidescription.h"
#include "uiattributes.h"

#include <list>
#include <string>

namespace VSTGUI {

class CView;

class IViewCreator
{
public:
	virtual ~IViewCreator () noexcept = default;

	enum AttrType
	{
		kUnknownType,
		kBooleanType,
		kIntegerType,
		kFloatType,
		kStringType,
		kColorType,
		kFontType,
		kBitmapType,
		kPointType,
		kRectType,
		kTagType,
		kListType,
	};

	/** The class name in the description ("CSlider"). */
	virtual IdStringPtr getViewName () const = 0;
	/** The base class whose creator runs next ("CSliderBase"); null at the
	    root ("CView"). */
	virtual IdStringPtr getBaseViewName () const = 0;
	virtual CView* create (const UIAttributes& attributes, const IUIDescription* description) const = 0;
	/** Applies this class's own attributes; false when view is not of it. */
	virtual bool apply (CView* view, const UIAttributes& attributes,
	                    const IUIDescription* description) const = 0;
	virtual bool getAttributeNames (std::list<std::string>& names) const = 0;
	virtual AttrType getAttributeType (const std::string& name) const = 0;
	/** The attribute as the description would write it. */
	virtual bool getAttributeValue (CView* view, const std::string& name, std::string& value,
	                                const IUIDescription* description) const = 0;
	/** For list attributes: the values offered, in order. */
	virtual bool getPossibleListValues (const std::string& /*name*/,
	                                    std::list<const std::string*>& /*values*/) const
	{
		return false;
	}
};

/** Keeps the creators by class name; builds a view of the "class" attribute. */
class UIViewFactory
{
public:
	/** Creators register themselves from static objects; the registry holds
	    plain pointers to them. */
	static void registerViewCreator (const IViewCreator& creator);
	static void unregisterViewCreator (const IViewCreator& creator);
	static const IViewCreator* getViewCreator (const std::string& className);

	/** Makes the view named by attributes' "class" and applies every
	    creator of its class chain; null for an unknown class. */
	static CView* createView (const UIAttributes& attributes, const IUIDescription* description);
	/** Applies the attributes again to a view of that class chain. */
	static bool applyAttributeValues (CView* view, const UIAttributes& attributes,
	                                  const IUIDescription* description);
	/** The class name a view was created as ("" when not by the factory). */
	static IdStringPtr getViewName (CView* view);
	static bool getAttributeValue (CView* view, const std::string& name, std::string& value,
	                               const IUIDescription* description);
};

} // namespace VSTGUI

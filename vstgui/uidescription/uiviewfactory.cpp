// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The registry of view creators, and building a view through the chain of
// creators of its class.
//------------------------------------------------------------------------
#include "iviewcreator.h"

#include "../lib/cview.h"

#include <map>

namespace VSTGUI {

namespace UIViewCreator {
// Each file of built-in creators makes its creators here, as static objects
// that register themselves. Calling these from the factory also keeps those
// files in a program linked against the static library.
void registerViewCreators ();
void registerViewContainerCreators ();
void registerControlCreators ();
void registerSliderCreators ();
void registerKnobCreators ();
void registerFrequencyResponseViewCreators ();
void registerParamDisplayCreators ();
void registerTextLabelCreators ();
void registerTextEditCreators ();
void registerOnOffButtonCreators ();
void registerOptionMenuCreators ();
} // namespace UIViewCreator

namespace {

using Registry = std::map<std::string, const IViewCreator*>;

Registry& registry ()
{
	static Registry creators;
	return creators;
}

void registerBuiltInCreators ()
{
	static const bool done = [] {
		UIViewCreator::registerViewCreators ();
		UIViewCreator::registerViewContainerCreators ();
		UIViewCreator::registerControlCreators ();
		UIViewCreator::registerSliderCreators ();
		UIViewCreator::registerKnobCreators ();
		UIViewCreator::registerParamDisplayCreators ();
		UIViewCreator::registerTextLabelCreators ();
		UIViewCreator::registerTextEditCreators ();
		UIViewCreator::registerOnOffButtonCreators ();
		UIViewCreator::registerOptionMenuCreators ();
		UIViewCreator::registerFrequencyResponseViewCreators ();
		return true;
	}();
	(void)done;
}

// The creators of a class and its bases, the class's own first.
template <class Proc>
void forEachCreatorOfClass (const std::string& className, Proc proc)
{
	const IViewCreator* creator = UIViewFactory::getViewCreator (className);
	// A class chain is short; the bound only guards against a loop.
	for (int depth = 0; creator && depth < 32; ++depth)
	{
		if (!proc (creator))
			return;
		IdStringPtr base = creator->getBaseViewName ();
		creator = base ? UIViewFactory::getViewCreator (base) : nullptr;
	}
}

} // namespace

//------------------------------------------------------------------------
void UIViewFactory::registerViewCreator (const IViewCreator& creator)
{
	registry ()[creator.getViewName ()] = &creator;
}

//------------------------------------------------------------------------
void UIViewFactory::unregisterViewCreator (const IViewCreator& creator)
{
	auto& creators = registry ();
	auto it = creators.find (creator.getViewName ());
	if (it != creators.end () && it->second == &creator)
		creators.erase (it);
}

//------------------------------------------------------------------------
const IViewCreator* UIViewFactory::getViewCreator (const std::string& className)
{
	registerBuiltInCreators ();
	auto& creators = registry ();
	auto it = creators.find (className);
	return it == creators.end () ? nullptr : it->second;
}

//------------------------------------------------------------------------
CView* UIViewFactory::createView (const UIAttributes& attributes, const IUIDescription* description)
{
	const std::string* className = attributes.getAttributeValue ("class");
	if (!className)
		return nullptr;
	const IViewCreator* creator = getViewCreator (*className);
	if (!creator)
		return nullptr;
	CView* view = creator->create (attributes, description);
	if (!view)
		return nullptr;
	view->viewClassName = creator->getViewName ();
	applyAttributeValues (view, attributes, description);
	return view;
}

//------------------------------------------------------------------------
bool UIViewFactory::applyAttributeValues (CView* view, const UIAttributes& attributes,
                                          const IUIDescription* description)
{
	if (!view)
		return false;
	std::string className;
	if (view->viewClassName)
		className = view->viewClassName;
	else if (const std::string* name = attributes.getAttributeValue ("class"))
		className = *name;
	bool applied = false;
	forEachCreatorOfClass (className, [&] (const IViewCreator* creator) {
		// A class's own creator may not fit a controller's custom view; the
		// bases' attributes still apply.
		if (creator->apply (view, attributes, description))
			applied = true;
		return true;
	});
	return applied;
}

//------------------------------------------------------------------------
IdStringPtr UIViewFactory::getViewName (CView* view)
{
	return view && view->viewClassName ? view->viewClassName : "";
}

//------------------------------------------------------------------------
bool UIViewFactory::getAttributeValue (CView* view, const std::string& name, std::string& value,
                                       const IUIDescription* description)
{
	if (!view || !view->viewClassName)
		return false;
	bool found = false;
	forEachCreatorOfClass (view->viewClassName, [&] (const IViewCreator* creator) {
		std::list<std::string> names;
		creator->getAttributeNames (names);
		for (const auto& n : names)
		{
			if (n == name)
			{
				found = creator->getAttributeValue (view, name, value, description);
				return false;
			}
		}
		return true;
	});
	return found;
}

} // namespace VSTGUI

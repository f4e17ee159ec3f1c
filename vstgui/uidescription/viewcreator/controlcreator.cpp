// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// "CControl": tag and listener, value range, default, wheel step. No view
// is made of this class itself.
//------------------------------------------------------------------------
#include "viewcreatorbase.h"

#include "../../lib/ccontrol.h"

namespace VSTGUI {
namespace UIViewCreator {

namespace {

struct ControlCreator : ViewCreatorBase
{
	ControlCreator ()
	: ViewCreatorBase ({{"control-tag", kTagType},
	                    {"min-value", kFloatType},
	                    {"max-value", kFloatType},
	                    {"default-value", kFloatType},
	                    {"wheel-inc-value", kFloatType}})
	{
	}

	IdStringPtr getViewName () const override { return "CControl"; }
	// Views whose class chain names "CControl" as a base get this apply after their own class's
	// creator, and CView's after it.
	IdStringPtr getBaseViewName () const override { return "CView"; }

	// No view is made from this class: a template view of class "CControl" gets null from
	// UIViewFactory::createView and is left out.
	CView* create (const UIAttributes&, const IUIDescription*) const override { return nullptr; }

	bool apply (CView* view, const UIAttributes& attributes, const IUIDescription* description) const override
	{
		auto* control = dynamic_cast<CControl*> (view);
		// false tells the factory this creator set nothing on a view that is not a CControl.
		if (!control)
			return false;

		const std::string* tagName = attributes.getAttributeValue ("control-tag");
		if (tagName && !tagName->empty () && description)
		{
			// A name nobody knows leaves the control unbound.
			const int32_t tag = description->getTagForName (tagName->c_str ());
			if (tag != -1)
			{
				// The listener is looked up by the same name, from the controller on top of the
				// description's stack while the view is built.
				control->setListener (description->getControlListener (tagName->c_str ()));
				control->setTag (tag);
			}
		}

		// The range first, so the default and the value fall inside it.
		double d;
		if (attributes.getDoubleAttribute ("min-value", d))
			control->setMin (static_cast<float> (d));
		if (attributes.getDoubleAttribute ("max-value", d))
			control->setMax (static_cast<float> (d));
		// Brings the control's current value into the range just set.
		control->bounceValue ();
		if (attributes.getDoubleAttribute ("default-value", d))
			control->setDefaultValue (static_cast<float> (d));
		if (attributes.getDoubleAttribute ("wheel-inc-value", d))
			control->setWheelInc (static_cast<float> (d));
		return true;
	}

	bool getAttributeValue (CView* view, const std::string& name, std::string& value,
	                        const IUIDescription* description) const override
	{
		auto* control = dynamic_cast<CControl*> (view);
		if (!control)
			return false;
		if (name == "control-tag")
		{
			// An unbound control reads back as empty, which apply skips; a tag without a name is
			// written in decimal, which getTagForName reads back, so tag 7 gives "7" and then 7
			// again.
			if (control->getTag () == -1)
				value = "";
			else if (UTF8StringPtr tagName = description ? description->lookupControlTagName (control->getTag ()) : nullptr)
				value = tagName;
			else
				value = std::to_string (control->getTag ());
		}
		else if (name == "min-value")
			value = UIAttributes::doubleToString (control->getMin ());
		else if (name == "max-value")
			value = UIAttributes::doubleToString (control->getMax ());
		else if (name == "default-value")
			value = UIAttributes::doubleToString (control->getDefaultValue ());
		else if (name == "wheel-inc-value")
			value = UIAttributes::doubleToString (control->getWheelInc ());
		else
			return false;
		return true;
	}
};

} // namespace

void registerControlCreators ()
{
	// A function-local static, so the creator is built once, on the first call.
	static Registered<ControlCreator> creator;
}

} // namespace UIViewCreator
} // namespace VSTGUI

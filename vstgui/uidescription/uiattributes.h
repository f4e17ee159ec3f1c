// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The attributes of one element of a description, as text, with the
// readers for the description's value forms ("x, y", "true"/"false").
//------------------------------------------------------------------------
#pragma once

#include "../lib/crect.h"

#include <map>
#include <string>

namespace VSTGUI {

class UIAttributes
{
public:
	bool hasAttribute (const std::string& name) const { return values.count (name) != 0; }
	/** Null when the attribute is absent. */
	const std::string* getAttributeValue (const std::string& name) const;
	void setAttribute (const std::string& name, const std::string& value) { values[name] = value; }
	void removeAttribute (const std::string& name) { values.erase (name); }

	bool getPointAttribute (const std::string& name, CPoint& p) const;
	bool getBooleanAttribute (const std::string& name, bool& b) const;
	bool getDoubleAttribute (const std::string& name, double& d) const;
	bool getIntegerAttribute (const std::string& name, int32_t& i) const;

	/** "x, y" (spaces optional) into a point; false for anything else. */
	static bool stringToPoint (const std::string& text, CPoint& p);
	static std::string pointToString (const CPoint& p);
	/** A whole text that is a finite number; false for anything else. */
	static bool stringToDouble (const std::string& text, double& d);
	static std::string doubleToString (double d, uint32_t precision = 6);
	static std::string boolToString (bool b) { return b ? "true" : "false"; }

	using const_iterator = std::map<std::string, std::string>::const_iterator;
	const_iterator begin () const { return values.begin (); }
	const_iterator end () const { return values.end (); }

private:
	std::map<std::string, std::string> values;
};

} // namespace VSTGUI

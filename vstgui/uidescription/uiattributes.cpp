// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The description's value forms. Numbers are read and written the same way
// whatever the process locale is (a host may have set a decimal comma).
//------------------------------------------------------------------------
#include "uiattributes.h"

#include <charconv>
#include <cmath>
#include <locale>
#include <sstream>

namespace VSTGUI {

namespace {

// Only these four ASCII characters count as blanks; std::isspace would depend on the locale.
bool isSpace (char c)
{
	return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Strips blanks from both ends, so "  12 " gives "12" and an all-blank text gives an empty string.
std::string trimmed (const std::string& text)
{
	size_t begin = 0, end = text.size ();
	while (begin < end && isSpace (text[begin]))
		++begin;
	while (end > begin && isSpace (text[end - 1]))
		--end;
	return text.substr (begin, end - begin);
}

} // namespace

//------------------------------------------------------------------------
const std::string* UIAttributes::getAttributeValue (const std::string& name) const
{
	// Returns a pointer to the stored string, or null when the attribute is absent.
	auto it = values.find (name);
	return it == values.end () ? nullptr : &it->second;
}

//------------------------------------------------------------------------
bool UIAttributes::getPointAttribute (const std::string& name, CPoint& p) const
{
	const std::string* value = getAttributeValue (name);
	return value && stringToPoint (*value, p);
}

//------------------------------------------------------------------------
bool UIAttributes::getBooleanAttribute (const std::string& name, bool& b) const
{
	const std::string* value = getAttributeValue (name);
	if (!value)
		return false;
	// Only the exact lowercase words are accepted; "True" or " true" fails and leaves b unchanged.
	if (*value == "true")
	{
		b = true;
		return true;
	}
	if (*value == "false")
	{
		b = false;
		return true;
	}
	return false;
}

//------------------------------------------------------------------------
bool UIAttributes::getDoubleAttribute (const std::string& name, double& d) const
{
	const std::string* value = getAttributeValue (name);
	return value && stringToDouble (*value, d);
}

//------------------------------------------------------------------------
bool UIAttributes::getIntegerAttribute (const std::string& name, int32_t& i) const
{
	const std::string* value = getAttributeValue (name);
	if (!value)
		return false;
	const std::string text = trimmed (*value);
	const char* first = text.data ();
	const char* last = first + text.size ();
	// std::from_chars rejects a leading '+', so it is skipped here; a lone "+" then fails the
	// empty check below.
	if (first != last && *first == '+')
		++first;
	int32_t result = 0;
	auto [end, error] = std::from_chars (first, last, result);
	// Fails on values outside int32_t, on trailing text such as "12px" (end != last), and on empty
	// input; i is left unchanged.
	if (error != std::errc () || end != last || first == last)
		return false;
	i = result;
	return true;
}

//------------------------------------------------------------------------
bool UIAttributes::stringToPoint (const std::string& text, CPoint& p)
{
	// Splits at the first comma and trims each half, so "10, 20" gives (10, 20) and "1,2,3" fails
	// on its second half.
	const auto comma = text.find (',');
	if (comma == std::string::npos)
		return false;
	double x, y;
	if (!stringToDouble (text.substr (0, comma), x) || !stringToDouble (text.substr (comma + 1), y))
		return false;
	p = CPoint (x, y);
	return true;
}

//------------------------------------------------------------------------
std::string UIAttributes::pointToString (const CPoint& p)
{
	// Writes the ", " form that stringToPoint reads back.
	return doubleToString (p.x) + ", " + doubleToString (p.y);
}

//------------------------------------------------------------------------
bool UIAttributes::stringToDouble (const std::string& text, double& d)
{
	const std::string number = trimmed (text);
	const char* first = number.data ();
	const char* last = first + number.size ();
	if (first != last && *first == '+')
		++first;
	if (first == last)
		return false;
	double result = 0.;
	auto [end, error] = std::from_chars (first, last, result);
	// std::from_chars also parses "inf" and "nan", which are rejected here so only finite numbers
	// pass.
	if (error != std::errc () || end != last || !std::isfinite (result))
		return false;
	d = result;
	return true;
}

//------------------------------------------------------------------------
std::string UIAttributes::doubleToString (double d, uint32_t precision)
{
	std::ostringstream stream;
	// The classic locale keeps the decimal point even under a comma locale; precision counts
	// significant digits, so large values may come out as "1.23457e+06", which stringToDouble
	// reads back.
	stream.imbue (std::locale::classic ());
	stream.precision (precision);
	stream << d;
	return stream.str ();
}

} // namespace VSTGUI

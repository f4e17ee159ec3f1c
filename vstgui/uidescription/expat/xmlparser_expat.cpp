// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The XML reader on expat: the whole document in one pass, elements and
// their attributes handed on in document order.
//------------------------------------------------------------------------
#include "../xmlparser.h"

#include <expat.h>

#include <algorithm>
#include <climits>

namespace VSTGUI {

namespace {

//------------------------------------------------------------------------
struct ExpatParser
{
	ExpatParser () : parser (XML_ParserCreate ("UTF-8")) {}
	~ExpatParser ()
	{
		if (parser)
			XML_ParserFree (parser);
	}
	ExpatParser (const ExpatParser&) = delete;
	ExpatParser& operator= (const ExpatParser&) = delete;

	XML_Parser parser;
};

//------------------------------------------------------------------------
void XMLCALL onStart (void* userData, const XML_Char* name, const XML_Char** attributes)
{
	auto* handler = static_cast<IXmlParserHandler*> (userData);
	UIAttributes attrs;
	for (auto* a = attributes; a && a[0] && a[1]; a += 2)
		attrs.setAttribute (a[0], a[1]);
	handler->startXmlElement (name, attrs);
}

//------------------------------------------------------------------------
void XMLCALL onEnd (void* userData, const XML_Char* name)
{
	static_cast<IXmlParserHandler*> (userData)->endXmlElement (name);
}

} // namespace

//------------------------------------------------------------------------
bool parseXml (const std::string& document, IXmlParserHandler& handler)
{
	ExpatParser p;
	if (!p.parser)
		return false;
	XML_SetUserData (p.parser, &handler);
	XML_SetElementHandler (p.parser, onStart, onEnd);

	// expat takes its input length as an int: hand over larger documents in pieces.
	const char* data = document.data ();
	size_t left = document.size ();
	do
	{
		const size_t chunk = std::min (left, static_cast<size_t> (INT_MAX));
		left -= chunk;
		if (XML_Parse (p.parser, data, static_cast<int> (chunk), left == 0) != XML_STATUS_OK)
			return false;
		data += chunk;
	} while (left > 0);
	return true;
}

} // namespace VSTGUI

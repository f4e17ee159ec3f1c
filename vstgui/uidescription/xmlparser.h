// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The XML reader under UIDescription: elements and their attributes, in
// document order. expat on Linux.
//------------------------------------------------------------------------
#pragma once

#include "uiattributes.h"

#include <string>

namespace VSTGUI {

class IXmlParserHandler
{
public:
	virtual ~IXmlParserHandler () noexcept = default;
	virtual void startXmlElement (const std::string& name, const UIAttributes& attributes) = 0;
	virtual void endXmlElement (const std::string& name) = 0;
};

/** Parses a whole document; false when it is not well-formed XML (what the
    handler was told up to the error stays told). */
bool parseXml (const std::string& document, IXmlParserHandler& handler);

} // namespace VSTGUI

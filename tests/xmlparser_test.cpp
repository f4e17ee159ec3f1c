// SPDX-License-Identifier: GPL-3.0-or-later
// The XML reader under the UI description, the same cases on both platforms:
// expat on Linux, the system's XmlLite on Windows. Elements and attributes in
// document order, entities and UTF-8 decoded, empty elements closed, and
// documents that are not well-formed refused after what came before them.
#include "vstgui/uidescription/xmlparser.h"

#include <gtest/gtest.h>

#include <string>

using namespace VSTGUI;

namespace {

// Every event as text: "<name a=1 b=2>" and "</name>".
class Recorder : public IXmlParserHandler
{
public:
	void startXmlElement (const std::string& name, const UIAttributes& attributes) override
	{
		events += "<" + name;
		for (const auto& a : attributes)
			events += " " + a.first + "=" + a.second;
		events += ">";
	}
	void endXmlElement (const std::string& name) override { events += "</" + name + ">"; }

	std::string events;
};

TEST (XmlParserTest, EventsInDocumentOrder)
{
	struct Case
	{
		const char* what;
		std::string document;
		bool wellFormed;
		std::string events;
	};
	const Case cases[] = {
	    {"declaration, comment, text, nesting",
	     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- a description -->\n"
	     "<a x=\"1\" y='2'>\n  <b/>\n  <c>text</c>\n</a>\n",
	     true, "<a x=1 y=2><b></b><c></c></a>"},
	    {"entities and UTF-8 in values",
	     "<a t=\"&lt;&amp;&gt;&quot;&apos;\" e=\"&#233;&#x65E5;\" u=\"M\xC3\xBCsik \xE6\x97\xA5\"/>", true,
	     "<a e=\xC3\xA9\xE6\x97\xA5 t=<&>\"' u=M\xC3\xBCsik \xE6\x97\xA5></a>"},
	    {"a byte-order mark", "\xEF\xBB\xBF<a/>", true, "<a></a>"},
	    {"prefixed names as written", "<a xmlns:p=\"urn:x\"><p:b p:c=\"1\"/></a>", true,
	     "<a xmlns:p=urn:x><p:b p:c=1></p:b></a>"},
	    {"empty", "", false, ""},
	    {"text only", "plug.uidesc", false, ""},
	    {"unclosed", "<a><b>", false, "<a><b>"},
	    {"mismatched", "<a><b></a>", false, "<a><b>"},
	    {"a second root", "<a/><b/>", false, "<a></a>"},
	    {"text after the root", "<a/>x", false, "<a></a>"},
	    {"unknown entity", "<a t=\"&bad;\"/>", false, ""},
	    {"unquoted value", "<a t=1/>", false, ""},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE (c.what);
		Recorder recorder;
		EXPECT_EQ (parseXml (c.document, recorder), c.wellFormed);
		EXPECT_EQ (recorder.events, c.events);
	}
}

} // namespace

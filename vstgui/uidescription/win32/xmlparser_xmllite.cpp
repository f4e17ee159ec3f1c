// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The XML reader on Windows: the system's XmlLite. mingw-w64 has its header
// but no import library, and the DLL ships with every Windows, so the one
// entry point is looked up at run time.
//------------------------------------------------------------------------
#include "../xmlparser.h"

#include "public.sdk/source/vst/utility/stringconvert.h"

#include <windows.h>
#include <objidl.h>
#include <shlwapi.h>
#include <xmllite.h>

namespace VSTGUI {

namespace {

using CreateXmlReaderProc = HRESULT (WINAPI*) (REFIID, void**, IMalloc*);

//------------------------------------------------------------------------
template <class T>
struct ComRef
{
	T* ptr {nullptr};
	~ComRef ()
	{
		if (ptr)
			ptr->Release ();
	}
};

//------------------------------------------------------------------------
struct Library
{
	HMODULE handle {LoadLibraryW (L"xmllite.dll")};
	~Library ()
	{
		if (handle)
			FreeLibrary (handle);
	}
};

//------------------------------------------------------------------------
bool readAttributes (IXmlReader* reader, UIAttributes& attributes)
{
	HRESULT hr = reader->MoveToFirstAttribute ();
	while (hr == S_OK)
	{
		const WCHAR* name = nullptr;
		const WCHAR* value = nullptr;
		UINT nameLength = 0;
		UINT valueLength = 0;
		if (FAILED (reader->GetQualifiedName (&name, &nameLength)) ||
		    FAILED (reader->GetValue (&value, &valueLength)))
			return false;
		attributes.setAttribute (VST3::StringConvert::fromWide (name, nameLength),
		                         VST3::StringConvert::fromWide (value, valueLength));
		hr = reader->MoveToNextAttribute ();
	}
	return SUCCEEDED (hr);
}

} // namespace

//------------------------------------------------------------------------
bool parseXml (const std::string& document, IXmlParserHandler& handler)
{
	if (document.size () > 0xFFFFFFFFu)
		return false;
	Library library;
	if (!library.handle)
		return false;
	auto create = reinterpret_cast<CreateXmlReaderProc> (
	    reinterpret_cast<void*> (GetProcAddress (library.handle, "CreateXmlReader")));
	if (!create)
		return false;

	// Declared after the library, so they are released before it is unloaded.
	ComRef<IXmlReader> reader;
	ComRef<IStream> stream;
	if (FAILED (create (__uuidof (IXmlReader), reinterpret_cast<void**> (&reader.ptr), nullptr)))
		return false;
	stream.ptr = SHCreateMemStream (reinterpret_cast<const BYTE*> (document.data ()),
	                                static_cast<UINT> (document.size ()));
	if (!stream.ptr)
		return false;
	// A description needs no document type; entity expansion stays off.
	reader.ptr->SetProperty (XmlReaderProperty_DtdProcessing, DtdProcessing_Prohibit);
	if (FAILED (reader.ptr->SetInput (stream.ptr)))
		return false;

	bool sawRoot = false;
	int depth = 0;
	UINT lastLine = 0;
	UINT lastPosition = 0;
	XmlNodeType type;
	HRESULT hr;
	while ((hr = reader.ptr->Read (&type)) == S_OK)
	{
		if (type == XmlNodeType_Element || type == XmlNodeType_EndElement)
		{
			// Each element lies after the one before. Wine's reader, at the end
			// of a document with an element still open, hands out the last
			// element again and again instead of an error.
			UINT line = 0, position = 0;
			reader.ptr->GetLineNumber (&line);
			reader.ptr->GetLinePosition (&position);
			if (line < lastLine || (line == lastLine && position <= lastPosition))
				return false;
			lastLine = line;
			lastPosition = position;
		}
		if (type == XmlNodeType_Element)
		{
			const WCHAR* name = nullptr;
			UINT nameLength = 0;
			if (FAILED (reader.ptr->GetQualifiedName (&name, &nameLength)))
				return false;
			const std::string elementName = VST3::StringConvert::fromWide (name, nameLength);
			// Asked before moving to the attributes, which leave the element.
			const bool empty = reader.ptr->IsEmptyElement () != FALSE;
			UIAttributes attributes;
			if (!readAttributes (reader.ptr, attributes))
				return false;
			sawRoot = true;
			handler.startXmlElement (elementName, attributes);
			if (empty)
				handler.endXmlElement (elementName);
			else
				++depth;
		}
		else if (type == XmlNodeType_EndElement)
		{
			const WCHAR* name = nullptr;
			UINT nameLength = 0;
			if (FAILED (reader.ptr->GetQualifiedName (&name, &nameLength)))
				return false;
			--depth;
			handler.endXmlElement (VST3::StringConvert::fromWide (name, nameLength));
		}
	}
	// The end of the input with an element still open, or before any, is an
	// error, whatever the reader made of it.
	return hr == S_FALSE && sawRoot && depth == 0;
}

} // namespace VSTGUI

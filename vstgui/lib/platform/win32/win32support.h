// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// What the Windows backend's files share: a COM reference holder, UTF-8 and
// UTF-16 conversion, and the Direct2D, DirectWrite and WIC factories the
// platform factory keeps for the whole module.
//------------------------------------------------------------------------
#pragma once

#include "../../vstguibase.h"

#include "public.sdk/source/vst/utility/stringconvert.h"

#include <windows.h>
#include <d2d1.h>
#include <dwrite.h>
#include <wincodec.h>

#include <string>

namespace VSTGUI {

//------------------------------------------------------------------------
/** Holds one reference to a COM object. */
template <class T>
class ComPtr
{
public:
	ComPtr () noexcept = default;
	ComPtr (const ComPtr& o) noexcept : ptr (o.ptr)
	{
		if (ptr)
			ptr->AddRef ();
	}
	ComPtr (ComPtr&& o) noexcept : ptr (o.ptr) { o.ptr = nullptr; }
	~ComPtr () noexcept { reset (); }
	ComPtr& operator= (ComPtr o) noexcept
	{
		std::swap (ptr, o.ptr);
		return *this;
	}

	void reset () noexcept
	{
		if (ptr)
			ptr->Release ();
		ptr = nullptr;
	}
	/** For functions that hand out a new reference: drops the old one first. */
	T** put () noexcept
	{
		reset ();
		return &ptr;
	}
	template <class U>
	HRESULT as (ComPtr<U>& other) const noexcept
	{
		if (!ptr)
			return E_POINTER;
		return ptr->QueryInterface (__uuidof (U), reinterpret_cast<void**> (other.put ()));
	}
	T* get () const noexcept { return ptr; }
	T* operator-> () const noexcept { return ptr; }
	explicit operator bool () const noexcept { return ptr != nullptr; }

private:
	T* ptr {nullptr};
};

//------------------------------------------------------------------------
// UTF-8 as the wide text of Windows' functions.
inline std::wstring widen (const std::string& text) { return VST3::StringConvert::toWide (text); }

//------------------------------------------------------------------------
// The module-wide objects, made on first use on the UI thread; null when the
// system cannot make them.
HINSTANCE getModuleInstance ();
ID2D1Factory* getD2DFactory ();
IDWriteFactory* getDWriteFactory ();
IWICImagingFactory* getWICFactory ();

/** A number no other render target of this process had: the key under which
    bitmaps keep what they uploaded to a target. */
uint64_t nextRenderTargetId ();

} // namespace VSTGUI

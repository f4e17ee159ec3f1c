// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// Reference counting and the few basic types every layer of the editor
// library shares.
//------------------------------------------------------------------------
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

namespace VSTGUI {

using int32_t = std::int32_t;
using uint32_t = std::uint32_t;
using CCoord = double;
using IdStringPtr = const char*;
using UTF8StringPtr = const char*;

//------------------------------------------------------------------------
/** Intrusively reference-counted object: a new one has a count of 1. */
class CBaseObject
{
public:
	CBaseObject () = default;
	// Virtual, so the delete in forget () destroys the whole derived object.
	virtual ~CBaseObject () noexcept = default;
	// Deleted copying leaves remember () and forget () as the only way more than one holder shares
	// an object and its single count.
	CBaseObject (const CBaseObject&) = delete;
	CBaseObject& operator= (const CBaseObject&) = delete;

	virtual void remember () { ++nbReference; }
	// The call that takes the count to zero deletes the object, so the caller must not touch it
	// afterwards.
	virtual void forget ()
	{
		if (--nbReference == 0)
			delete this;
	}
	int32_t getNbReference () const { return nbReference; }

private:
	// Starts at 1 for the creator's reference. makeOwned and owned adopt that reference. A plain
	// SharedPointer (p) adds one more, making 2, so the creator must still forget its own.
	std::atomic<int32_t> nbReference {1};
};

//------------------------------------------------------------------------
/** Holds one reference to a CBaseObject-like object. */
template <class T>
class SharedPointer
{
public:
	SharedPointer () noexcept = default;
	// With remember false the pointer adopts a reference already held instead of adding one: new
	// object (count 1) + SharedPointer (p, false) stays 1; SharedPointer (p) makes 2.
	SharedPointer (T* p, bool remember = true) noexcept : ptr (p)
	{
		if (ptr && remember)
			ptr->remember ();
	}
	SharedPointer (const SharedPointer& o) noexcept : SharedPointer (o.ptr) {}
	SharedPointer (SharedPointer&& o) noexcept : ptr (o.ptr) { o.ptr = nullptr; }
	template <class U>
	SharedPointer (const SharedPointer<U>& o) noexcept : SharedPointer (o.get ())
	{
	}
	~SharedPointer () noexcept
	{
		if (ptr)
			ptr->forget ();
	}
	// p is remembered before the old object is forgotten, so p stays alive even if that forget
	// releases p's last other reference. Assigning the pointer already held changes no count.
	SharedPointer& operator= (T* p) noexcept
	{
		if (p != ptr)
		{
			if (p)
				p->remember ();
			if (ptr)
				ptr->forget ();
			ptr = p;
		}
		return *this;
	}
	// Copy assignment goes through the raw-pointer assignment above, with its order and
	// self-assignment check.
	SharedPointer& operator= (const SharedPointer& o) noexcept { return *this = o.ptr; }
	// Takes o's reference as it is, without touching its count, and forgets only the one this
	// held; moving onto itself does nothing.
	SharedPointer& operator= (SharedPointer&& o) noexcept
	{
		if (this != &o)
		{
			if (ptr)
				ptr->forget ();
			ptr = o.ptr;
			o.ptr = nullptr;
		}
		return *this;
	}
	T* get () const noexcept { return ptr; }
	T* operator-> () const noexcept { return ptr; }
	T& operator* () const noexcept { return *ptr; }
	// Lets a SharedPointer be passed where a raw pointer is taken; the raw pointer holds no
	// reference of its own.
	operator T* () const noexcept { return ptr; }
	explicit operator bool () const noexcept { return ptr != nullptr; }

private:
	T* ptr {nullptr};
};

/** Takes over the creation reference of a new object. */
template <class T, class... Args>
SharedPointer<T> makeOwned (Args&&... args)
{
	// The new object's count stays at 1, held only by the returned pointer.
	return SharedPointer<T> (new T (std::forward<Args> (args)...), false);
}

// Only for the library's own objects, so these never compete with the SDK's
// helpers of the same names for its interfaces.
template <class T>
using IfBaseObject = std::enable_if_t<std::is_base_of<CBaseObject, T>::value, SharedPointer<T>>;

// Adopts the reference p already carries, with no remember (); shared () below adds one instead.
// IfBaseObject leaves both out of overload resolution for types not derived from CBaseObject.
template <class T>
IfBaseObject<T> owned (T* p)
{
	return SharedPointer<T> (p, false);
}

template <class T>
IfBaseObject<T> shared (T* p)
{
	return SharedPointer<T> (p, true);
}

//------------------------------------------------------------------------
/** UTF-8 text as the library passes it around. */
class UTF8String
{
public:
	UTF8String () = default;
	// A null pointer becomes the empty string.
	UTF8String (const char* s) : str (s ? s : "") {}
	UTF8String (std::string s) : str (std::move (s)) {}

	const char* data () const noexcept { return str.c_str (); }
	operator const char* () const noexcept { return str.c_str (); }
	const std::string& getString () const noexcept { return str; }
	size_t length () const noexcept { return str.size (); }
	bool empty () const noexcept { return str.empty (); }
	bool operator== (const UTF8String& o) const noexcept { return str == o.str; }
	bool operator!= (const UTF8String& o) const noexcept { return str != o.str; }
	// A null pointer compares equal to an empty string.
	bool operator== (const char* o) const noexcept { return str == (o ? o : ""); }
	bool operator!= (const char* o) const noexcept { return !(*this == o); }
	UTF8String& operator+= (const UTF8String& o)
	{
		str += o.str;
		return *this;
	}

private:
	std::string str;
};

//------------------------------------------------------------------------
/** Mouse buttons and modifier keys of one event. */
enum CButton : int32_t
{
	// Each value is a single bit, so buttons, modifiers and kDoubleClick combine with | in one
	// CButtonState.
	kLButton = 1 << 1,
	kMButton = 1 << 2,
	kRButton = 1 << 3,
	kShift = 1 << 4,
	kControl = 1 << 5, // the Ctrl key
	kAlt = 1 << 6,
	kApple = 1 << 7, // the Super/Windows key
	kButton4 = 1 << 8,
	kButton5 = 1 << 9,
	kDoubleClick = 1 << 10,
};

class CButtonState
{
public:
	constexpr CButtonState (int32_t s = 0) : state (s) {}
	// Masks out the modifier bits and kDoubleClick, leaving only the button bits.
	constexpr int32_t getButtonState () const { return state & (kLButton | kMButton | kRButton | kButton4 | kButton5); }
	constexpr int32_t getModifierState () const { return state & (kShift | kControl | kAlt | kApple); }
	constexpr bool isLeftButton () const { return (state & kLButton) != 0; }
	constexpr bool isRightButton () const { return (state & kRButton) != 0; }
	constexpr bool isDoubleClick () const { return (state & kDoubleClick) != 0; }
	// The raw bits, modifiers and kDoubleClick included.
	constexpr int32_t operator() () const { return state; }
	constexpr int32_t operator& (int32_t m) const { return state & m; }
	constexpr CButtonState& operator|= (int32_t m) { state |= m; return *this; }
	constexpr bool operator== (const CButtonState& o) const { return state == o.state; }
	constexpr bool operator!= (const CButtonState& o) const { return state != o.state; }

private:
	int32_t state;
};

enum CMouseEventResult
{
	kMouseEventNotImplemented = 0,
	kMouseEventHandled,
	kMouseEventNotHandled,
	kMouseDownEventHandledButDontNeedMovedOrUpEvents,
	kMouseMoveEventHandledButDontNeedMoreEvents,
};

enum CMouseWheelAxis
{
	kMouseWheelAxisX = 0,
	kMouseWheelAxisY
};

enum CHoriTxtAlign
{
	kLeftText = 0,
	kCenterText,
	kRightText
};

//------------------------------------------------------------------------
/** One key event: a character (UTF-32) or a virtual key, with modifiers. */
enum VirtualKey : unsigned char
{
	// Starts at 1, so a virt of 0 (VstKeyCode's default) means the event carries no virtual key.
	VKEY_BACK = 1,
	VKEY_TAB,
	VKEY_CLEAR,
	VKEY_RETURN,
	VKEY_PAUSE,
	VKEY_ESCAPE,
	VKEY_SPACE,
	VKEY_NEXT,
	VKEY_END,
	VKEY_HOME,
	VKEY_LEFT,
	VKEY_UP,
	VKEY_RIGHT,
	VKEY_DOWN,
	VKEY_PAGEUP,
	VKEY_PAGEDOWN,
	VKEY_SELECT,
	VKEY_PRINT,
	VKEY_ENTER,
	VKEY_SNAPSHOT,
	VKEY_INSERT,
	VKEY_DELETE,
	VKEY_HELP,
	VKEY_NUMPAD0,
	VKEY_NUMPAD1,
	VKEY_NUMPAD2,
	VKEY_NUMPAD3,
	VKEY_NUMPAD4,
	VKEY_NUMPAD5,
	VKEY_NUMPAD6,
	VKEY_NUMPAD7,
	VKEY_NUMPAD8,
	VKEY_NUMPAD9,
	VKEY_MULTIPLY,
	VKEY_ADD,
	VKEY_SEPARATOR,
	VKEY_SUBTRACT,
	VKEY_DECIMAL,
	VKEY_DIVIDE,
	// F1 to F12 are consecutive, so VKEY_F1 + n is the key n steps further: VKEY_F1 + 3 is
	// VKEY_F4.
	VKEY_F1,
	VKEY_F2,
	VKEY_F3,
	VKEY_F4,
	VKEY_F5,
	VKEY_F6,
	VKEY_F7,
	VKEY_F8,
	VKEY_F9,
	VKEY_F10,
	VKEY_F11,
	VKEY_F12,
};

enum ModifierKey : unsigned char
{
	// Separate bits from the CButton modifiers; they are combined into VstKeyCode::modifier.
	MODIFIER_SHIFT = 1 << 0,
	MODIFIER_ALTERNATE = 1 << 1,
	MODIFIER_COMMAND = 1 << 2, // Ctrl
	MODIFIER_CONTROL = 1 << 3, // Super
};

struct VstKeyCode
{
	// A UTF-32 code point; 0 when the event carries only a virtual key.
	int32_t character {0};
	unsigned char virt {0};
	unsigned char modifier {0};
};

} // namespace VSTGUI

// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// X key events to VstKeyCode, through the server's keyboard map (XKB), so
// that a typed character is the one the user's layout gives.
//------------------------------------------------------------------------
#pragma once

#include "../../vstguibase.h"

#include <xcb/xcb.h>

struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace VSTGUI {
namespace X11 {

class Keyboard
{
public:
	/** Reads the keyboard map of the connection's core keyboard and asks
	    for notice when it changes. Without XKB no key is translated. */
	explicit Keyboard (xcb_connection_t* connection);
	~Keyboard ();
	Keyboard (const Keyboard&) = delete;
	Keyboard& operator= (const Keyboard&) = delete;

	/** A key press or release: false for keys that are neither a printable
	    character nor one of the virtual keys (modifier keys alone). */
	bool translate (xcb_keycode_t keycode, uint16_t state, VstKeyCode& keyCode);

	/** Takes the XKB events; true when the event was one of them. */
	bool handleEvent (const xcb_generic_event_t* event);

	/** The modifier keys of an event's state as VstKeyCode modifiers. */
	static unsigned char modifiers (uint16_t state);

private:
	void reloadKeymap ();

	xcb_connection_t* connection;
	xkb_context* context {nullptr};
	xkb_keymap* keymap {nullptr};
	xkb_state* keyState {nullptr};
	int32_t deviceId {-1};
	uint8_t firstEvent {0};
};

} // namespace X11
} // namespace VSTGUI

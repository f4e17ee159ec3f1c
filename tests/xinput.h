// SPDX-License-Identifier: GPL-3.0-or-later
// Synthetic mouse and keyboard input through the X server's XTest
// extension: the events reach the windows as if a person made them.
#pragma once

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <string>

class XInput
{
public:
	/** Connects to $DISPLAY; ok () tells whether XTest is there. */
	XInput ()
	{
		conn = xcb_connect (nullptr, nullptr);
		if (xcb_connection_has_error (conn))
			return;
		root = xcb_setup_roots_iterator (xcb_get_setup (conn)).data->root;
		auto* version = xcb_test_get_version_reply (conn, xcb_test_get_version (conn, 2, 2), nullptr);
		haveXTest = version != nullptr;
		std::free (version);
	}
	~XInput () { xcb_disconnect (conn); }
	XInput (const XInput&) = delete;
	XInput& operator= (const XInput&) = delete;

	bool ok () const { return haveXTest && !xcb_connection_has_error (conn); }
	xcb_connection_t* connection () const { return conn; }

	/** Pointer to root coordinates. */
	void moveTo (int x, int y) { fake (XCB_MOTION_NOTIFY, 0, x, y); }
	void press (int button = 1) { fake (XCB_BUTTON_PRESS, static_cast<uint8_t> (button)); }
	void release (int button = 1) { fake (XCB_BUTTON_RELEASE, static_cast<uint8_t> (button)); }
	void click (int x, int y, int button = 1)
	{
		moveTo (x, y);
		press (button);
		release (button);
	}
	/** Keys by keysym (0xffe9 Alt_L, 0xffe1 Shift_L, 'a'); false when the
	    keyboard map has no key for it. */
	bool keyDown (uint32_t keysym) { return key (XCB_KEY_PRESS, keysym); }
	bool keyUp (uint32_t keysym) { return key (XCB_KEY_RELEASE, keysym); }
	/** The key code that makes keysym (its first), 0 when there is none. */
	int keycode (uint32_t keysym)
	{
		const xcb_setup_t* setup = xcb_get_setup (conn);
		const int first = setup->min_keycode;
		const int count = setup->max_keycode - setup->min_keycode + 1;
		auto* map = xcb_get_keyboard_mapping_reply (
		    conn, xcb_get_keyboard_mapping (conn, static_cast<xcb_keycode_t> (first), static_cast<uint8_t> (count)),
		    nullptr);
		if (!map)
			return 0;
		const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms (map);
		const int perCode = map->keysyms_per_keycode;
		int result = 0;
		for (int i = 0; i < count * perCode && result == 0; ++i)
			if (syms[i] == keysym)
				result = first + i / perCode;
		std::free (map);
		return result;
	}

	/** Returns once the server has handled everything sent so far, so the
	    events are on their way to the windows. */
	void sync ()
	{
		std::free (xcb_get_input_focus_reply (conn, xcb_get_input_focus (conn), nullptr));
	}

private:
	void fake (uint8_t type, uint8_t detail, int x = 0, int y = 0)
	{
		xcb_test_fake_input (conn, type, detail, XCB_CURRENT_TIME, type == XCB_MOTION_NOTIFY ? root : XCB_NONE,
		                     static_cast<int16_t> (x), static_cast<int16_t> (y), 0);
		xcb_flush (conn);
	}

	bool key (uint8_t type, uint32_t keysym)
	{
		const int code = keycode (keysym);
		if (code == 0)
			return false;
		fake (type, static_cast<uint8_t> (code));
		return true;
	}

	xcb_connection_t* conn {nullptr};
	xcb_window_t root {0};
	bool haveXTest {false};
};

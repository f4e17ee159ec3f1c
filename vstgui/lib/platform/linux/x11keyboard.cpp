// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// X key events to VstKeyCode.
//------------------------------------------------------------------------
#include "x11keyboard.h"

// xcb's XKB header names a structure field "explicit", a keyword in C++.
#define explicit xkb_explicit
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

namespace VSTGUI {
namespace X11 {

namespace {

// Pairs an XKB keysym with the VirtualKey that translate gives it; several keysyms may share one
// VirtualKey (the keypad twins), and the table is searched in order, first match wins.
struct VirtualKeyEntry
{
	xkb_keysym_t sym;
	VirtualKey virt;
};

// Keys that are no character, and the keypad's twins of them (NumLock off).
constexpr VirtualKeyEntry kVirtualKeys[] = {
    {XKB_KEY_BackSpace, VKEY_BACK},     {XKB_KEY_Tab, VKEY_TAB},
    {XKB_KEY_ISO_Left_Tab, VKEY_TAB},   {XKB_KEY_Clear, VKEY_CLEAR},
    {XKB_KEY_Return, VKEY_RETURN},      {XKB_KEY_Pause, VKEY_PAUSE},
    {XKB_KEY_Escape, VKEY_ESCAPE},      {XKB_KEY_space, VKEY_SPACE},
    {XKB_KEY_End, VKEY_END},            {XKB_KEY_Home, VKEY_HOME},
    {XKB_KEY_Left, VKEY_LEFT},          {XKB_KEY_Up, VKEY_UP},
    {XKB_KEY_Right, VKEY_RIGHT},        {XKB_KEY_Down, VKEY_DOWN},
    {XKB_KEY_Page_Up, VKEY_PAGEUP},     {XKB_KEY_Page_Down, VKEY_PAGEDOWN},
    {XKB_KEY_Select, VKEY_SELECT},      {XKB_KEY_Print, VKEY_PRINT},
    {XKB_KEY_KP_Enter, VKEY_ENTER},     {XKB_KEY_Insert, VKEY_INSERT},
    {XKB_KEY_Delete, VKEY_DELETE},      {XKB_KEY_KP_Space, VKEY_SPACE},
    {XKB_KEY_KP_Tab, VKEY_TAB},         {XKB_KEY_KP_Home, VKEY_HOME},
    {XKB_KEY_KP_End, VKEY_END},         {XKB_KEY_KP_Left, VKEY_LEFT},
    {XKB_KEY_KP_Up, VKEY_UP},           {XKB_KEY_KP_Right, VKEY_RIGHT},
    {XKB_KEY_KP_Down, VKEY_DOWN},       {XKB_KEY_KP_Page_Up, VKEY_PAGEUP},
    {XKB_KEY_KP_Page_Down, VKEY_PAGEDOWN}, {XKB_KEY_KP_Insert, VKEY_INSERT},
    {XKB_KEY_KP_Delete, VKEY_DELETE},   {XKB_KEY_F1, VKEY_F1},
    {XKB_KEY_F2, VKEY_F2},              {XKB_KEY_F3, VKEY_F3},
    {XKB_KEY_F4, VKEY_F4},              {XKB_KEY_F5, VKEY_F5},
    {XKB_KEY_F6, VKEY_F6},              {XKB_KEY_F7, VKEY_F7},
    {XKB_KEY_F8, VKEY_F8},              {XKB_KEY_F9, VKEY_F9},
    {XKB_KEY_F10, VKEY_F10},            {XKB_KEY_F11, VKEY_F11},
    {XKB_KEY_F12, VKEY_F12},
};

} // namespace

//------------------------------------------------------------------------
Keyboard::Keyboard (xcb_connection_t* connection) : connection (connection)
{
	// On success this writes firstEvent, the one event code all XKB events share, which
	// handleEvent compares against; on failure the constructor returns before a context or keymap
	// exists, so handleEvent claims no event and translate fails.
	if (!xkb_x11_setup_xkb_extension (connection, XKB_X11_MIN_MAJOR_XKB_VERSION,
	                                  XKB_X11_MIN_MINOR_XKB_VERSION, XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS,
	                                  nullptr, nullptr, &firstEvent, nullptr))
		return;
	// A negative id means no core keyboard device, so no keymap can be read.
	deviceId = xkb_x11_get_core_keyboard_device_id (connection);
	if (deviceId < 0)
		return;
	context = xkb_context_new (XKB_CONTEXT_NO_FLAGS);
	if (!context)
		return;
	// The keymap and state are loaded before change events are selected, so translate works from
	// the first key.
	reloadKeymap ();

	// A new keyboard or a changed layout sends these; every detail of them.
	const uint16_t events = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY;
	// Passed both as the parts to affect and as the parts to report, so a change to any of them
	// sends MAP_NOTIFY; clear is 0 and selectAll equals events, so every detail of both event
	// types is selected.
	const uint16_t mapParts = XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS |
	                          XCB_XKB_MAP_PART_MODIFIER_MAP | XCB_XKB_MAP_PART_EXPLICIT_COMPONENTS |
	                          XCB_XKB_MAP_PART_KEY_ACTIONS | XCB_XKB_MAP_PART_VIRTUAL_MODS |
	                          XCB_XKB_MAP_PART_VIRTUAL_MOD_MAP;
	xcb_xkb_select_events (connection, static_cast<xcb_xkb_device_spec_t> (deviceId), events, 0, events,
	                       mapParts, mapParts, nullptr);
}

//------------------------------------------------------------------------
Keyboard::~Keyboard ()
{
	// Each member may still be unset when the constructor returned early, hence the checks.
	if (keyState)
		xkb_state_unref (keyState);
	if (keymap)
		xkb_keymap_unref (keymap);
	if (context)
		xkb_context_unref (context);
}

//------------------------------------------------------------------------
void Keyboard::reloadKeymap ()
{
	// The new keymap and state are built before the old ones are dropped, so a failed reload
	// leaves the previous layout in use.
	xkb_keymap* newKeymap = xkb_x11_keymap_new_from_device (context, connection, deviceId,
	                                                        XKB_KEYMAP_COMPILE_NO_FLAGS);
	if (!newKeymap)
		return;
	xkb_state* newState = xkb_x11_state_new_from_device (newKeymap, connection, deviceId);
	if (!newState)
	{
		// The keymap made above is released here so a failed state does not leak it.
		xkb_keymap_unref (newKeymap);
		return;
	}
	if (keyState)
		xkb_state_unref (keyState);
	if (keymap)
		xkb_keymap_unref (keymap);
	keymap = newKeymap;
	keyState = newState;
}

//------------------------------------------------------------------------
bool Keyboard::handleEvent (const xcb_generic_event_t* event)
{
	// The 0x7f mask strips the bit X sets on events delivered by SendEvent; any non-XKB event
	// returns false so the frame handles it itself.
	if (!context || firstEvent == 0 || (event->response_type & 0x7f) != firstEvent)
		return false;
	// Every XKB event carries its own type in the second byte.
	const uint8_t xkbType = event->pad0;
	if (xkbType == XCB_XKB_NEW_KEYBOARD_NOTIFY || xkbType == XCB_XKB_MAP_NOTIFY)
		reloadKeymap ();
	// Every XKB event is reported as handled, including types that do not reload the keymap.
	return true;
}

//------------------------------------------------------------------------
unsigned char Keyboard::modifiers (uint16_t state)
{
	// X's Control becomes MODIFIER_COMMAND and Mod4 becomes MODIFIER_CONTROL; for example state
	// 0x05 (Shift and Control) gives MODIFIER_SHIFT | MODIFIER_COMMAND.
	unsigned char m = 0;
	if (state & XCB_MOD_MASK_SHIFT)
		m |= MODIFIER_SHIFT;
	if (state & XCB_MOD_MASK_1)
		m |= MODIFIER_ALTERNATE;
	if (state & XCB_MOD_MASK_CONTROL)
		m |= MODIFIER_COMMAND;
	if (state & XCB_MOD_MASK_4)
		m |= MODIFIER_CONTROL;
	return m;
}

//------------------------------------------------------------------------
bool Keyboard::translate (xcb_keycode_t keycode, uint16_t state, VstKeyCode& keyCode)
{
	if (!keyState)
		return false;
	// The event's own modifiers and layout group decide the symbol, not the
	// keyboard's state now, which may already be past this event.
	const xkb_mod_mask_t mods = state & 0xff;
	const xkb_layout_index_t group = (state >> 13) & 3;
	// This overwrites the shared keyState with the event's modifiers, passed as depressed, and its
	// group, passed as locked; each call sets it afresh, so no earlier event leaks into the next.
	xkb_state_update_mask (keyState, mods, 0, 0, 0, 0, group);
	const xkb_keysym_t sym = xkb_state_key_get_one_sym (keyState, keycode);
	if (sym == XKB_KEY_NoSymbol)
		return false;

	// Cleared first so no field from an earlier translation survives.
	keyCode = VstKeyCode ();
	keyCode.modifier = modifiers (state);
	for (const auto& entry : kVirtualKeys)
		if (entry.sym == sym)
		{
			keyCode.virt = entry.virt;
			break;
		}
	// The character without Control's transformation: Ctrl+A is 'a' with
	// the Ctrl modifier, not a control code.
	const uint32_t character = xkb_keysym_to_utf32 (sym);
	// Control codes and DEL are left out, and keysyms with no character give 0: Return gets only
	// VKEY_RETURN, while space gets both VKEY_SPACE and character 0x20.
	if (character >= 0x20 && character != 0x7f)
		keyCode.character = static_cast<int32_t> (character);
	// A key with neither a listed keysym nor a character, such as Shift pressed alone, is reported
	// as not translated.
	return keyCode.virt != 0 || keyCode.character != 0;
}

} // namespace X11
} // namespace VSTGUI

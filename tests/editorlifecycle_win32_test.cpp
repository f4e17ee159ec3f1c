// SPDX-License-Identifier: GPL-3.0-or-later
// The built bundle's editor in Windows hosts that break the usual order of a
// view's life, one table of them. Each row runs in a process of its own
// (this program again, with --quirk NAME): a row may end the process, and a
// crash shows as that row's failure. The rows check what a host sees: the
// editor's window goes when it must, the view opens again and follows the
// controller, and nothing grows over many openings (the CRT heap the module
// allocates from, the thread's windows, and GDI and USER objects where the
// system counts them: Wine 8's GetGuiResources answers 0). The rows of host
// orders (attach, show, size, minimise, cover) then wait as a host's message
// loop does, with no input at all, while another thread reads the screen: the
// editor must come up there by itself. The rows of sizing hosts (resizing to
// the view's answer, dragging and keeping their size, resizeView without
// onSize, a size before attached, at 2x, the zoom restored before attached)
// check the editor's window against the host's and the zoom it saves.
#include "win32plughost.h"

#include "bundle.h"
#include "editorstatebytes.h"

#include "public.sdk/source/common/memorystream.h"

#include <gtest/gtest.h>

#include <malloc.h>
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <thread>

using namespace plughost;
using namespace std::chrono_literals;

namespace {

constexpr Vst::ParamID kMix = 6;

//------------------------------------------------------------------------
// The row's checks, in the row's process.
bool failed = false;

bool check (bool ok, const std::string& what)
{
	if (!ok)
	{
		std::printf ("FAILED: %s\n", what.c_str ());
		failed = true;
	}
	return ok;
}

std::unique_ptr<vst3host::Module> loadModule ()
{
	std::string error;
	auto module = vst3host::Module::load (bundlePath (), error);
	check (module != nullptr, error);
	return module;
}

std::unique_ptr<PlugEditor> createEditor (const vst3host::Module& module)
{
	std::string error;
	auto editor = PlugEditor::create (module, error);
	check (editor != nullptr, error);
	return editor;
}

std::unique_ptr<vst3host::HostWindow> createWindow (int width, int height, bool shown = true)
{
	std::string error;
	auto window = makeWindow (width, height, error, shown);
	check (window != nullptr, error);
	return window;
}

bool drawn (HWND window)
{
	return runUntil ([window] { return IsWindow (window) && !GetUpdateRect (window, nullptr, FALSE); },
	                 10s);
}

std::vector<uint32_t> pixelsOf (HWND window)
{
	int width = 0, height = 0;
	return printClient (window, width, height);
}

// Opens the editor in parent and waits for its first picture.
bool open (PlugEditor& editor, HWND parent, const char* what)
{
	return check (editor.attach (parent) == kResultOk && editor.editorWindow,
	              std::string ("attached ") + what) &&
	       check (drawn (editor.editorWindow), std::string ("drawn ") + what);
}

// The open editor follows its controller: a new Mix value is drawn.
bool follows (PlugEditor& editor, const char* what)
{
	const auto before = pixelsOf (editor.editorWindow);
	auto* controller = editor.editController ();
	const double value = controller->getParamNormalized (kMix) > 0.5 ? 0.1 : 0.9;
	controller->setParamNormalized (kMix, value);
	return check (runUntil ([&] { return pixelsOf (editor.editorWindow) != before; }, 5s),
	              std::string ("the editor did not draw a new value ") + what);
}

//------------------------------------------------------------------------
// What every row starts from. Members go in reverse order: the window
// first, then the editor, then the module.
struct Host
{
	std::unique_ptr<vst3host::Module> module;
	std::unique_ptr<PlugEditor> editor;
	ViewRect size;
	std::unique_ptr<vst3host::HostWindow> window;

	HWND hwnd () const { return window->window (); }
	explicit operator bool () const { return window != nullptr; }
};

// The module, one editor, and a host window `columns` editors wide; all or
// none (a failed step is reported).
Host setUp (int columns = 1, bool shown = true)
{
	Host host;
	host.module = loadModule ();
	host.editor = host.module ? createEditor (*host.module) : nullptr;
	if (!host.editor)
		return host;
	host.size = host.editor->size ();
	host.window = createWindow (columns * host.size.getWidth (), host.size.getHeight (), shown);
	return host;
}

// setUp, with the editor open in the host's window.
Host setUpOpen ()
{
	Host host = setUp ();
	if (host && !open (*host.editor, host.hwnd (), "first"))
		host.window.reset ();
	return host;
}

//------------------------------------------------------------------------
void hostDestroysItsWindowFirst ()
{
	auto host = setUpOpen ();
	if (!host)
		return;
	auto& editor = *host.editor;
	const HWND child = editor.editorWindow;
	host.window.reset ();
	check (!IsWindow (child), "the editor's window outlived the host's");
	// The editor's timer and a parameter change meet a window that is gone.
	editor.editController ()->setParamNormalized (kMix, 0.3);
	runFor (200ms);
	check (editor.remove () == kResultOk, "removed after the window went");
	host.window = createWindow (host.size.getWidth (), host.size.getHeight ());
	if (host && open (editor, host.hwnd (), "in a new window"))
		follows (editor, "in the new window");
}

//------------------------------------------------------------------------
void removedThenAttachedAgain ()
{
	auto host = setUpOpen ();
	if (!host)
		return;
	auto& editor = *host.editor;
	const HWND first = editor.editorWindow;
	check (editor.remove () == kResultOk, "removed");
	check (!IsWindow (first), "the editor's window stayed after removed");
	check (childWindows (host.hwnd ()).empty (), "the host's window still holds a child");
	if (!open (editor, host.hwnd (), "again"))
		return;
	RECT client {};
	GetClientRect (editor.editorWindow, &client);
	check (client.right == host.size.getWidth () && client.bottom == host.size.getHeight (),
	       "the window has another size the second time");
	follows (editor, "after attached again");
}

//------------------------------------------------------------------------
void moduleEndsWithTheViewAttached ()
{
	auto host = setUpOpen ();
	if (!host)
		return;
	const HWND child = host.editor->editorWindow;
	const std::wstring path (host.module->path ().begin (), host.module->path ().end ());
	// ExitDll, then FreeLibrary, with everything of the plug-in still open;
	// nothing of it is called again.
	host.editor->abandon ();
	static_cast<void> (host.editor.release ());
	host.module.reset ();
	check (GetModuleHandleW (path.c_str ()) == nullptr, "the module stayed loaded");
	check (!IsWindow (child), "the editor's window outlived its module");
	// The host goes on, its window is redrawn and closed, and the process
	// ends (the row's exit code).
	InvalidateRect (host.hwnd (), nullptr, TRUE);
	runFor (200ms);
	host.window.reset ();
	runFor (100ms);
}

//------------------------------------------------------------------------
void twoInstancesInOneWindow ()
{
	auto host = setUp (2);
	auto b = host ? createEditor (*host.module) : nullptr;
	if (!b)
		return;
	auto& a = host.editor;
	const ViewRect size = host.size;
	const HWND window = host.hwnd ();
	// One container each, side by side, as a host lays out two plug-ins.
	HWND containers[2];
	for (int i = 0; i < 2; ++i)
		containers[i] = CreateWindowExW (0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
		                                 i * size.getWidth (), 0, size.getWidth (), size.getHeight (),
		                                 window, nullptr, nullptr, nullptr);
	a->container = containers[0];
	b->container = containers[1];
	if (!open (*a, containers[0], "first instance") || !open (*b, containers[1], "second instance"))
		return;
	check (a->editorWindow != b->editorWindow, "one window for both");
	const auto pictureOfA = pixelsOf (a->editorWindow);
	follows (*b, "in the second instance");
	check (pixelsOf (a->editorWindow) == pictureOfA, "the first instance drew the second's value");
	follows (*a, "in the first instance");
	check (a->remove () == kResultOk, "removed the first");
	follows (*b, "in the second after the first closed");
	a.reset ();
	follows (*b, "in the second after the first instance went");
	check (b->remove () == kResultOk, "removed the second");
}

//------------------------------------------------------------------------
struct Resources
{
	DWORD gdi = 0;
	DWORD user = 0;
	size_t windows = 0; // the thread's, message-only ones too
	size_t heap = 0;    // bytes in use on the C runtime's heap
	size_t systemHeaps = 0; // on the heaps of the system's libraries
};

BOOL CALLBACK countWindow (HWND window, LPARAM count)
{
	++*reinterpret_cast<size_t*> (count);
	EnumChildWindows (window, countWindow, count);
	return TRUE;
}

Resources measure ()
{
	Resources r;
	r.gdi = GetGuiResources (GetCurrentProcess (), GR_GDIOBJECTS);
	r.user = GetGuiResources (GetCurrentProcess (), GR_USEROBJECTS);
	EnumThreadWindows (GetCurrentThreadId (), countWindow, reinterpret_cast<LPARAM> (&r.windows));
	for (HWND w = FindWindowExW (HWND_MESSAGE, nullptr, nullptr, nullptr); w;
	     w = FindWindowExW (HWND_MESSAGE, w, nullptr, nullptr))
		r.windows += GetWindowThreadProcessId (w, nullptr) == GetCurrentThreadId ();
	_HEAPINFO entry {};
	int status;
	while ((status = _heapwalk (&entry)) == _HEAPOK)
		if (entry._useflag == _USEDENTRY)
			r.heap += entry._size;
	check (status == _HEAPEND, "the heap cannot be walked");
	HANDLE heaps[64];
	const DWORD count = GetProcessHeaps (64, heaps);
	for (DWORD i = 0; i < count && i < 64; ++i)
	{
		PROCESS_HEAP_ENTRY block {};
		HeapLock (heaps[i]);
		while (HeapWalk (heaps[i], &block))
			if (block.wFlags & PROCESS_HEAP_ENTRY_BUSY)
				r.systemHeaps += block.cbData;
		HeapUnlock (heaps[i]);
	}
	return r;
}

// The heaps of the system's libraries are shown, not checked: under Wine 8
// they grow by some 64 bytes with each paint, and not at all over openings
// that paint nothing.
void print (const char* when, const Resources& r)
{
	std::printf ("%s: GDI %lu, USER %lu, windows %zu, heap %zu bytes, system heaps %zu bytes\n",
	             when, static_cast<unsigned long> (r.gdi), static_cast<unsigned long> (r.user),
	             r.windows, r.heap, r.systemHeaps);
}

void hundredOpenCloseCycles ()
{
	// The host's main window stays; each opening makes an instance, its
	// view and a window to hold it, and takes all of them down again.
	auto host = setUp ();
	if (!host)
		return;
	host.editor.reset ();
	const ViewRect size = host.size;
	auto cycle = [&] {
		auto editor = createEditor (*host.module);
		if (!editor)
			return false;
		HWND container = CreateWindowExW (0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0,
		                                  0, size.getWidth (), size.getHeight (), host.hwnd (),
		                                  nullptr, nullptr, nullptr);
		editor->container = container;
		const bool ok = open (*editor, container, "in a cycle") &&
		                check (editor->remove () == kResultOk, "removed in a cycle");
		editor.reset ();
		DestroyWindow (container);
		return ok;
	};
	// What the first openings make once: caches, fonts, the timer window.
	for (int i = 0; i < 5; ++i)
		if (!cycle ())
			return;
	runFor (100ms);
	const Resources before = measure ();
	for (int i = 0; i < 100; ++i)
		if (!cycle ())
			return;
	runFor (100ms);
	const Resources after = measure ();
	print ("after 5 cycles", before);
	print ("after 105 cycles", after);
	check (after.gdi <= before.gdi, "GDI objects grew");
	check (after.user <= before.user, "USER objects grew");
	check (after.windows <= before.windows, "windows grew");
	// Room for the heap's own book-keeping, not for a leak per cycle.
	check (after.heap <= before.heap + 4096, "the heap grew");
}

//------------------------------------------------------------------------
// What the screen shows of a window: the pixels a person sees, read from the
// screen, not asked of the window (which would draw them anew).
std::vector<uint32_t> screenPixels (HWND window)
{
	RECT r {};
	GetWindowRect (window, &r);
	auto pixels = capturePixels (r.right - r.left, r.bottom - r.top, [&r] (HDC dc) {
		HDC screen = GetDC (nullptr);
		const bool ok = BitBlt (dc, 0, 0, r.right - r.left, r.bottom - r.top, screen, r.left, r.top,
		                        SRCCOPY) != FALSE;
		ReleaseDC (nullptr, screen);
		return ok;
	});
	for (auto& p : pixels)
		p &= 0xffffffu;
	return pixels;
}

size_t colours (const std::vector<uint32_t>& pixels)
{
	return std::set<uint32_t> (pixels.begin (), pixels.end ()).size ();
}

// How much of picture (in percent) the screen shows, pixel for pixel.
size_t percentShown (const std::vector<uint32_t>& seen, const std::vector<uint32_t>& picture)
{
	if (picture.empty () || seen.size () != picture.size ())
		return 0;
	size_t same = 0;
	for (size_t i = 0; i < seen.size (); ++i)
		same += seen[i] == (picture[i] & 0xffffffu);
	return same * 100 / picture.size ();
}

// The editor comes up on the screen by itself: the host's thread waits in
// GetMessage as a host's does (so nothing wakes it that a host would not
// have), while another thread reads the screen until it shows the editor's
// whole picture, as the window prints it, or 20 s have passed (a first
// drawing with a software renderer takes seconds).
bool drawnOnScreen (HWND editor, const char* what)
{
	const auto picture = pixelsOf (editor);
	if (!check (colours (picture) > 50, std::string ("the editor prints no picture ") + what))
		return false;
	const DWORD hostThread = GetCurrentThreadId ();
	std::vector<uint32_t> seen;
	std::thread watcher ([&] {
		const auto end = std::chrono::steady_clock::now () + 20s;
		do
		{
			seen = screenPixels (editor);
			if (percentShown (seen, picture) >= 95)
				break;
			Sleep (100);
		} while (std::chrono::steady_clock::now () < end);
		PostThreadMessageW (hostThread, WM_QUIT, 0, 0);
	});
	MSG message;
	while (GetMessageW (&message, nullptr, 0, 0) > 0)
	{
		TranslateMessage (&message);
		DispatchMessageW (&message);
	}
	watcher.join ();
	return check (percentShown (seen, picture) >= 95,
	              std::string ("the screen does not show the editor ") + what + " (" +
	                  std::to_string (colours (seen)) + " colours, " +
	                  std::to_string (percentShown (seen, picture)) + " % of its picture)");
}

// Shown the way editorhost.exe shows its window: no invalidation, no
// UpdateWindow, whatever was on the screen not copied.
void showAsReferenceHost (HWND window)
{
	SetWindowPos (window, HWND_TOP, 0, 0, 0, 0,
	              SWP_NOSIZE | SWP_NOMOVE | SWP_NOCOPYBITS | SWP_SHOWWINDOW);
}

void attachedHiddenThenShown ()
{
	auto host = setUp (1, false);
	if (!host || !check (host.editor->attach (host.hwnd ()) == kResultOk, "attached"))
		return;
	// Whatever the hidden window was asked to paint is done before it shows.
	runFor (300ms);
	showAsReferenceHost (host.hwnd ());
	drawnOnScreen (host.editor->editorWindow, "attached to a hidden window, then shown");
}

void shownThenAttached ()
{
	auto host = setUp ();
	if (!host)
		return;
	runFor (100ms);
	if (check (host.editor->attach (host.hwnd ()) == kResultOk, "attached"))
		drawnOnScreen (host.editor->editorWindow, "attached to a shown window");
}

void sizedAfterShown ()
{
	auto host = setUp (1, false);
	if (!host)
		return;
	// A window too small for the editor, sized to it only once it shows.
	host.window->resize (40, 30);
	if (!check (host.editor->attach (host.hwnd ()) == kResultOk, "attached"))
		return;
	showAsReferenceHost (host.hwnd ());
	runFor (300ms);
	host.window->resize (host.size.getWidth (), host.size.getHeight ());
	drawnOnScreen (host.editor->editorWindow, "in a window sized after it showed");
}

// Attached to a hidden window, shown, and on the screen; none of it when a
// step failed.
Host setUpOnScreen (const char* what)
{
	auto host = setUp (1, false);
	if (!host || !check (host.editor->attach (host.hwnd ()) == kResultOk, "attached"))
		return Host ();
	showAsReferenceHost (host.hwnd ());
	if (!drawnOnScreen (host.editor->editorWindow, what))
		host.window.reset ();
	return host;
}

void minimisedAndRestored ()
{
	auto host = setUpOnScreen ("before it was minimised");
	if (!host)
		return;
	ShowWindow (host.hwnd (), SW_MINIMIZE);
	runFor (300ms);
	check (IsIconic (host.hwnd ()), "the window did not minimise");
	ShowWindow (host.hwnd (), SW_RESTORE);
	drawnOnScreen (host.editor->editorWindow, "after the window was minimised and restored");
}

void coveredAndUncovered ()
{
	auto host = setUpOnScreen ("before it was covered");
	if (!host)
		return;
	// Another program's window over the whole editor, then gone.
	RECT r {};
	GetWindowRect (host.editor->editorWindow, &r);
	HWND cover = CreateWindowExW (WS_EX_TOPMOST | WS_EX_NOACTIVATE, L"STATIC", L"",
	                              WS_POPUP | WS_VISIBLE | SS_WHITERECT, r.left, r.top,
	                              r.right - r.left, r.bottom - r.top, nullptr, nullptr, nullptr,
	                              nullptr);
	runFor (500ms);
	check (colours (screenPixels (host.editor->editorWindow)) < 5, "the cover did not cover the editor");
	DestroyWindow (cover);
	drawnOnScreen (host.editor->editorWindow, "after a window over it went");
}

//------------------------------------------------------------------------
// Sizing hosts.

// The panel at 100 % on a screen at 96 DPI.
constexpr int kPanelWidth = 600;
constexpr int kPanelHeight = 490;
// Its colour, where the host's window is of another shape.
constexpr uint32_t kPanelColour = 0x1A1C21;

bool clientIs (HWND window, int width, int height, const std::string& what)
{
	RECT r {};
	GetClientRect (window, &r);
	return check (r.right == width && r.bottom == height,
	              what + ": the editor's window is " + std::to_string (r.right) + " x " +
	                  std::to_string (r.bottom) + ", not " + std::to_string (width) + " x " +
	                  std::to_string (height));
}

// A sizing host: the module, an editor made with options, the host's window
// at the size the view reports, sized to the view when it asks; not attached.
Host setUpSizing (const vst3host::EditorOpener::Options& options, double scale = 1.)
{
	Host host;
	host.module = loadModule ();
	if (!host.module)
		return host;
	std::string error;
	host.editor = PlugEditor::create (*host.module, error, options);
	if (!check (host.editor != nullptr, error))
		return host;
	if (scale != 1.)
		host.editor->setContentScaleFactor (scale);
	// A host restoring a session makes its window at the size it read
	// before the controller's state came.
	host.size = options.controllerState.empty () ? host.editor->size () : host.editor->sizing ().viewSize ();
	host.window = createWindow (host.size.getWidth (), host.size.getHeight ());
	if (host.window)
		host.editor->window = host.window.get ();
	return host;
}

bool openSizing (Host& host)
{
	return host && open (*host.editor, host.hwnd (), "in a sizing host");
}

using Options = vst3host::EditorOpener::Options;

void resizedToTheAnswer ()
{
	Host host = setUpSizing ({});
	if (!openSizing (host))
		return;
	host.window->resize (1000, 700);
	host.editor->sizing ().userResized (1000, 700);
	const double zoom = (1000. * kPanelWidth + 700. * kPanelHeight) /
	                    (double (kPanelWidth) * kPanelWidth + double (kPanelHeight) * kPanelHeight);
	const int w = int (std::lround (kPanelWidth * zoom)), h = int (std::lround (kPanelHeight * zoom));
	check (host.window->width () == w && host.window->height () == h, "the window took the answer");
	clientIs (host.editor->editorWindow, w, h, "resized to the answer");
	check (std::abs (savedZoom (host.editor->editController ()) - zoom) < 2e-3, "the zoom follows the window");
	check (drawn (host.editor->editorWindow), "drawn at the new size");
}

void dragAndKeepManySteps ()
{
	Options options;
	options.userResize = Options::UserResize::kDragAndKeep;
	Host host = setUpSizing (options);
	if (!openSizing (host))
		return;
	for (int step = 1; step <= 20 && !failed; ++step)
	{
		const double t = step <= 10 ? step / 10. : (20 - step) / 10.;
		const int w = kPanelWidth + int (t * 700) - (step > 10 ? 120 : 0);
		const int h = kPanelHeight + int (t * (step > 10 ? 500 : 200));
		const std::string what = "step " + std::to_string (step);
		host.window->resize (w, h);
		host.editor->sizing ().userResized (w, h);
		runFor (20ms);
		// Never larger than the host's window: nothing overhangs.
		clientIs (host.editor->editorWindow, w, h, what);
		const double fits = std::min (double (w) / kPanelWidth, double (h) / kPanelHeight);
		check (std::abs (savedZoom (host.editor->editController ()) - std::clamp (fits, 0.75, 2.5)) < 1e-9,
		       what + ": the zoom is the largest that fits");
	}
	// Taller than the panel at the end: bars of its colour above and below.
	if (!check (drawn (host.editor->editorWindow), "drawn after the drag"))
		return;
	int width = 0, height = 0;
	const auto pixels = printClient (host.editor->editorWindow, width, height);
	if (check (!pixels.empty (), "the editor prints its picture"))
	{
		check ((pixels[size_t (width / 2)] & 0xffffffu) == kPanelColour, "the bar above is the panel's colour");
		check ((pixels[size_t (height - 1) * width + width / 2] & 0xffffffu) == kPanelColour,
		       "the bar below is the panel's colour");
	}
}

void resizeViewOnly ()
{
	Options options;
	options.resizeViewAnswer = Options::ResizeViewAnswer::kResizeOnly;
	Host host = setUpSizing (options);
	if (!openSizing (host))
		return;
	// A session or an undo brings another zoom while the editor is open.
	auto* stream = new MemoryStream ();
	const auto bytes = editorStateBytes (1, 1.5);
	stream->write (const_cast<uint8_t*> (bytes.data ()), int32 (bytes.size ()), nullptr);
	stream->seek (0, IBStream::kIBSeekSet, nullptr);
	host.editor->editController ()->setState (stream);
	stream->release ();
	check (host.editor->resizeRequests.size () == 1, "the view asked the host once");
	clientIs (host.editor->editorWindow, 900, 735, "resized by resizeView alone");
	check (savedZoom (host.editor->editController ()) == 1.5, "the zoom taken");
	check (drawn (host.editor->editorWindow), "drawn at the new size");
}

void sizedBeforeAttached ()
{
	Options options;
	options.sizeBeforeAttached = ViewRect (0, 0, 900, 600);
	Host host = setUpSizing (options);
	if (!openSizing (host))
		return;
	clientIs (host.editor->editorWindow, 900, 600, "sized before attached");
	check (std::abs (savedZoom (host.editor->editController ()) - 600. / kPanelHeight) < 1e-9, "the zoom that fits");
	int width = 0, height = 0;
	const auto pixels = printClient (host.editor->editorWindow, width, height);
	if (check (!pixels.empty (), "the editor prints its picture"))
	{
		check ((pixels[size_t (300) * width + 1] & 0xffffffu) == kPanelColour, "the bar at the left");
		check ((pixels[size_t (300) * width + width - 2] & 0xffffffu) == kPanelColour, "the bar at the right");
	}
}

void draggedAt2x ()
{
	Options options;
	options.userResize = Options::UserResize::kDragAndKeep;
	Host host = setUpSizing (options, 2.);
	if (!openSizing (host))
		return;
	for (const auto& [w, h] : {std::pair {1500, 1100}, std::pair {1900, 1000}, std::pair {900, 800}})
	{
		const std::string what = std::to_string (w) + " x " + std::to_string (h) + " at 2x";
		host.window->resize (w, h);
		host.editor->sizing ().userResized (w, h);
		runFor (20ms);
		clientIs (host.editor->editorWindow, w, h, what);
		const double fits = std::min (w / (2. * kPanelWidth), h / (2. * kPanelHeight));
		check (std::abs (savedZoom (host.editor->editController ()) - std::clamp (fits, 0.75, 2.5)) < 1e-9, what + ": the zoom");
	}
	check (drawn (host.editor->editorWindow), "drawn at 2x");
}

void zoomRestoredBeforeAttached ()
{
	Options options;
	options.controllerState = editorStateBytes (1, 1.5);
	Host host = setUpSizing (options);
	if (!openSizing (host))
		return;
	// The window was made at the size read before the state came; the
	// editor asks for the zoomed one as it opens.
	check (!host.editor->resizeRequests.empty () && host.editor->resizeRequests.back ().getWidth () == 900,
	       "the view asked for the zoomed size");
	clientIs (host.editor->editorWindow, 900, 735, "zoom restored before attached");
	check (host.window->width () == 900 && host.window->height () == 735, "the host's window followed");
	check (savedZoom (host.editor->editController ()) == 1.5, "the zoom kept");
}

// The editor at a zoom, as it prints itself; empty when a step failed.
std::vector<uint32_t> pictureAt (double zoom, int& width, int& height)
{
	Options options;
	options.controllerState = editorStateBytes (1, zoom);
	Host host = setUpSizing (options);
	if (!openSizing (host))
		return {};
	return printClient (host.editor->editorWindow, width, height);
}

int channelDistance (uint32_t a, uint32_t b)
{
	int d = 0;
	for (int shift = 0; shift < 24; shift += 8)
		d = std::max (d, std::abs (int ((a >> shift) & 0xff) - int ((b >> shift) & 0xff)));
	return d;
}

double luma (uint32_t p)
{
	return 0.3 * ((p >> 16) & 0xff) + 0.59 * ((p >> 8) & 0xff) + 0.11 * (p & 0xff);
}

// The energy of the steps between neighbouring pixels in a band (points at
// 100 %) of a picture at a zoom.
double stepEnergy (const std::vector<uint32_t>& pixels, int width, double zoom, int left, int top, int right,
                   int bottom)
{
	double sum = 0.;
	for (int y = int (top * zoom); y + 1 < int (bottom * zoom); ++y)
		for (int x = int (left * zoom); x + 1 < int (right * zoom); ++x)
		{
			const double p = luma (pixels[size_t (y) * width + x]);
			const double dx = luma (pixels[size_t (y) * width + x + 1]) - p;
			const double dy = luma (pixels[size_t (y + 1) * width + x]) - p;
			sum += dx * dx + dy * dy;
		}
	return sum;
}

void zoomedPicturesAreTheHundredPercentOneScaled ()
{
	int w1 = 0, h1 = 0;
	const auto reference = pictureAt (1., w1, h1);
	if (!check (w1 == kPanelWidth && h1 == kPanelHeight, "the picture at 100 %"))
		return;
	// The output section's sliders: images and nothing else.
	const int band[] = {28, 400, 572, 422};
	const double referenceEnergy = stepEnergy (reference, w1, 1., band[0], band[1], band[2], band[3]);
	for (double zoom : {0.75, 1.25, 2.5})
	{
		const std::string what = "at " + std::to_string (int (zoom * 100)) + " %";
		int w = 0, h = 0;
		const auto zoomed = pictureAt (zoom, w, h);
		if (!check (w == int (std::lround (kPanelWidth * zoom)) && !zoomed.empty (), what + ": the picture"))
			continue;
		size_t alike = 0;
		for (int y = 0; y < h; ++y)
			for (int x = 0; x < w; ++x)
			{
				const int rx = std::min (w1 - 1, int ((x + 0.5) / zoom)), ry = std::min (h1 - 1, int ((y + 0.5) / zoom));
				int best = 255;
				for (int dy = -1; dy <= 1; ++dy)
					for (int dx = -1; dx <= 1; ++dx)
						best = std::min (best, channelDistance (zoomed[size_t (y) * w + x],
						                                        reference[size_t (std::clamp (ry + dy, 0, h1 - 1)) * w1 +
						                                                  size_t (std::clamp (rx + dx, 0, w1 - 1))]));
				alike += best <= 24;
			}
		const double matching = double (alike) / (double (w) * h);
		const double sharpness =
		    stepEnergy (zoomed, w, zoom, band[0], band[1], band[2], band[3]) / (referenceEnergy * zoom);
		std::printf ("zoom %.2f: %.1f %% of pixels match, sharpness %.2f\n", zoom, 100. * matching, sharpness);
		check (matching > 0.9, what + ": the picture is the 100 % one scaled");
		// A stretched 1x image measures about 0.5 at 125 %, 0.3 at 250 %.
		if (zoom > 1.)
			check (sharpness > 0.65, what + ": the images are drawn from ones with enough pixels");
	}
}

//------------------------------------------------------------------------
struct Quirk
{
	const char* name;
	void (*run) ();
};

const Quirk kQuirks[] = {
    {"HostDestroysItsWindowBeforeRemoved", hostDestroysItsWindowFirst},
    {"RemovedThenAttachedAgain", removedThenAttachedAgain},
    {"ExitDllAndFreeLibraryWithTheViewAttachedThenProcessExit", moduleEndsWithTheViewAttached},
    {"TwoInstancesEditorsInOneWindow", twoInstancesInOneWindow},
    {"HundredOpenCloseCycles", hundredOpenCloseCycles},
    // The orders in which hosts attach, show and size, and what happens to
    // their windows afterwards.
    {"AttachedToAHiddenWindowThenShown", attachedHiddenThenShown},
    {"ShownBeforeAttached", shownThenAttached},
    {"SizedAfterShown", sizedAfterShown},
    {"MinimisedAndRestored", minimisedAndRestored},
    {"CoveredAndUncovered", coveredAndUncovered},
    // How hosts size the editor.
    {"ResizedToTheAnswer", resizedToTheAnswer},
    {"DragAndKeepManySteps", dragAndKeepManySteps},
    {"ResizeViewOnly", resizeViewOnly},
    {"SizedBeforeAttached", sizedBeforeAttached},
    {"DraggedAt2x", draggedAt2x},
    {"ZoomRestoredBeforeAttached", zoomRestoredBeforeAttached},
    {"ZoomedPicturesAreTheHundredPercentOneScaled", zoomedPicturesAreTheHundredPercentOneScaled},
};

int runQuirk (const std::string& name)
{
	// A crash ends the process at once, with no debugger started.
	SetErrorMode (SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
	std::setvbuf (stdout, nullptr, _IONBF, 0);
	for (const auto& quirk : kQuirks)
	{
		if (name == quirk.name)
		{
			quirk.run ();
			return failed ? 1 : 0;
		}
	}
	std::printf ("no quirk %s\n", name.c_str ());
	return 2;
}

//------------------------------------------------------------------------
// Runs a row in a process of its own; its exit code, and what it printed.
bool runRow (const char* name, DWORD& exitCode, std::string& output)
{
	wchar_t self[MAX_PATH];
	GetModuleFileNameW (nullptr, self, MAX_PATH);
	wchar_t folder[MAX_PATH];
	GetTempPathW (MAX_PATH, folder);
	wchar_t logPath[MAX_PATH];
	GetTempFileNameW (folder, L"zlk", 0, logPath);
	SECURITY_ATTRIBUTES inherit {sizeof (inherit), nullptr, TRUE};
	HANDLE log = CreateFileW (logPath, GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
	                          FILE_ATTRIBUTE_TEMPORARY, nullptr);
	if (log == INVALID_HANDLE_VALUE)
		return false;
	std::wstring commandLine = L"\"" + std::wstring (self) + L"\" --quirk " +
	                           std::wstring (name, name + std::strlen (name));
	STARTUPINFOW startup {};
	startup.cb = sizeof (startup);
	startup.dwFlags = STARTF_USESTDHANDLES;
	startup.hStdInput = GetStdHandle (STD_INPUT_HANDLE);
	startup.hStdOutput = log;
	startup.hStdError = log;
	PROCESS_INFORMATION process {};
	const BOOL started = CreateProcessW (self, &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr,
	                                     nullptr, &startup, &process);
	CloseHandle (log);
	if (!started)
		return false;
	// Only against a row that hangs for good.
	const bool ended = WaitForSingleObject (process.hProcess, 10 * 60 * 1000) == WAIT_OBJECT_0;
	if (!ended)
		TerminateProcess (process.hProcess, 3);
	GetExitCodeProcess (process.hProcess, &exitCode);
	CloseHandle (process.hThread);
	CloseHandle (process.hProcess);
	if (FILE* file = _wfopen (logPath, L"rb"))
	{
		char buffer[4096];
		size_t count;
		while ((count = std::fread (buffer, 1, sizeof (buffer), file)) > 0)
			output.append (buffer, count);
		std::fclose (file);
	}
	DeleteFileW (logPath);
	if (!ended)
		output += "(the row did not end)\n";
	return true;
}

class EditorLifeCycleTest : public ::testing::TestWithParam<Quirk>
{
};

TEST_P (EditorLifeCycleTest, HostAndEditorComeThrough)
{
	DWORD exitCode = 0;
	std::string output;
	ASSERT_TRUE (runRow (GetParam ().name, exitCode, output)) << "the row's process did not start";
	EXPECT_EQ (exitCode, 0u) << output;
	std::printf ("%s", output.c_str ());
}

INSTANTIATE_TEST_SUITE_P (Quirks, EditorLifeCycleTest, ::testing::ValuesIn (kQuirks),
                          [] (const ::testing::TestParamInfo<Quirk>& info) {
	                          return std::string (info.param.name);
                          });

} // namespace

// gtest_main's main is not linked in: this one comes first.
int main (int argc, char** argv)
{
	if (argc == 3 && std::string (argv[1]) == "--quirk")
		return runQuirk (argv[2]);
	::testing::InitGoogleTest (&argc, argv);
	return RUN_ALL_TESTS ();
}

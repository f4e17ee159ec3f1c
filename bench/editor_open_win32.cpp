// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's open on Windows, as the host's UI thread pays for it: the view
// made (description read and parsed), attached to a window of ours (views
// built with their images, the child window and its render target made) and
// its first WM_PAINT drawn. Google Benchmark has no Windows build here, so a
// small program of its own, run under Wine in the cross build:
//
//   editor_open_win32 [--scale F] [--opens N]
//
// The first open of the process (fonts, images and caches cold), then N - 1
// warm ones: wall and CPU time of this thread in ms, each phase apart.
#include "plugcontroller.h"

#include "vstgui/lib/platform/platformfactory.h"

#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace Steinberg;

namespace {

double wallMs ()
{
	static LARGE_INTEGER frequency {};
	if (!frequency.QuadPart)
		QueryPerformanceFrequency (&frequency);
	LARGE_INTEGER now;
	QueryPerformanceCounter (&now);
	return double (now.QuadPart) * 1e3 / double (frequency.QuadPart);
}

double threadCpuMs ()
{
	FILETIME created, exited, kernel, user;
	GetThreadTimes (GetCurrentThread (), &created, &exited, &kernel, &user);
	auto ms = [] (const FILETIME& t) {
		return double ((uint64_t (t.dwHighDateTime) << 32) | t.dwLowDateTime) * 1e-4;
	};
	return ms (kernel) + ms (user);
}

struct Times
{
	double wall[3] {}; // createView, attached, first paint
	double cpu[3] {};
	double wallTotal () const { return wall[0] + wall[1] + wall[2]; }
	double cpuTotal () const { return cpu[0] + cpu[1] + cpu[2]; }
};

// Messages already waiting (the last editor's window going away) are
// handled before an open is timed.
void pumpMessages ()
{
	MSG message;
	while (PeekMessageW (&message, nullptr, 0, 0, PM_REMOVE))
	{
		TranslateMessage (&message);
		DispatchMessageW (&message);
	}
}

bool openOnce (Vst::EditController* controller, HWND parent, double scale, Times& times)
{
	pumpMessages ();
	double w0 = wallMs (), c0 = threadCpuMs ();
	IPlugView* view = controller->createView (Vst::ViewType::kEditor);
	if (!view)
		return false;
	if (scale != 1.)
	{
		IPlugViewContentScaleSupport* scaling = nullptr;
		if (view->queryInterface (IPlugViewContentScaleSupport::iid, reinterpret_cast<void**> (&scaling)) ==
		        kResultOk &&
		    scaling)
		{
			scaling->setContentScaleFactor (static_cast<float> (scale));
			scaling->release ();
		}
	}
	double w1 = wallMs (), c1 = threadCpuMs ();
	const bool attached = view->attached (parent, kPlatformTypeHWND) == kResultOk;
	double w2 = wallMs (), c2 = threadCpuMs ();
	HWND child = attached ? GetWindow (parent, GW_CHILD) : nullptr;
	if (child)
		UpdateWindow (child); // its WM_PAINT, sent at once
	double w3 = wallMs (), c3 = threadCpuMs ();
	times.wall[0] = w1 - w0;
	times.wall[1] = w2 - w1;
	times.wall[2] = w3 - w2;
	times.cpu[0] = c1 - c0;
	times.cpu[1] = c2 - c1;
	times.cpu[2] = c3 - c2;
	if (attached)
		view->removed ();
	view->release ();
	return child != nullptr;
}

void print (const char* what, const Times& t)
{
	std::printf ("%-14s wall %7.2f ms (createView %6.2f, attached %6.2f, paint %6.2f)   "
	             "cpu %7.2f ms (%6.2f, %6.2f, %6.2f)\n",
	             what, t.wallTotal (), t.wall[0], t.wall[1], t.wall[2], t.cpuTotal (), t.cpu[0], t.cpu[1], t.cpu[2]);
}

} // namespace

int main (int argc, char** argv)
{
	double scale = 1.;
	int opens = 20;
	for (int i = 1; i < argc; ++i)
	{
		if (std::strcmp (argv[i], "--scale") == 0 && i + 1 < argc)
			scale = std::atof (argv[++i]);
		else if (std::strcmp (argv[i], "--opens") == 0 && i + 1 < argc)
			opens = std::max (1, std::atoi (argv[++i]));
		else
		{
			std::fprintf (stderr, "usage: editor_open_win32 [--scale F] [--opens N]\n");
			return 2;
		}
	}
	// The built bundle's own description and images.
	VSTGUI::getPlatformFactory ().setResourceBasePath (ZELK_BUNDLE_PATH "/Contents/Resources");

	auto* controller = new Vst::PlugController;
	controller->initialize (nullptr);
	const int width = static_cast<int> (700 * scale), height = static_cast<int> (600 * scale);
	HWND parent = CreateWindowExW (0, L"STATIC", L"editor_open_win32", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, width,
	                               height, nullptr, nullptr, GetModuleHandleW (nullptr), nullptr);
	if (!parent)
	{
		std::fprintf (stderr, "editor_open_win32: no window\n");
		return 1;
	}
	pumpMessages ();

	std::printf ("editor open at %gx (Windows; wall and this thread's CPU)\n", scale);
	std::vector<Times> warm;
	for (int i = 0; i < opens; ++i)
	{
		Times t;
		if (!openOnce (controller, parent, scale, t))
		{
			std::fprintf (stderr, "editor_open_win32: the editor did not open\n");
			return 1;
		}
		if (i == 0)
			print ("first", t);
		else
			warm.push_back (t);
	}
	if (!warm.empty ())
	{
		// The median open by wall time, and the fastest.
		std::sort (warm.begin (), warm.end (),
		           [] (const Times& a, const Times& b) { return a.wallTotal () < b.wallTotal (); });
		print ("warm, median", warm[warm.size () / 2]);
		print ("warm, fastest", warm.front ());
	}
	DestroyWindow (parent);
	controller->terminate ();
	controller->release ();
	return 0;
}

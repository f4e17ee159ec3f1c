// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// Feeds the editor's response displays. While a display is open, a UI
// timer asks the processor (through the controller's connection) for what
// its engine published last; the answer comes back as a message. The
// displays animate at about 30 frames a second while the engine runs; when
// it stops they show the response at the controller's parameter values,
// and once the processor is inactive or not connected at all, the timer
// stops too.
//------------------------------------------------------------------------
#pragma once

#include "responsemessage.h"

#include "vstgui/lib/controls/cfrequencyresponseview.h"
#include "vstgui/lib/cvstguitimer.h"
#include "vstgui/lib/iviewlistener.h"

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace Steinberg {
namespace Vst {

class EditController;

class PhaserResponseFeed : public VSTGUI::CFrequencyResponseView::Source,
                           public VSTGUI::ViewListenerAdapter
{
public:
	/** Frame interval while the engine runs, ms. */
	static constexpr uint32_t kFrameInterval = 33;
	/** While the processor is active but its engine idle (stopped transport,
	    silent input, Bypass): how often to look whether it runs again, ms. */
	static constexpr uint32_t kProbeInterval = 250;

	/** request sends the controller's request to the processor; false when
	    there is no connection or no message to send. */
	PhaserResponseFeed (EditController& controller, std::function<bool ()> request);
	~PhaserResponseFeed () noexcept override;

	/** A display of an editor that opens: it shows this feed from now on. */
	void addView (VSTGUI::CFrequencyResponseView* view);

	/** The processor's answer (UI thread). */
	void onReply (const ResponseMessage::Reply& reply);
	/** A parameter of the controller changed, on any thread. */
	void parameterChanged ();

	/** Whether the displays animate (the engine ran since the last ask). */
	bool isLive () const { return live; }
	/** The timer's interval, 0 when it is stopped. */
	uint32_t timerInterval () const;
	/** What the displays show now. */
	PhaserResponseState currentState () const;

	//--- CFrequencyResponseView::Source ---
	int getNumCurves () const override { return 2; }
	void getGains (int curve, const double* hz, double* gains, size_t count) const override;
	bool getBand (double& lowHz, double& highHz) const override;
	/** Bypass on: the curves are not what is heard. */
	bool isDimmed () const override;

	//--- IViewListener ---
	void viewWillDelete (VSTGUI::CView* view) override;

private:
	void tick ();
	void runTimer (uint32_t interval);
	void redraw ();

	EditController& controller;
	std::function<bool ()> request;
	std::vector<VSTGUI::CFrequencyResponseView*> views; // not owned
	VSTGUI::SharedPointer<VSTGUI::CVSTGUITimer> timer;
	std::thread::id uiThread;
	std::atomic<bool> parametersDirty {false};

	PhaserResponseState liveState;
	double sampleRate = 44100.;
	bool live = false;
	bool active = false;
	bool inTick = false;
	bool replied = false;
};

} // namespace Vst
} // namespace Steinberg

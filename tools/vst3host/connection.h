// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// Connects a processor and its controller through IConnectionPoint, as a
// host does after initialising both: directly, each given the other, or
// through the host's own proxy connection points, each side given a proxy
// that passes messages on to the other (many hosts do this to keep the two
// apart). Disconnects both sides when destroyed.
//------------------------------------------------------------------------
#pragma once

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/vst/ivstmessage.h"

#include <cstdint>

namespace vst3host {

class Connection
{
public:
	enum class Kind
	{
		kDirect,
		kProxy,
	};

	/** Connects the two objects' IConnectionPoint sides; isConnected tells
	    whether both accepted. Either may be null (then nothing connects). */
	Connection (Steinberg::FUnknown* component, Steinberg::FUnknown* controller, Kind kind);
	~Connection ();
	Connection (const Connection&) = delete;
	Connection& operator= (const Connection&) = delete;

	bool isConnected () const { return connected; }
	/** Messages the proxies passed on, in both directions. */
	uint64_t messagesPassed () const;

private:
	class Proxy;

	Steinberg::IPtr<Steinberg::Vst::IConnectionPoint> componentPoint;
	Steinberg::IPtr<Steinberg::Vst::IConnectionPoint> controllerPoint;
	Steinberg::IPtr<Proxy> toController; // the component's peer when proxied
	Steinberg::IPtr<Proxy> toComponent;
	bool connected {false};
};

} // namespace vst3host

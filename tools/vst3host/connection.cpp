// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// Processor and controller connected as a host connects them.
//------------------------------------------------------------------------
#include "vst3host/connection.h"

#include "base/source/fobject.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace vst3host {

//------------------------------------------------------------------------
/** The host's stand-in for one side: the other side connects to it, and
    what it is told goes on to the side it stands for. */
class Connection::Proxy : public FObject, public IConnectionPoint
{
public:
	explicit Proxy (IConnectionPoint* destination) : destination (destination) {}

	tresult PLUGIN_API connect (IConnectionPoint* other) override
	{
		if (!other)
			return kInvalidArgument;
		if (source)
			return kResultFalse;
		source = other;
		return kResultOk;
	}
	tresult PLUGIN_API disconnect (IConnectionPoint* other) override
	{
		if (!source || other != source)
			return kResultFalse;
		source = nullptr;
		return kResultOk;
	}
	tresult PLUGIN_API notify (IMessage* message) override
	{
		// Only between connected sides, as a host checks.
		if (!source || !destination || !message)
			return kResultFalse;
		++passed;
		return destination->notify (message);
	}

	void cut () { destination = nullptr; }
	uint64_t passed {0};

	OBJ_METHODS (Proxy, FObject)
	DEFINE_INTERFACES
		DEF_INTERFACE (IConnectionPoint)
	END_DEFINE_INTERFACES (FObject)
	REFCOUNT_METHODS (FObject)

private:
	IConnectionPoint* destination; // not held: the side it stands for owns the proxy's use
	IConnectionPoint* source {nullptr};
};

//------------------------------------------------------------------------
Connection::Connection (FUnknown* component, FUnknown* controller, Kind kind)
{
	if (!component || !controller)
		return;
	IConnectionPoint* a = nullptr;
	IConnectionPoint* b = nullptr;
	if (component->queryInterface (IConnectionPoint::iid, reinterpret_cast<void**> (&a)) != kResultOk)
		return;
	componentPoint = owned (a);
	if (controller->queryInterface (IConnectionPoint::iid, reinterpret_cast<void**> (&b)) != kResultOk)
		return;
	controllerPoint = owned (b);

	if (kind == Kind::kDirect)
	{
		connected = componentPoint->connect (controllerPoint) == kResultOk &&
		            controllerPoint->connect (componentPoint) == kResultOk;
		return;
	}
	toController = owned (new Proxy (controllerPoint));
	toComponent = owned (new Proxy (componentPoint));
	connected = componentPoint->connect (toController) == kResultOk &&
	            toController->connect (componentPoint) == kResultOk &&
	            controllerPoint->connect (toComponent) == kResultOk &&
	            toComponent->connect (controllerPoint) == kResultOk;
}

//------------------------------------------------------------------------
Connection::~Connection ()
{
	if (!componentPoint || !controllerPoint)
		return;
	if (toController)
	{
		componentPoint->disconnect (toController);
		controllerPoint->disconnect (toComponent);
		toController->cut ();
		toComponent->cut ();
	}
	else
	{
		componentPoint->disconnect (controllerPoint);
		controllerPoint->disconnect (componentPoint);
	}
}

//------------------------------------------------------------------------
uint64_t Connection::messagesPassed () const
{
	return (toController ? toController->passed : 0) + (toComponent ? toComponent->passed : 0);
}

} // namespace vst3host

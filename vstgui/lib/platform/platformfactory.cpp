// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The platform factory's life, and the resources folder every file of the
// editor is read from.
//------------------------------------------------------------------------
#include "platformfactory.h"

#include <atomic>
#include <cstdio>

#if defined(_WIN32)
#include "win32/win32filepath.h"
#endif

namespace VSTGUI {

namespace {

// Plain pointers and counts, no static objects: a host that calls exit ()
// with the module loaded runs the module's static destructors first and may
// then still call ModuleExit, which must find nothing destroyed twice.
IPlatformFactory* factoryInstance = nullptr;
int32_t initCount = 0;

#if defined(_WIN32)
constexpr char kPathSeparator = '\\';
#else
constexpr char kPathSeparator = '/';
#endif

bool endsWithSeparator (const std::string& path)
{
	if (path.empty ())
		return false;
	const char last = path.back ();
#if defined(_WIN32)
	return last == '\\' || last == '/';
#else
	return last == '/';
#endif
}

std::FILE* openForReading (const std::string& path)
{
#if defined(_WIN32)
	// The path is UTF-8; the C library's narrow open would read it as ANSI,
	// and a bundle in a deep folder needs the long form of the path.
	return _wfopen (toWin32FilePath (path).c_str (), L"rb");
#else
	return std::fopen (path.c_str (), "rb");
#endif
}

//------------------------------------------------------------------------
class PollingWaker : public IPlatformWaker, private IPlatformTimerCallback
{
public:
	explicit PollingWaker (std::function<void ()> f) : onWake (std::move (f)) {}
	bool start (IPlatformFactory& factory, uint32_t interval)
	{
		timer = factory.createTimer (this);
		return timer && timer->start (interval);
	}
	void wake () override { pending.store (true, std::memory_order_release); }
	void stop () override
	{
		if (timer)
			timer->stop ();
		timer = nullptr;
		onWake = nullptr;
	}

private:
	void fire () override
	{
		if (pending.exchange (false, std::memory_order_acq_rel) && onWake)
		{
			auto guard = shared (this);
			onWake ();
		}
	}

	std::function<void ()> onWake;
	std::atomic<bool> pending {false};
	SharedPointer<IPlatformTimer> timer;
};

} // namespace

//------------------------------------------------------------------------
SharedPointer<IPlatformWaker> IPlatformFactory::createWaker (std::function<void ()> onWake,
                                                             uint32_t pollInterval)
{
	auto waker = makeOwned<PollingWaker> (std::move (onWake));
	if (!waker->start (*this, pollInterval))
		return nullptr;
	return waker;
}

//------------------------------------------------------------------------
void IPlatformFactory::setResourceBasePath (const UTF8String& path)
{
	std::string folder = path.getString ();
	if (!folder.empty () && !endsWithSeparator (folder))
		folder += kPathSeparator;
	resourceBasePath = UTF8String (std::move (folder));
}

//------------------------------------------------------------------------
bool IPlatformFactory::readResource (const UTF8String& name, std::string& bytes) const
{
	if (resourceBasePath.empty () || name.empty ())
		return false;
	std::FILE* file = openForReading (resourceBasePath.getString () + name.getString ());
	if (!file)
		return false;
	// Read at once into a string of the file's size: grown piece by piece, a
	// 230 KB image was copied five times through fresh memory.
	std::string content;
	if (std::fseek (file, 0, SEEK_END) == 0)
	{
		const long size = std::ftell (file);
		if (size > 0)
			content.resize (static_cast<size_t> (size));
		std::rewind (file);
	}
	size_t length = std::fread (&content[0], 1, content.size (), file);
	content.resize (length);
	char buffer[16384];
	size_t count;
	while ((count = std::fread (buffer, 1, sizeof (buffer), file)) > 0) // one that grew since
		content.append (buffer, count);
	const bool failed = std::ferror (file) != 0;
	std::fclose (file);
	if (failed)
		return false;
	bytes = std::move (content);
	return true;
}

//------------------------------------------------------------------------
void initPlatform (void* instance)
{
	if (initCount++ == 0 && !factoryInstance)
		factoryInstance = createPlatformFactory (instance).release ();
}

//------------------------------------------------------------------------
void exitPlatform ()
{
	if (initCount > 0 && --initCount == 0)
	{
		// The platform's factory closes what the host left open.
		delete factoryInstance;
		factoryInstance = nullptr;
	}
}

//------------------------------------------------------------------------
IPlatformFactory& getPlatformFactory ()
{
	if (!factoryInstance)
		factoryInstance = createPlatformFactory (nullptr).release ();
	return *factoryInstance;
}

} // namespace VSTGUI

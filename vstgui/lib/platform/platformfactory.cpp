// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// The platform factory's life, and the resources folder every file of the
// editor is read from.
//------------------------------------------------------------------------
#include "platformfactory.h"

#include <cstdio>

#if defined(_WIN32)
#include "win32/win32filepath.h"
#endif

namespace VSTGUI {

namespace {

std::unique_ptr<IPlatformFactory>& factoryInstance ()
{
	static std::unique_ptr<IPlatformFactory> instance;
	return instance;
}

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

} // namespace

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
	std::string content;
	char buffer[16384];
	size_t count;
	while ((count = std::fread (buffer, 1, sizeof (buffer), file)) > 0)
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
	if (initCount++ == 0 && !factoryInstance ())
		factoryInstance () = createPlatformFactory (instance);
}

//------------------------------------------------------------------------
void exitPlatform ()
{
	if (initCount > 0 && --initCount == 0)
		factoryInstance ().reset ();
}

//------------------------------------------------------------------------
IPlatformFactory& getPlatformFactory ()
{
	auto& instance = factoryInstance ();
	if (!instance)
		instance = createPlatformFactory (nullptr);
	return *instance;
}

} // namespace VSTGUI

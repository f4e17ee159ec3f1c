//------------------------------------------------------------------------
// zelk-host: a small command-line VST 3 host for trying the plug-in out.
//
//   zelk-host info BUNDLE    factory and class records as a host reads them
//------------------------------------------------------------------------
#include "vst3host/module.h"
#include "vst3host/text.h"

#include "pluginterfaces/base/ipluginbase.h"

#include <cstdio>
#include <cstring>
#include <string>

using namespace Steinberg;

namespace {

int usage ()
{
	std::fprintf (stderr, "usage: zelk-host info BUNDLE\n");
	return 2;
}

int printInfo (const std::string& bundle)
{
	std::string error;
	auto module = vst3host::Module::load (bundle, error);
	if (!module)
	{
		std::fprintf (stderr, "zelk-host: %s\n", error.c_str ());
		return 1;
	}
	IPluginFactory* factory = module->getFactory ();
	if (!factory)
	{
		std::fprintf (stderr, "zelk-host: no factory in %s\n", module->path ().c_str ());
		return 1;
	}
	PFactoryInfo info;
	factory->getFactoryInfo (&info);
	std::printf ("module:  %s\n", module->path ().c_str ());
	std::printf ("vendor:  %s\nurl:     %s\nemail:   %s\nflags:   %d\n", info.vendor, info.url,
	            info.email, info.flags);

	IPluginFactory3* factory3 = nullptr;
	factory->queryInterface (IPluginFactory3::iid, reinterpret_cast<void**> (&factory3));
	const int32 count = factory->countClasses ();
	std::printf ("classes: %d\n", count);
	for (int32 i = 0; i < count; ++i)
	{
		PClassInfo2 ci;
		IPluginFactory2* factory2 = factory3;
		if (!factory2 || factory2->getClassInfo2 (i, &ci) != kResultOk)
			continue;
		std::printf ("\nclass %d\n  cid:           %s\n  cardinality:   %d\n  category:      %s\n"
		            "  name:          %s\n  classFlags:    %u\n  subCategories: %s\n"
		            "  vendor:        %s\n  version:       %s\n  sdkVersion:    %s\n",
		            i, vst3host::tuidToHex (ci.cid).c_str (), ci.cardinality, ci.category, ci.name,
		            ci.classFlags, ci.subCategories, ci.vendor, ci.version, ci.sdkVersion);
		PClassInfoW cw;
		if (factory3->getClassInfoUnicode (i, &cw) == kResultOk)
			std::printf ("  name (UTF-16): %s\n", vst3host::utf16ToUtf8 (cw.name).c_str ());
	}
	if (factory3)
		factory3->release ();
	factory->release ();
	return 0;
}

} // namespace

int main (int argc, char* argv[])
{
	if (argc == 3 && std::strcmp (argv[1], "info") == 0)
		return printInfo (argv[2]);
	return usage ();
}

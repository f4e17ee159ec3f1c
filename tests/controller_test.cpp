// SPDX-License-Identifier: GPL-3.0-or-later
// The edit controller and its parameter types. Most tests
// drive the built bundle like a host: the processor from the factory, the
// controller it names, IEditController/IEditController2 calls. What a host
// cannot see (the module-wide knob mode, the order of setParamNormalized calls,
// parameter objects built on their own) is tested on the product code linked in.
#include "bundle.h"
#include "editorstatebytes.h"
#include "vst3host/module.h"
#include "vst3host/plugin.h"
#include "vst3host/text.h"

#include "paramids.h"
#include "plugcontroller.h"
#include "zelkrangeparameter.h"

#include "public.sdk/source/common/memorystream.h"
#include "pluginterfaces/base/ustring.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ios>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

constexpr double kFrequencyDefault = 0.5275071124607182; // ln 7 / ln 40

// The normalized defaults the host must see, by id.
const double kDefaults[8] = {0.75, kFrequencyDefault, 0.5, 0.5, 0.15, 0.5, 1.0, 0.0};

//------------------------------------------------------------------------
// A processor state stream (68 bytes, little-endian), written byte by byte,
// independently of ParamState::write.
struct StateBytes
{
	uint64_t reserved = 0;
	double values[7] = {0.75, 0.527507, 0.5, 0.5, 0.15, 0.5, 1.0};
	int32_t bypass = 0;

	std::vector<uint8_t> bytes () const
	{
		std::vector<uint8_t> out;
		auto put = [&] (uint64_t bits, int width) {
			for (int i = 0; i < width; ++i)
				out.push_back (static_cast<uint8_t> (bits >> (8 * i)));
		};
		put (reserved, 8);
		for (double v : values)
		{
			uint64_t bits;
			std::memcpy (&bits, &v, 8);
			put (bits, 8);
		}
		put (static_cast<uint32_t> (bypass), 4);
		return out;
	}
};

double readDouble (const std::vector<uint8_t>& bytes, size_t offset)
{
	uint64_t bits = 0;
	for (int i = 0; i < 8; ++i)
		bits |= static_cast<uint64_t> (bytes.at (offset + i)) << (8 * i);
	double v;
	std::memcpy (&v, &bits, 8);
	return v;
}

int32_t readInt32 (const std::vector<uint8_t>& bytes, size_t offset)
{
	uint32_t bits = 0;
	for (int i = 0; i < 4; ++i)
		bits |= static_cast<uint32_t> (bytes.at (offset + i)) << (8 * i);
	return static_cast<int32_t> (bits);
}

// A host's stream holding the bytes, positioned at the start.
IPtr<MemoryStream> makeStream (const std::vector<uint8_t>& bytes)
{
	auto stream = owned (new MemoryStream ());
	int32 written = 0;
	if (!bytes.empty ())
		stream->write (const_cast<uint8_t*> (bytes.data ()), static_cast<int32> (bytes.size ()), &written);
	stream->seek (0, IBStream::kIBSeekSet, nullptr);
	return stream;
}

std::string str (const char16* text)
{
	return vst3host::utf16ToUtf8 (text);
}

std::vector<double> valuesOf (IEditController* controller)
{
	std::vector<double> values;
	for (ParamID id = 0; id < 8; ++id)
		values.push_back (controller->getParamNormalized (id));
	return values;
}

// Exact comparison, NaN-safe and telling -0.0 from 0.0.
::testing::AssertionResult sameBits (double expected, double actual)
{
	if (std::memcmp (&expected, &actual, sizeof (double)) == 0)
		return ::testing::AssertionSuccess ();
	return ::testing::AssertionFailure () << "expected " << std::hexfloat << expected << " ("
	                                      << std::defaultfloat << expected << "), got "
	                                      << std::hexfloat << actual << " (" << std::defaultfloat
	                                      << actual << ")";
}

//------------------------------------------------------------------------
// The bundle's processor and the controller it names, initialised with a host
// context, as a host sets them up.
class ControllerTest : public ::testing::Test
{
protected:
	void SetUp () override
	{
		std::string error;
		module = vst3host::Module::load (bundlePath (), error);
		ASSERT_TRUE (module) << error;
		plugin = vst3host::Plugin::create (*module, error);
		ASSERT_TRUE (plugin) << error;
		controller = plugin->createController ();
		ASSERT_TRUE (controller);
		ASSERT_EQ (controller->queryInterface (IEditController2::iid, reinterpret_cast<void**> (&controller2)),
		           kResultOk);
	}
	void TearDown () override
	{
		if (controller2)
			controller2->release ();
		if (controller)
			controller->terminate ();
		controller = nullptr;
		plugin.reset ();
		module.reset ();
	}

	std::string text (ParamID id, ParamValue normalized)
	{
		String128 buffer;
		for (auto& c : buffer)
			c = 'x';
		EXPECT_EQ (controller->getParamStringByValue (id, normalized, buffer), kResultOk);
		return str (buffer);
	}

	tresult parse (ParamID id, const std::string& typed, ParamValue& normalized)
	{
		String128 buffer {};
		const std::u16string utf16 = vst3host::utf8ToUtf16 (typed);
		std::memcpy (buffer, utf16.data (), utf16.size () * sizeof (char16));
		return controller->getParamValueByString (id, buffer, normalized);
	}

	tresult setComponentState (const std::vector<uint8_t>& bytes)
	{
		auto stream = makeStream (bytes);
		return controller->setComponentState (stream);
	}

	// Moves every parameter away from its default, to values no test stream holds.
	std::vector<double> setDistinctValues ()
	{
		const double values[8] = {0.11, 0.22, 0.33, 0.44, 0.55, 0.66, 0.77, 1.0};
		for (ParamID id = 0; id < 8; ++id)
			EXPECT_EQ (controller->setParamNormalized (id, values[id]), kResultOk);
		return std::vector<double> (values, values + 8);
	}

	std::unique_ptr<vst3host::Module> module;
	std::unique_ptr<vst3host::Plugin> plugin;
	IPtr<IEditController> controller;
	IEditController2* controller2 = nullptr;
};

} // namespace

//------------------------------------------------------------------------
// The parameter table as the host lists it
//------------------------------------------------------------------------
TEST_F (ControllerTest, HostSeesTheEightParameterInfoRecords)
{
	struct Expected
	{
		const char* title;
		const char* units;
		int32 stepCount;
		double defaultNormalized;
		int32 flags;
	};
	const Expected expected[8] = {
	    {"Level", "dB", 0, 0.75, 1},
	    {"Frequency", "Hz", 0, kFrequencyDefault, 1},
	    {"Depth", "%", 0, 0.5, 1},
	    {"Degree", "deg", 0, 0.5, 1},
	    {"Rate", "Hz", 0, 0.15, 1},
	    {"Feedback", "%", 0, 0.5, 1},
	    {"Mix", "%", 0, 1.0, 1},
	    {"Bypass", "", 1, 0.0, 65537},
	};
	ASSERT_EQ (controller->getParameterCount (), 8);
	for (int32 index = 0; index < 8; ++index)
	{
		SCOPED_TRACE (index);
		const Expected& e = expected[index];
		ParameterInfo info;
		std::memset (static_cast<void*> (&info), 0x55, sizeof (info));
		ASSERT_EQ (controller->getParameterInfo (index, info), kResultOk);
		EXPECT_EQ (info.id, static_cast<ParamID> (index));
		EXPECT_EQ (str (info.title), e.title);
		EXPECT_EQ (str (info.shortTitle), "");
		EXPECT_EQ (str (info.units), e.units);
		EXPECT_EQ (info.stepCount, e.stepCount);
		EXPECT_TRUE (sameBits (e.defaultNormalized, info.defaultNormalizedValue));
		EXPECT_EQ (info.unitId, kRootUnitId);
		EXPECT_EQ (info.flags, e.flags);
		// The current value starts at the default.
		EXPECT_TRUE (sameBits (e.defaultNormalized, controller->getParamNormalized (index)));
	}
	EXPECT_EQ (ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass, 65537);

	// Indices outside the list are refused, not thrown out of the call.
	for (int32 index : {-1, 8, 1000})
	{
		SCOPED_TRACE (index);
		ParameterInfo info {};
		info.id = 99;
		EXPECT_EQ (controller->getParameterInfo (index, info), kResultFalse);
		EXPECT_EQ (info.id, 99u);
	}
}

TEST_F (ControllerTest, ValueTextsAtTheTellingPoints)
{
	struct Case
	{
		ParamID id;
		double normalized;
		const char* text;
	};
	const Case cases[] = {
	    {kLevelId, 0, "-36.00"},
	    {kLevelId, 0.75, "0.00"},
	    {kLevelId, 1, "12.00"},
	    {kFrequencyId, 0, "100"},
	    {kFrequencyId, 0.5, "632"},
	    {kFrequencyId, kFrequencyDefault, "700"},
	    {kFrequencyId, 0.527507, "700"}, // the processor's own default
	    {kFrequencyId, 0.75, "1591"},
	    {kFrequencyId, 1, "4000"},
	    {kDepthId, 0.5, "50"},
	    {kDegreeId, 0.5, "90"},
	    {kRateId, 0.15, "0.30"},
	    {kRateId, 1, "2.00"},
	    {kFeedbackId, 0.5, "50"},
	    {kMixId, 1, "100"},
	    {kBypassId, 0, "Off"},
	    {kBypassId, 0.5, "Off"},
	    {kBypassId, 1, "On"},
	    // The zero band of the linear type: below 0.00005 in magnitude is 0.
	    {kLevelId, 0.7499999, "0.00"}, // plain -0.0000048
	    {kLevelId, 0.7499, "-0.00"},   // plain -0.0048, outside the band
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE (testing::Message () << "id " << c.id << " at " << c.normalized);
		EXPECT_EQ (text (c.id, c.normalized), c.text);
	}
	// The plain values behind the two zero-band cases.
	EXPECT_NEAR (controller->normalizedParamToPlain (kLevelId, 0.7499999), -0.0000048, 1e-12);
	EXPECT_NEAR (controller->normalizedParamToPlain (kLevelId, 0.7499), -0.0048, 1e-12);
}

TEST_F (ControllerTest, EveryDefaultShowsThePlainDefault)
{
	const char* const texts[8] = {"0.00", "700", "50", "90", "0.30", "50", "100", "Off"};
	for (ParamID id = 0; id < 8; ++id)
	{
		SCOPED_TRACE (id);
		EXPECT_EQ (text (id, controller->getParamNormalized (id)), texts[id]);
	}
}

TEST_F (ControllerTest, TypedEntry)
{
	struct Case
	{
		ParamID id;
		const char* typed;
		double normalized;
	};
	const Case cases[] = {
	    {kFrequencyId, "5000", 1.0},
	    {kFrequencyId, "50", 0.0},
	    {kFrequencyId, "1000", 0.6241963505817849},
	    {kFrequencyId, "1000 Hz", 0.6241963505817849}, // text after the number is ignored
	    {kLevelId, "-40", 0.0},
	    {kLevelId, "6", 0.875},
	    {kLevelId, "0", 0.75},
	    {kRateId, "0.3", 0.15},
	    // Bypass is clamped to its range like the others.
	    {kBypassId, "1", 1.0},
	    {kBypassId, "0.25", 0.25},
	    {kBypassId, "5", 1.0},
	    {kBypassId, "-1e300", 0.0},
	    // The words it shows read back.
	    {kBypassId, "On", 1.0},
	    {kBypassId, "off", 0.0},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE (testing::Message () << "id " << c.id << " \"" << c.typed << "\"");
		ParamValue value = -99;
		EXPECT_EQ (parse (c.id, c.typed, value), kResultOk);
		EXPECT_TRUE (sameBits (c.normalized, value));
	}
	for (ParamID id = 0; id < 7; ++id)
	{
		SCOPED_TRACE (id);
		ParamValue value = -99;
		EXPECT_EQ (parse (id, "", value), kResultFalse);
	}
	// Typing does not set the parameter.
	EXPECT_TRUE (sameBits (kFrequencyDefault, controller->getParamNormalized (kFrequencyId)));
}

TEST_F (ControllerTest, TypedTextThatGivesNoValueIsRefused)
{
	// A surrogate without its partner: the SDK's parser would throw on Linux.
	const char16 loneHigh[] = {u'5', 0xD83D, 0};
	const char16 loneLow[] = {0xDE00, u'5', 0};
	const char16 highBeforeDigit[] = {0xD83D, u'5', 0};
	const char16* const texts[] = {loneHigh, loneLow, highBeforeDigit};
	for (ParamID id = 0; id < 8; ++id)
	{
		for (size_t t = 0; t < std::size (texts); ++t)
		{
			SCOPED_TRACE (testing::Message () << "id " << id << " text " << t);
			const char16* typed = texts[t];
			ParamValue value = -99;
			String128 buffer {};
			std::copy (typed, typed + std::char_traits<char16>::length (typed), buffer);
			EXPECT_EQ (controller->getParamValueByString (id, buffer, value), kResultFalse);
			EXPECT_EQ (value, -99);
		}
		// Never NaN as a value (the C libraries differ in whether "nan" is a number).
		SCOPED_TRACE (testing::Message () << "id " << id << " nan");
		ParamValue value = -99;
		if (parse (id, "nan", value) == kResultOk)
			EXPECT_FALSE (std::isnan (value));
		else
			EXPECT_EQ (value, -99);
	}
	// A well-formed pair after the number is ignored like any other text.
	const char16 pairAfter[] = {u'6', 0xD83D, 0xDE00, 0};
	String128 buffer {};
	std::copy (pairAfter, pairAfter + 3, buffer);
	ParamValue value = -99;
	EXPECT_EQ (controller->getParamValueByString (kLevelId, buffer, value), kResultOk);
	EXPECT_TRUE (sameBits (0.875, value));
}

TEST_F (ControllerTest, ValueTextThatWouldNotFitIsEmpty)
{
	// A host may ask for the text of any value; the buffer holds 127 units.
	struct Case
	{
		ParamID id;
		double normalized;
		size_t length; // 0: the text is empty
	};
	const Case cases[] = {
	    {kLevelId, 1e300, 0},
	    {kLevelId, -1e300, 0},
	    {kFrequencyId, 80., 0}, // about 1e130 Hz
	    {kRateId, 1e200, 0},
	    {kMixId, 2e125, 0},     // 128 digits: one too many
	    {kMixId, 2e124, 127},   // fits exactly
	    {kFrequencyId, 20., 35}, // about 1e34 Hz
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE (testing::Message () << "id " << c.id << " at " << c.normalized);
		struct
		{
			String128 text;
			char16 after[512];
		} buffer;
		std::fill (std::begin (buffer.text), std::end (buffer.text), u'x');
		std::fill (std::begin (buffer.after), std::end (buffer.after), u'x');
		EXPECT_EQ (controller->getParamStringByValue (c.id, c.normalized, buffer.text), kResultOk);
		EXPECT_TRUE (std::all_of (std::begin (buffer.after), std::end (buffer.after),
		                          [] (char16 unit) { return unit == u'x'; }));
		EXPECT_EQ (str (buffer.text).size (), c.length);
	}
}

TEST_F (ControllerTest, PlainAndNormalizedConversionsDoNotClamp)
{
	EXPECT_TRUE (sameBits (-0.18790182470910757, controller->plainParamToNormalized (kFrequencyId, 50)));
	EXPECT_TRUE (sameBits (25298.22128134704, controller->normalizedParamToPlain (kFrequencyId, 1.5)));
	EXPECT_TRUE (sameBits (kFrequencyDefault, controller->plainParamToNormalized (kFrequencyId, 700)));
	EXPECT_TRUE (sameBits (100, controller->normalizedParamToPlain (kFrequencyId, 0)));
	EXPECT_TRUE (sameBits (-0.5, controller->plainParamToNormalized (kLevelId, -60)));
	EXPECT_TRUE (sameBits (36, controller->normalizedParamToPlain (kLevelId, 1.5)));
	EXPECT_TRUE (sameBits (-0.5, controller->plainParamToNormalized (kMixId, -50)));
	EXPECT_TRUE (sameBits (1.5, controller->plainParamToNormalized (kDegreeId, 270)));
	// Bypass: identity.
	EXPECT_TRUE (sameBits (0.7, controller->normalizedParamToPlain (kBypassId, 0.7)));
	EXPECT_TRUE (sameBits (0.7, controller->plainParamToNormalized (kBypassId, 0.7)));
}

TEST_F (ControllerTest, SetParamNormalizedClamps)
{
	for (ParamID id = 0; id < 8; ++id)
	{
		SCOPED_TRACE (id);
		EXPECT_EQ (controller->setParamNormalized (id, 1.5), kResultOk);
		EXPECT_TRUE (sameBits (1.0, controller->getParamNormalized (id)));
		EXPECT_EQ (controller->setParamNormalized (id, -0.18790182470910757), kResultOk);
		EXPECT_TRUE (sameBits (0.0, controller->getParamNormalized (id)));
		EXPECT_EQ (controller->setParamNormalized (id, 0.25), kResultOk);
		EXPECT_TRUE (sameBits (0.25, controller->getParamNormalized (id)));
	}
	EXPECT_EQ (controller->setParamNormalized (8, 0.5), kResultFalse);
}

//------------------------------------------------------------------------
// setComponentState
//------------------------------------------------------------------------
TEST_F (ControllerTest, SetComponentStateTakesAValidStream)
{
	setDistinctValues ();
	StateBytes state;
	const double values[7] = {0.1, 0.2, 0.3, 0.4, 0.6, 0.7, 0.8};
	std::copy (values, values + 7, state.values);
	state.bypass = 1;
	ASSERT_EQ (state.bytes ().size (), 68u);
	EXPECT_EQ (setComponentState (state.bytes ()), kResultOk);
	for (ParamID id = 0; id < 7; ++id)
		EXPECT_TRUE (sameBits (values[id], controller->getParamNormalized (id))) << "id " << id;
	EXPECT_TRUE (sameBits (1.0, controller->getParamNormalized (kBypassId)));
	EXPECT_EQ (text (kBypassId, controller->getParamNormalized (kBypassId)), "On");

	// The processor's defaults: Frequency 0.527507 is taken as it is.
	EXPECT_EQ (setComponentState (StateBytes ().bytes ()), kResultOk);
	const double processorDefaults[8] = {0.75, 0.527507, 0.5, 0.5, 0.15, 0.5, 1.0, 0.0};
	for (ParamID id = 0; id < 8; ++id)
		EXPECT_TRUE (sameBits (processorDefaults[id], controller->getParamNormalized (id))) << "id " << id;
	EXPECT_EQ (text (kFrequencyId, controller->getParamNormalized (kFrequencyId)), "700");
	EXPECT_EQ (text (kBypassId, controller->getParamNormalized (kBypassId)), "Off");
}

TEST_F (ControllerTest, SetComponentStateBypassValues)
{
	const std::pair<int32_t, double> cases[] = {{1, 1.0}, {2, 1.0}, {0, 0.0}, {2, 1.0}, {-1, 0.0},
	                                            {0x7fffffff, 1.0}, {INT32_MIN, 0.0}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE (c.first);
		StateBytes state;
		state.bypass = c.first;
		EXPECT_EQ (setComponentState (state.bytes ()), kResultOk);
		EXPECT_TRUE (sameBits (c.second, controller->getParamNormalized (kBypassId)));
		EXPECT_EQ (text (kBypassId, controller->getParamNormalized (kBypassId)), c.second > 0.5 ? "On" : "Off");
	}
}

TEST_F (ControllerTest, SetComponentStateRefusesShortStreamsAndChangesNothing)
{
	const std::vector<double> before = setDistinctValues ();
	StateBytes state;
	state.values[0] = 0.9;
	state.bypass = 0;
	const std::vector<uint8_t> full = state.bytes ();
	// 52 ends inside the sixth value (Feedback, bytes 48 to 55); 44 inside the
	// sixth field counting the reserved word (Rate).
	for (size_t length : {size_t (0), size_t (4), size_t (8), size_t (44), size_t (52), size_t (64), size_t (67)})
	{
		SCOPED_TRACE (length);
		const std::vector<uint8_t> shortBytes (full.begin (), full.begin () + length);
		EXPECT_EQ (setComponentState (shortBytes), kResultFalse);
		EXPECT_EQ (valuesOf (controller), before);
	}
	EXPECT_EQ (controller->setComponentState (nullptr), kResultFalse);
	EXPECT_EQ (valuesOf (controller), before);
}

TEST_F (ControllerTest, SetComponentStateUsesTheFirst68BytesOfALongStream)
{
	setDistinctValues ();
	StateBytes state;
	state.values[6] = 0.25;
	state.bypass = 1;
	std::vector<uint8_t> bytes = state.bytes ();
	bytes.insert (bytes.end (), 32, 0xFF); // would be NaNs and a negative bypass if read
	EXPECT_EQ (setComponentState (bytes), kResultOk);
	for (ParamID id = 0; id < 7; ++id)
		EXPECT_TRUE (sameBits (state.values[id], controller->getParamNormalized (id))) << "id " << id;
	EXPECT_TRUE (sameBits (1.0, controller->getParamNormalized (kBypassId)));
}

TEST_F (ControllerTest, SetComponentStateIgnoresTheReservedWord)
{
	StateBytes state;
	state.reserved = ~uint64_t (0);
	state.values[2] = 0.125;
	EXPECT_EQ (setComponentState (state.bytes ()), kResultOk);
	EXPECT_TRUE (sameBits (0.125, controller->getParamNormalized (kDepthId)));
}

TEST_F (ControllerTest, SetComponentStateClampsOutOfRangeValues)
{
	StateBytes state;
	state.values[kLevelId] = 1.5;
	state.values[kMixId] = -0.25;
	state.values[kDepthId] = 0.3;
	EXPECT_EQ (setComponentState (state.bytes ()), kResultOk);
	EXPECT_TRUE (sameBits (1.0, controller->getParamNormalized (kLevelId)));
	EXPECT_TRUE (sameBits (0.0, controller->getParamNormalized (kMixId)));
	EXPECT_TRUE (sameBits (0.3, controller->getParamNormalized (kDepthId)));
	EXPECT_EQ (text (kLevelId, controller->getParamNormalized (kLevelId)), "12.00");
}

TEST_F (ControllerTest, SetComponentStateRefusesNonFiniteValuesAndChangesNothing)
{
	// The shared reader refuses NaN and infinities (decided with the processor):
	// the whole stream is refused, as if it were short.
	const std::vector<double> before = setDistinctValues ();
	const double bad[] = {std::numeric_limits<double>::quiet_NaN (), std::numeric_limits<double>::infinity (),
	                      -std::numeric_limits<double>::infinity ()};
	for (double value : bad)
		for (int index : {0, 6})
		{
			SCOPED_TRACE (testing::Message () << value << " at value " << index);
			StateBytes state;
			state.values[index] = value;
			state.bypass = 0;
			EXPECT_EQ (setComponentState (state.bytes ()), kResultFalse);
			EXPECT_EQ (valuesOf (controller), before);
		}
}

TEST_F (ControllerTest, EditorZoomIsTheControllersOwnStateAndABadChunkGivesOneHundredPercent)
{
	auto newEditorSize = [&] {
		IPtr<IPlugView> view = owned (controller->createView (ViewType::kEditor));
		ViewRect size;
		EXPECT_TRUE (view && view->getSize (&size) == kResultOk);
		return size;
	};
	auto savedState = [&] {
		auto stream = makeStream ({});
		EXPECT_EQ (controller->getState (stream), kResultOk);
		return std::vector<uint8_t> (reinterpret_cast<uint8_t*> (stream->getData ()),
		                             reinterpret_cast<uint8_t*> (stream->getData ()) + stream->getSize ());
	};
	// 100 % saves nothing: presets saved by a host hold only the sound.
	const ViewRect at100 = newEditorSize ();
	ASSERT_GT (at100.getWidth (), 0);
	EXPECT_EQ (savedState (), std::vector<uint8_t> ());

	// A session saved at 150 % opens at 150 %, and saves it again.
	const std::vector<double> values = setDistinctValues ();
	auto at150 = makeStream (editorStateBytes (1, 1.5));
	EXPECT_EQ (controller->setState (at150), kResultOk);
	EXPECT_EQ (savedState (), editorStateBytes (1, 1.5));
	const ViewRect zoomed = newEditorSize ();
	EXPECT_EQ (zoomed.getWidth (), std::lround (at100.getWidth () * 1.5));
	EXPECT_EQ (zoomed.getHeight (), std::lround (at100.getHeight () * 1.5));

	struct Case
	{
		const char* what;
		std::vector<uint8_t> bytes;
		tresult result;
		double zoom;
	};
	const std::vector<uint8_t> full = editorStateBytes (1, 1.5);
	const Case cases[] = {
	    // A session from before the state (in a new instance: 100 %), or a
	    // preset whose controller part is empty: the zoom stays.
	    {"missing (empty)", {}, kResultOk, 1.5},
	    {"short", std::vector<uint8_t> (full.begin (), full.begin () + 10), kResultFalse, 1.},
	    {"another tag", {'Z', 'L', 'K', 'E', 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F}, kResultFalse, 1.},
	    {"garbage", std::vector<uint8_t> (40, 0xFF), kResultFalse, 1.},
	    {"version 0", editorStateBytes (0, 1.5), kResultFalse, 1.},
	    {"zoom NaN", editorStateBytes (1, std::numeric_limits<double>::quiet_NaN ()), kResultFalse, 1.},
	    {"zoom below the range", editorStateBytes (1, 0.5), kResultFalse, 1.},
	    {"zoom above the range", editorStateBytes (1, 3.), kResultFalse, 1.},
	    {"a later version with more after", editorStateBytes (7, 1.25, 12), kResultOk, 1.25},
	    {"the lowest", editorStateBytes (1, 0.75), kResultOk, 0.75},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE (c.what);
		ASSERT_EQ (controller->setState (makeStream (editorStateBytes (1, 1.5))), kResultOk);
		EXPECT_EQ (controller->setState (makeStream (c.bytes)), c.result);
		EXPECT_EQ (savedState (), c.zoom == 1. ? std::vector<uint8_t> () : editorStateBytes (1, c.zoom));
		EXPECT_EQ (newEditorSize ().getWidth (), std::lround (at100.getWidth () * c.zoom));
		EXPECT_EQ (valuesOf (controller), values) << "the parameters are the processor's state";
	}
	// No stream is no state: nothing changes.
	EXPECT_EQ (controller->setState (nullptr), kInvalidArgument);
	EXPECT_EQ (controller->getState (nullptr), kInvalidArgument);
	EXPECT_EQ (savedState (), editorStateBytes (1, 0.75));

	// The processor's state is as it was.
	std::vector<uint8_t> processorState;
	ASSERT_EQ (plugin->getState (processorState), kResultOk);
	EXPECT_EQ (processorState.size (), 68u);
}

//------------------------------------------------------------------------
// Life cycle
//------------------------------------------------------------------------
TEST_F (ControllerTest, SecondInitializeAddsNothing)
{
	setDistinctValues ();
	const std::vector<double> before = valuesOf (controller);
	EXPECT_EQ (controller->initialize (plugin->hostContext ()), kResultOk);
	EXPECT_EQ (controller->getParameterCount (), 8);
	for (int32 index = 0; index < 8; ++index)
	{
		ParameterInfo info {};
		ASSERT_EQ (controller->getParameterInfo (index, info), kResultOk);
		EXPECT_EQ (info.id, static_cast<ParamID> (index));
	}
	EXPECT_EQ (valuesOf (controller), before);
}

TEST_F (ControllerTest, TerminateAndInitializeRestoreTheDefaults)
{
	setDistinctValues ();
	EXPECT_EQ (controller->terminate (), kResultOk);
	EXPECT_EQ (controller->getParameterCount (), 0);
	ParameterInfo gone {};
	EXPECT_EQ (controller->getParameterInfo (0, gone), kResultFalse);
	EXPECT_EQ (controller->initialize (plugin->hostContext ()), kResultOk);
	ASSERT_EQ (controller->getParameterCount (), 8);
	for (ParamID id = 0; id < 8; ++id)
		EXPECT_TRUE (sameBits (kDefaults[id], controller->getParamNormalized (id))) << "id " << id;
	ParameterInfo info {};
	ASSERT_EQ (controller->getParameterInfo (1, info), kResultOk);
	EXPECT_TRUE (sameBits (kFrequencyDefault, info.defaultNormalizedValue));
}

TEST_F (ControllerTest, CreateViewWithOtherNamesGivesNoView)
{
	for (const char* name : {"", "Editor", "editor ", "edit", "view"})
	{
		SCOPED_TRACE (name);
		EXPECT_EQ (controller->createView (name), nullptr);
	}
	EXPECT_EQ (controller->createView (nullptr), nullptr);
}

TEST_F (ControllerTest, EditController2Defaults)
{
	EXPECT_EQ (controller2->setKnobMode (kRelativCircularMode), kResultOk);
	EXPECT_EQ (controller2->openHelp (false), kResultFalse);
	EXPECT_EQ (controller2->openAboutBox (false), kResultFalse);
}

//------------------------------------------------------------------------
// Processor and controller agree, end to end through the host library.
//------------------------------------------------------------------------
TEST_F (ControllerTest, ProcessorStateReachesTheController)
{
	std::vector<uint8_t> bytes;
	ASSERT_EQ (plugin->getState (bytes), kResultOk);

	auto check = [&] (const std::vector<uint8_t>& state) {
		ASSERT_EQ (state.size (), 68u);
		EXPECT_EQ (setComponentState (state), kResultOk);
		for (ParamID id = 0; id < 7; ++id)
			EXPECT_TRUE (sameBits (readDouble (state, 8 + 8 * id), controller->getParamNormalized (id)))
			    << "id " << id;
		EXPECT_TRUE (sameBits (readInt32 (state, 64) > 0 ? 1.0 : 0.0, controller->getParamNormalized (kBypassId)));
	};

	// A new processor's state: its own defaults, Frequency 0.527507.
	check (bytes);
	EXPECT_TRUE (sameBits (0.527507, controller->getParamNormalized (kFrequencyId)));

	// A state the processor took over and hands back, Bypass on.
	StateBytes state;
	const double values[7] = {0.1, 0.2, 0.3, 0.4, 0.6, 0.7, 0.8};
	std::copy (values, values + 7, state.values);
	state.bypass = 1;
	ASSERT_EQ (plugin->setState (state.bytes ()), kResultOk);
	ASSERT_EQ (plugin->getState (bytes), kResultOk);
	check (bytes);
	for (ParamID id = 0; id < 7; ++id)
		EXPECT_TRUE (sameBits (values[id], controller->getParamNormalized (id))) << "id " << id;
	EXPECT_TRUE (sameBits (1.0, controller->getParamNormalized (kBypassId)));
}

//------------------------------------------------------------------------
// On the product code linked in: what a host cannot observe.
//------------------------------------------------------------------------
namespace {

// Records the controller's own setParamNormalized calls.
class RecordingController : public PlugController
{
public:
	tresult PLUGIN_API setParamNormalized (ParamID tag, ParamValue value) SMTG_OVERRIDE
	{
		calls.emplace_back (tag, value);
		return PlugController::setParamNormalized (tag, value);
	}
	std::vector<std::pair<ParamID, ParamValue>> calls;
};

} // namespace

TEST (ControllerUnitTest, CreateViewEditorSetsTheModuleWideKnobModeToLinear)
{
	auto controller = Steinberg::owned (new PlugController ());
	auto* host = new FObject (); // any non-null context
	ASSERT_EQ (controller->initialize (host), kResultOk);

	for (KnobMode before : {kCircularMode, kRelativCircularMode, kLinearMode})
	{
		SCOPED_TRACE (before);
		EXPECT_EQ (controller->setKnobMode (before), kResultOk);
		ASSERT_EQ (EditController::getHostKnobMode (), before);
		IPlugView* view = controller->createView (ViewType::kEditor);
		if (view) // once the editor exists
			view->release ();
		EXPECT_EQ (EditController::getHostKnobMode (), kLinearMode);
	}

	// Other names leave the mode alone.
	EXPECT_EQ (controller->setKnobMode (kCircularMode), kResultOk);
	for (const char* name : {"Editor", "editor2", ""})
		EXPECT_EQ (controller->createView (name), nullptr);
	EXPECT_EQ (controller->createView (nullptr), nullptr);
	EXPECT_EQ (EditController::getHostKnobMode (), kCircularMode);

	// The setting is module-wide: another controller sees it.
	auto other = Steinberg::owned (new PlugController ());
	IPlugView* view = other->createView ("editor");
	if (view)
		view->release ();
	EXPECT_EQ (EditController::getHostKnobMode (), kLinearMode);

	controller->terminate ();
	host->release ();
}

TEST (ControllerUnitTest, SetComponentStateSetsIdsZeroToSevenInOrder)
{
	auto controller = Steinberg::owned (new RecordingController ());
	auto* host = new FObject ();
	ASSERT_EQ (controller->initialize (host), kResultOk);
	StateBytes state;
	const double values[7] = {0.1, 0.2, 0.3, 0.4, 1.5, -0.5, 0.8};
	std::copy (values, values + 7, state.values);
	state.bypass = 2;
	auto stream = makeStream (state.bytes ());
	EXPECT_EQ (controller->setComponentState (stream), kResultOk);
	ASSERT_EQ (controller->calls.size (), 8u);
	for (ParamID id = 0; id < 8; ++id)
	{
		SCOPED_TRACE (id);
		EXPECT_EQ (controller->calls[id].first, id);
		// The stored values as they are; the clamping is setParamNormalized's.
		EXPECT_TRUE (sameBits (id < 7 ? values[id] : 1.0, controller->calls[id].second));
	}

	controller->calls.clear ();
	std::vector<uint8_t> shortBytes = state.bytes ();
	shortBytes.resize (52);
	auto shortStream = makeStream (shortBytes);
	EXPECT_EQ (controller->setComponentState (shortStream), kResultFalse);
	EXPECT_TRUE (controller->calls.empty ());

	controller->terminate ();
	host->release ();
}

TEST (RangeParameterTest, LinearConstruction)
{
	auto p = owned (new ZelkRangeParameter (STR16 ("Level"), 9, nullptr, -36, 12, 0, 3));
	const ParameterInfo& info = p->getInfo ();
	EXPECT_EQ (info.id, 9u);
	EXPECT_EQ (str (info.title), "Level");
	EXPECT_EQ (str (info.units), "");
	EXPECT_EQ (str (info.shortTitle), "");
	EXPECT_EQ (info.stepCount, 0);
	EXPECT_EQ (info.unitId, kRootUnitId);
	EXPECT_EQ (info.flags, 3);
	EXPECT_TRUE (sameBits (0.75, info.defaultNormalizedValue));
	EXPECT_TRUE (sameBits (0.75, p->getNormalized ()));
	EXPECT_EQ (p->getPrecision (), 4); // the SDK's default until the caller sets it
	EXPECT_EQ (p->getMin (), -36);
	EXPECT_EQ (p->getMax (), 12);
	EXPECT_STREQ (p->isA (), "RangeParameter");

	String128 text;
	p->toString (0.75, text);
	EXPECT_EQ (str (text), "0.0000");
	p->setPrecision (2);
	p->toString (0.7499, text);
	EXPECT_EQ (str (text), "-0.00");
	p->toString (std::numeric_limits<double>::quiet_NaN (), text);
	EXPECT_EQ (str (text), "0.00");

	// The default is not clamped.
	auto high = owned (new ZelkRangeParameter (STR16 ("x"), 0, STR16 ("dB"), -36, 12, 36, 1));
	EXPECT_TRUE (sameBits (1.5, high->getInfo ().defaultNormalizedValue));
	EXPECT_TRUE (sameBits (1.5, high->getNormalized ()));
	EXPECT_EQ (str (high->getInfo ().units), "dB");
	EXPECT_TRUE (high->setNormalized (2.0));
	EXPECT_TRUE (sameBits (1.0, high->getNormalized ()));
}

TEST (RangeParameterTest, ExponentialConstructionAndMapping)
{
	auto p = owned (new ZelkExpRangeParameter (STR16 ("Frequency"), 1, STR16 ("Hz"), 100, 4000, 700, 1));
	const ParameterInfo& info = p->getInfo ();
	EXPECT_TRUE (sameBits (kFrequencyDefault, info.defaultNormalizedValue));
	EXPECT_TRUE (sameBits (kFrequencyDefault, p->getNormalized ()));
	EXPECT_EQ (info.stepCount, 0);
	EXPECT_EQ (str (info.shortTitle), "");
	EXPECT_STREQ (p->isA (), "RangeParameter");
	EXPECT_TRUE (sameBits (std::log (10.) / std::log (40.), p->toNormalized (1000)));

	// No zero band and no clamping in the text.
	p->setPrecision (0);
	String128 text;
	p->toString (1.5, text);
	EXPECT_EQ (str (text), "25298");

	// min and max are read on every call.
	p->setMin (10);
	EXPECT_TRUE (sameBits (10., p->toPlain (0)));
	EXPECT_TRUE (sameBits (std::log (700. / 10.) / std::log (4000. / 10.), p->toNormalized (700)));
}

TEST (RangeParameterTest, LongTitleIsCutAt127Units)
{
	const std::u16string utf16 = vst3host::utf8ToUtf16 (std::string (200, 'T'));
	auto p = owned (new ZelkRangeParameter (reinterpret_cast<const TChar*> (utf16.c_str ()), 0,
	                                        reinterpret_cast<const TChar*> (utf16.c_str ()), 0, 1, 0, 1));
	EXPECT_EQ (str (p->getInfo ().title), std::string (127, 'T'));
	EXPECT_EQ (str (p->getInfo ().units), std::string (127, 'T'));
}

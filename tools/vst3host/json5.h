// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// A small JSON5 reader, enough to read a module info file back the way a host
// would: objects (members kept in file order), arrays, strings, numbers,
// booleans and null, with comments, trailing commas and unquoted keys.
//------------------------------------------------------------------------
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vst3host {

struct Json5Value
{
	enum class Type { Null, Boolean, Number, String, Array, Object };

	Type type = Type::Null;
	bool boolean = false;
	double number = 0.0;
	std::string text;
	std::vector<Json5Value> items;                          // Array
	std::vector<std::pair<std::string, Json5Value>> members; // Object, in file order

	/** The member named key of an object, or null. */
	const Json5Value* find (const std::string& key) const;
};

/** Parses a whole JSON5 text. False, with error naming the line, when it is not valid. */
bool parseJson5 (const std::string& text, Json5Value& value, std::string& error);

} // namespace vst3host

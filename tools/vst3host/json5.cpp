// SPDX-License-Identifier: GPL-3.0-or-later
//------------------------------------------------------------------------
// A small JSON5 reader.
//------------------------------------------------------------------------
#include "vst3host/json5.h"

#include "public.sdk/source/vst/utility/stringconvert.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace vst3host {

namespace {

// Recursive descent over one string. pos only moves forward, and each parse function starts on the
// first character of its construct and leaves pos just past it. The first failure sets error, and
// every caller then returns false.
class Parser
{
public:
	explicit Parser (const std::string& text) : text (text) {}

	// The whole text must be one value, and only whitespace and comments may follow it, so "1 2"
	// fails.
	bool parseDocument (Json5Value& value)
	{
		if (!parseValue (value, 0))
			return false;
		skipSpace ();
		if (pos != text.size ())
			return fail ("text after the value");
		return true;
	}

	std::string error;

private:
	static constexpr int kMaxDepth = 64;

	bool fail (const std::string& what)
	{
		if (error.empty ())
		{
			int line = 1;
			for (size_t i = 0; i < pos && i < text.size (); ++i)
				line += text[i] == '\n';
			error = "line " + std::to_string (line) + ": " + what;
		}
		return false;
	}

	void skipSpace ()
	{
		while (pos < text.size ())
		{
			const char c = text[pos];
			if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v')
				++pos;
			else if (text.compare (pos, 2, "//") == 0)
			{
				while (pos < text.size () && text[pos] != '\n')
					++pos;
			}
			else if (text.compare (pos, 2, "/*") == 0)
			{
				const auto end = text.find ("*/", pos + 2);
				pos = end == std::string::npos ? text.size () : end + 2;
			}
			else
				break;
		}
	}

	// depth counts the containers above this value, and the check refuses deeper nesting instead
	// of letting the recursion grow. Anything that starts with none of the recognised characters
	// or words is tried as a number, so a bare word ends in a number error.
	bool parseValue (Json5Value& value, int depth)
	{
		if (depth > kMaxDepth)
			return fail ("nested too deeply");
		skipSpace ();
		if (pos >= text.size ())
			return fail ("a value is missing");
		const char c = text[pos];
		if (c == '{')
			return parseObject (value, depth);
		if (c == '[')
			return parseArray (value, depth);
		if (c == '"' || c == '\'')
		{
			value.type = Json5Value::Type::String;
			return parseString (value.text);
		}
		if (matchWord ("true"))
		{
			value.type = Json5Value::Type::Boolean;
			value.boolean = true;
			return true;
		}
		if (matchWord ("false"))
		{
			value.type = Json5Value::Type::Boolean;
			value.boolean = false;
			return true;
		}
		if (matchWord ("null"))
		{
			value.type = Json5Value::Type::Null;
			return true;
		}
		return parseNumber (value);
	}

	// Matches only a whole word: "true" is taken in "true," but not in "trueish". There the
	// following identifier character makes it fail and leaves pos unchanged.
	bool matchWord (const char* word)
	{
		const size_t n = std::strlen (word);
		if (text.compare (pos, n, word) != 0)
			return false;
		if (pos + n < text.size () && isIdentifierChar (text[pos + n]))
			return false;
		pos += n;
		return true;
	}

	static bool isIdentifierChar (char c)
	{
		return std::isalnum (static_cast<unsigned char> (c)) || c == '_' || c == '$';
	}

	bool parseNumber (Json5Value& value)
	{
		const size_t start = pos;
		if (pos < text.size () && (text[pos] == '+' || text[pos] == '-'))
			++pos;
		// This comes after an optional sign. The last three characters read tell which word
		// matched. The sign picks between +∞ and -∞ and is ignored for NaN.
		if (matchWord ("Infinity") || matchWord ("NaN"))
		{
			const bool negative = text[start] == '-';
			value.type = Json5Value::Type::Number;
			value.number = text.compare (pos - 3, 3, "NaN") == 0 ? std::nan ("")
			                                                      : (negative ? -HUGE_VAL : HUGE_VAL);
			return true;
		}
		// Collects candidate characters: hex digits (e among them), '.', x, and a sign right after
		// an exponent mark. The text is then checked as a whole.
		while (pos < text.size () &&
		       (std::isxdigit (static_cast<unsigned char> (text[pos])) || text[pos] == '.' ||
		        text[pos] == 'x' || text[pos] == 'X' || text[pos] == '+' || text[pos] == '-'))
		{
			// A sign only follows an exponent mark.
			if ((text[pos] == '+' || text[pos] == '-') && !(text[pos - 1] == 'e' || text[pos - 1] == 'E'))
				break;
			++pos;
		}
		std::string digits = text.substr (start, pos - start);
		if (digits.empty () || digits == "+" || digits == "-")
			return fail ("a value is expected");
		double result = 0.0;
		const std::string body = digits[0] == '+' || digits[0] == '-' ? digits.substr (1) : digits;
		// "0x1F" gives 31, and the whole rest must be hex digits. Decimal text goes through a
		// stream with the classic locale, so '.' is the decimal point whatever the process locale
		// is, and a leftover character, as in "1.2.3", fails.
		if (body.size () > 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X'))
		{
			char* end = nullptr;
			result = static_cast<double> (std::strtoull (body.c_str () + 2, &end, 16));
			if (*end != 0)
				return fail ("bad number \"" + digits + "\"");
		}
		else
		{
			std::istringstream stream (body);
			stream.imbue (std::locale::classic ());
			if (!(stream >> result) || stream.peek () != std::char_traits<char>::eof ())
				return fail ("bad number \"" + digits + "\"");
		}
		value.type = Json5Value::Type::Number;
		// The sign was stripped from body, so it is applied here: "-0x10" gives -16.
		value.number = digits[0] == '-' ? -result : result;
		return true;
	}

	bool parseHex4 (unsigned long& code)
	{
		if (pos + 4 > text.size ())
			return fail ("short \\u escape");
		const std::string hex = text.substr (pos, 4);
		for (char h : hex)
			if (!std::isxdigit (static_cast<unsigned char> (h)))
				return fail ("bad \\u escape");
		code = std::strtoul (hex.c_str (), nullptr, 16);
		pos += 4;
		return true;
	}

	bool parseString (std::string& out)
	{
		// Either quote may open a string, and only the same one closes it, so '"' inside single
		// quotes needs no escape.
		const char quote = text[pos++];
		out.clear ();
		while (pos < text.size ())
		{
			const char c = text[pos++];
			if (c == quote)
				return true;
			if (c == '\n')
			{
				// Steps back onto the newline so the error names the line the string broke on.
				--pos;
				return fail ("line break inside a string");
			}
			if (c != '\\')
			{
				out += c;
				continue;
			}
			if (pos >= text.size ())
				break;
			const char e = text[pos++];
			switch (e)
			{
				case 'b': out += '\b'; break;
				case 'f': out += '\f'; break;
				case 'n': out += '\n'; break;
				case 'r': out += '\r'; break;
				case 't': out += '\t'; break;
				case 'v': out += '\v'; break;
				case '0': out += '\0'; break;
				case '\n': break; // line continuation
				case 'u':
				{
					unsigned long code = 0;
					if (!parseHex4 (code))
						return false;
					if (code >= 0xD800 && code < 0xDC00 && text.compare (pos, 2, "\\u") == 0)
					{
						pos += 2;
						unsigned long low = 0;
						if (!parseHex4 (low))
							return false;
						if (low >= 0xDC00 && low < 0xE000)
							code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
					}
					out += VST3::StringConvert::toUtf8 (static_cast<char32_t> (code));
					break;
				}
				// Any other escaped character stands for itself, as in \" or \\.
				default: out += e; break;
			}
		}
		return fail ("unterminated string");
	}

	// Unquoted keys are runs of letters, digits, '_' and '$'. Quoted keys follow the string rules.
	bool parseKey (std::string& key)
	{
		skipSpace ();
		if (pos < text.size () && (text[pos] == '"' || text[pos] == '\''))
			return parseString (key);
		const size_t start = pos;
		while (pos < text.size () && isIdentifierChar (text[pos]))
			++pos;
		if (pos == start)
			return fail ("a member name is expected");
		key = text.substr (start, pos - start);
		return true;
	}

	// A comma may follow the last member, because after ',' the loop accepts '}' as well as
	// another key. Duplicate keys are all kept, in file order.
	bool parseObject (Json5Value& value, int depth)
	{
		++pos; // '{'
		value.type = Json5Value::Type::Object;
		while (true)
		{
			skipSpace ();
			if (pos < text.size () && text[pos] == '}')
			{
				++pos;
				return true;
			}
			std::string key;
			if (!parseKey (key))
				return false;
			skipSpace ();
			if (pos >= text.size () || text[pos] != ':')
				return fail ("':' expected after \"" + key + "\"");
			++pos;
			Json5Value member;
			if (!parseValue (member, depth + 1))
				return false;
			value.members.emplace_back (key, std::move (member));
			skipSpace ();
			if (pos < text.size () && text[pos] == ',')
				++pos;
			else if (pos < text.size () && text[pos] == '}')
				continue;
			else
				return fail ("',' or '}' expected");
		}
	}

	bool parseArray (Json5Value& value, int depth)
	{
		++pos; // '['
		value.type = Json5Value::Type::Array;
		while (true)
		{
			skipSpace ();
			if (pos < text.size () && text[pos] == ']')
			{
				++pos;
				return true;
			}
			Json5Value item;
			if (!parseValue (item, depth + 1))
				return false;
			value.items.push_back (std::move (item));
			skipSpace ();
			if (pos < text.size () && text[pos] == ',')
				++pos;
			else if (pos < text.size () && text[pos] == ']')
				continue;
			else
				return fail ("',' or ']' expected");
		}
	}

	// A reference: the string given to the constructor must outlive the parser.
	const std::string& text;
	size_t pos = 0;
};

} // namespace

//------------------------------------------------------------------------
const Json5Value* Json5Value::find (const std::string& key) const
{
	// Linear scan in file order, so with a duplicate key the first member wins.
	for (const auto& member : members)
		if (member.first == key)
			return &member.second;
	return nullptr;
}

//------------------------------------------------------------------------
bool parseJson5 (const std::string& text, Json5Value& value, std::string& error)
{
	// Parses into a local value, so value is left untouched when the text is invalid.
	Parser parser (text);
	Json5Value result;
	if (!parser.parseDocument (result))
	{
		error = parser.error;
		return false;
	}
	value = std::move (result);
	return true;
}

} // namespace vst3host

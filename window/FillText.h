#pragma once
// The window's texts with figures in them: each "%s" of a pattern replaced
// by the next value, in order (a value may itself hold a '%').

#include <initializer_list>
#include <string>
#include <string_view>

std::string FillText(std::string_view pattern, std::initializer_list<std::string> values);

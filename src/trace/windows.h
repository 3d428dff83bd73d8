#pragma once

// What roots-trace's Windows files share: UTF-8, in which every text of
// the program is kept, to and from the UTF-16 of the system's calls.

#include <string>
#include <string_view>

std::wstring wide(std::string_view utf8);
std::string utf8_of(std::wstring_view w);

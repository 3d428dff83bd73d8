#pragma once

// The files roots-trace writes (its pictures): each complete or absent.
// The bytes go to a temporary name in the file's own folder, which is then
// renamed to the name asked for; the names are UTF-8 (on Windows opened
// through the wide-character calls).

#include <string>
#include <string_view>

// Writes bytes to the file name; "" when done, else the words for why
// not: "не удалось открыть ...: " or "не удалось записать ...: " and the
// system's own message in the user's language, in UTF-8.
std::string write_file(const std::string& name, std::string_view bytes);

#pragma once

// Writes generated text into a document between two marker lines, leaving
// the rest of it as it is. A document without the markers is left alone.

#include <fstream>
#include <sstream>
#include <string>

inline void replace_between(const std::string& path, const std::string& from, const std::string& to,
                            const std::string& text)
{
    std::ifstream in(path);
    if (!in)
        return;
    std::stringstream all;
    all << in.rdbuf();
    std::string s = all.str();
    std::size_t a = s.find(from);
    std::size_t b = s.find(to, a);
    if (a == std::string::npos || b == std::string::npos)
        return;
    s.replace(a + from.size(), b - a - from.size(), "\n" + text);
    std::ofstream(path) << s;
}

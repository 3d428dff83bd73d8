#include "trace/text.h"

const char* plain_for(char32_t c)
{
    switch (c) {
    case U'«':
    case U'»':
        return "\"";
    case U'—':
    case U'–':
    case U'−':
        return "-";
    case U'≤':
        return "<=";
    case U'≈':
        return "~";
    case U'√':
        return "sqrt";
    case U'…':
        return "...";
    case U'\u00a0':
        return " ";
    default:
        return nullptr;
    }
}

#include "trace/charset.h"

// The results are string literals: they last for the whole run and are not to be freed.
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
    case U'≥':
        return ">=";
    case U'≈':
        return "~";
    case U'√':
        return "sqrt";
    case U'…':
        return "...";
    // the subscripts and superscripts of the tables' heads and notes
    case U'ₖ':
        return "k";
    case U'₋':
    case U'⁻':
        return "-";
    case U'₀':
        return "0";
    case U'₁':
    case U'¹':
        return "1";
    case U'₊':
        return "+";
    case U'ε':
        return "epsil";
    case U'₂':
        return "2";
    case U'₅':
        return "5";
    case U'ⁿ':
        return "^n";
    case U'²':
        return "^2";
    case U'ᴺ':
        return "^N";
    case U'⌈':
        // The two brackets work as a pair: ⌈x⌉ becomes ceil(x).
        return "ceil(";
    case U'⌉':
        return ")";
    case U'φ':
        return "phi";
    case U'′':
        return "'";
    case U'″':
        return "''";
    case U'→':
        return "->";
    case U'ᵏ':
        return "^k";
    case U'·':
        return "*";
    default:
        return nullptr;
    }
}

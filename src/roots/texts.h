#pragma once

#include "console/cp1251.h"

// The labels of the result line.
inline constexpr auto arg_label = cp1251(u8"\nАргумент функции = ");
inline constexpr auto func_label = cp1251(u8"\tФункция = ");
inline constexpr auto n_label = cp1251(u8"\tN = ");

// After the result line, when the accuracy could not be reached.
inline constexpr auto limit_note = cp1251(u8"Погрешность недостижима в одинарной точности");

#pragma once

#include "console/cp1251.h"

// The dialogue's texts, in the order the user meets them.
inline constexpr auto title = cp1251(u8"Программа нахождения корней нелинейных уравнений");
inline constexpr auto item1 = cp1251(u8"1. Метод дихотомии");
inline constexpr auto item2 = cp1251(u8"2. Метод простых итераций");
inline constexpr auto item3 = cp1251(u8"3. Метод Ньютона");
inline constexpr auto item4 = cp1251(u8"4. Выход");
inline constexpr auto ask_choice = cp1251(u8"Введите номер метода: ");
inline constexpr auto farewell = cp1251(u8"Программа завершена");
inline constexpr auto ask_lim1 = cp1251(u8"Введите интервал [0, 1]\na = ");
inline constexpr auto ask_lim2 = cp1251(u8"b = ");
inline constexpr auto bad_interval = cp1251(u8"\nОшибка в указании интервала!!\a");
inline constexpr auto ask_epsil = cp1251(u8"\nВведите погрешность вычислений\nepsil = ");

// What is typed is not a number: the question is asked again.
inline constexpr auto not_number = cp1251(u8"Ошибка: введите число!\a");

#pragma once

// What the user sees, in UTF-8, piece by piece, for building whole
// transcripts of a session.

#include <string>

inline const std::string menu_items =
    "Программа нахождения корней нелинейных уравнений\n\n\n"
    "1. Метод дихотомии\n"
    "2. Метод простых итераций\n"
    "3. Метод Ньютона\n"
    "4. Выход\n\n";
inline const std::string ask_choice = "Введите номер метода: ";
// the menu with its question answered
inline const std::string menu = menu_items + ask_choice + "\n\n";
inline const std::string ask_lim1 = "Введите интервал [0, 1]\na = ";
inline const std::string ask_lim2 = "b = ";
inline const std::string ask_interval = ask_lim1 + ask_lim2;
inline const std::string bad_interval = "\nОшибка в указании интервала!!\a\n\n\n";
inline const std::string ask_epsil = "\nВведите погрешность вычислений\nepsil = ";
inline const std::string pause_line = "Нажмите любую клавишу для продолжения...\n";
inline const std::string goodbye = "Программа завершена\n\n\n";
inline const std::string farewell = goodbye + pause_line;
inline const std::string not_number = "Ошибка: введите число!\a\n";
inline const std::string limit_note = "Погрешность недостижима в одинарной точности\n\n";

inline std::string result(const std::string& x, const std::string& fx, int n)
{
    return "\nАргумент функции = " + x + "\tФункция = " + fx + "\tN = " + std::to_string(n) + "\n\n\n";
}

// One whole cycle that solves and pauses.
inline std::string solved(const std::string& x, const std::string& fx, int n)
{
    return menu + ask_interval + ask_epsil + result(x, fx, n) + pause_line;
}

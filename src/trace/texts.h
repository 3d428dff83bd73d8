#pragma once

// roots-trace's own texts, in UTF-8 (text.h converts them as they go out).

#include "roots/passes.h"

#include <string_view>

// Each method by its Russian names: as typed on the command line, in a
// table's column, in the picture's legend, and at the head of its table.
struct russian_name {
    method m;
    std::string_view word;
    std::string_view shown;
    std::string_view title;
    std::string_view heading;
};

inline constexpr russian_name russian[] = {
    {method::dichotomy, "дихотомия", "дихотомия", "метод половинного деления", "Метод половинного деления"},
    {method::iteration, "итерации", "простые итерации", "метод простых итераций", "Метод простых итераций"},
    {method::newton, "ньютон", "Ньютон", "метод Ньютона", "Метод Ньютона"},
};

constexpr const russian_name& russian_of(method m)
{
    return russian[static_cast<int>(m)];
}

static_assert(russian_of(method::dichotomy).m == method::dichotomy
              && russian_of(method::iteration).m == method::iteration && russian_of(method::newton).m == method::newton);

inline constexpr std::string_view help_text = R"(Использование:
  roots-trace [--csv] [--svg=ФАЙЛ] МЕТОД A B EPSIL
  roots-trace --compare [--csv] [--svg=ФАЙЛ] A B EPSIL
  roots-trace --help | --version

Находит корень уравнения e^x - e^(-x) - 2 = 0 на отрезке [A, B] с
заданной точностью EPSIL теми же методами, что и roots, в одинарной
точности, и показывает каждую итерацию: её номер k, для метода
половинного деления концы отрезка a, b и x, середину прежнего отрезка
(она стала одним из концов нового), для других методов приближение x,
значение f(x) и величину d, которую условие остановки сравнивает с EPSIL.
Затем выводятся строка результата в том виде, в каком её выводит roots,
и причина остановки.

МЕТОД: 1, dichotomy или дихотомия — метод половинного деления;
       2, iteration или итерации — метод простых итераций;
       3, newton или ньютон — метод Ньютона.
Числа можно писать с точкой или с запятой: 0.01, 0,01, 1e-2. Отрезок
принимается, если 0 ≤ A < 1 и 0 < B ≤ 1 (A может быть больше B).

Параметры:
  -c, --compare    три метода на одних и тех же данных: x, f(x), N,
                   причина остановки, погрешность |x - x*|, где
                   x* = ln(1 + √2), и, для сравнения, x и N того же
                   метода в double
      --csv        те же таблицы в формате CSV (UTF-8, десятичная точка)
      --svg=ФАЙЛ   записать в ФАЙЛ график погрешности по итерациям (SVG)
  -h, --help       показать эту справку и выйти
  -V, --version    показать версию и выйти

Примеры:
  roots-trace 1 0 1 0.01
        каждая итерация метода половинного деления на [0, 1]
  roots-trace ньютон 0 1 0
        метод Ньютона при EPSIL = 0: цикл из двух значений
  roots-trace --compare 0 1 1e-8
        три метода в float и в double
  roots-trace --csv 2 0 1 1e-6 > iterations.csv
        метод простых итераций по шагам — для электронной таблицы
  roots-trace --compare --svg=convergence.svg 0 1 1e-7
        таблица трёх методов и их график

Коды завершения: 0 — успешное завершение; 1 — недопустимый отрезок,
аргумент не является числом или вывод не удалось записать; 2 — неверный
параметр, неизвестный метод, недостающий или лишний аргумент.
)";

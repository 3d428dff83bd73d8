/*
 * Holds the program's wording as compile-time string views over literals, so they stay valid for
 * the whole run and cost nothing to pass around. Some texts are finished sentences, some are
 * fragments to be joined with values, and others carry slots in braces that filled replaces at run
 * time. Table columns are grouped as triples, one spelling for each kind of output. A slot's name
 * is tied to its filled call by spelling alone: the compiler checks nothing, and a slot with no
 * matching value is printed with its braces. Rename both sides together.
 */
#pragma once

// roots-trace's own texts, in UTF-8 (print.h converts them as they go out):
// every Russian word the program says is here.

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

// How a run ended, in a table's column, in the order of roots::stop. A
// dichotomy whose computed end signs agree has a word of its own, whatever
// its loop's stop.
inline constexpr std::string_view stop_words[] = {"выполнено", "повтор", "цикл", "предел"};
// The interval check lets this happen: A = 0, B = 0.5 is accepted, yet f(0) = −2 and f(0.5) ≈
// −0.958 are both negative, because the root lies near 0.881.
inline constexpr std::string_view no_sign_change = "нет смены знака";

// The columns, each as a text table, a CSV header and LaTeX name it.
struct column_name {
    // The entries below are initialised by position, so swapping two spellings still compiles and
    // only shows up in the output. The members are views: give them literals, not temporary
    // strings, which would be gone before the table is written.
    std::string_view text, csv, tex;
};

namespace heads {
inline constexpr column_name k{"k", "k", "$k$"};
inline constexpr column_name a{"a", "a", "$a$"};
inline constexpr column_name b{"b", "b", "$b$"};
inline constexpr column_name x{"x", "x", "$x$"};
inline constexpr column_name fx{"f(x)", "f(x)", "$f(x)$"};
// The same letter stands for two quantities: in dichotomy the length of the interval, in the other
// two methods |xₖ − xₖ₋₁|, the last step. Both are what the stopping rule compares with epsil.
inline constexpr column_name d{"d", "d", "$d$"};
// The text form uses Unicode subscripts, the CSV form spells the index in ASCII, and the LaTeX
// form carries its own dollar signs, so code that writes a LaTeX head must not add math mode
// again.
inline constexpr column_name e{"eₖ", "e_k", "$e_k$"};
inline constexpr column_name ratio{"eₖ/eₖ₋₁", "e_k/e_(k-1)", "$e_k/e_{k-1}$"};
inline constexpr column_name ratio2{"eₖ/eₖ₋₁²", "e_k/e_(k-1)^2", "$e_k/e_{k-1}^2$"};
// Needs the errors of the passes before and after its own, so neither the starting row nor the
// last one can have a value.
inline constexpr column_name order{"pₖ", "p_k", "$p_k$"};
inline constexpr column_name halved{"dₖ/dₖ₋₁", "d_k/d_(k-1)", "$d_k/d_{k-1}$"};
inline constexpr column_name within{"eₖ/dₖ", "e_k/d_k", "$e_k/d_k$"};
inline constexpr column_name how{"остановка", "остановка", "остановка"};
inline constexpr column_name bound{"граница", "граница", "граница"};
inline constexpr column_name guess{"оценка", "оценка", "оценка"};
inline constexpr column_name name{"метод", "метод", "метод"};
inline constexpr column_name n{"N", "N", "$N$"};
inline constexpr column_name error{"погрешность", "погрешность", "$|x - x^*|$"};
inline constexpr column_name x_double{"x в двойной точности", "x_double", "$x$ в двойной точности"};
inline constexpr column_name n_double{"N в двойной точности", "N_double", "$N$ в двойной точности"};
// The doubled backslash is C++ escaping: LaTeX receives one. In the raw string of help_text a
// backslash is written once.
inline constexpr column_name epsil{"epsil", "epsil", "$\\varepsilon$"};
// For dichotomy with |b − a| = 1 and epsil = 0.01 the count is ⌈log₂ 100⌉ = 7: after 6 halvings
// the length is 1/64 ≈ 0.0156, still too long, and after 7 it is 1/128 ≈ 0.0078.
inline constexpr column_name n_priori{"N априори", "N_априори", "$N$ априори"};
} // namespace heads

// What a table's head says of its input.
inline std::string interval_text(const std::string& a, const std::string& b)
{
    // The ends arrive already written as text and keep their order, so a reversed interval reads
    // [1; 0]. The semicolon keeps them apart even when the numbers have decimal commas, as in
    // [0,1; 0,5].
    return "[" + a + "; " + b + "]";
}
// This and the next fragments are joined to values directly, so their leading and trailing spaces
// and commas are part of the wording; trimming one runs words together.
inline constexpr std::string_view on_interval = " на отрезке ";
inline constexpr std::string_view epsil_is = ", epsil = ";
inline constexpr std::string_view x0_is = ", x₀ = ";
inline constexpr std::string_view three_methods = "Три метода на отрезке ";
inline constexpr std::string_view accuracies_on = "Результаты при разных epsil на отрезке ";
// The closed form solves e^x − e^(−x) = 2: with e^x = 1 + √2, e^(−x) is √2 − 1 and the difference
// is exactly 2. The value to append is about 0.881374.
inline constexpr std::string_view root_is = "x* = ln(1 + √2) = ";

// The pictures' subtitles.
inline constexpr std::string_view three_methods_titled = "три метода";
inline constexpr std::string_view picture_interval = ", отрезок ";

// What a picture says under its title when its run did not simply meet ε
// inside the interval, as its table says it; in the picture of three
// methods each line begins with the method's name.
inline constexpr std::string_view picture_rootless = "нет смены знака: найденное значение — не корень";
inline constexpr std::string_view picture_unmet = "остановка: {how}, условие d ≤ ε не выполнено";
// {ab} stands for a whole interval with its brackets, the form interval_text gives, so the text
// adds none of its own.
inline constexpr std::string_view picture_outside = "x = {x} вне отрезка {ab}";
inline constexpr std::string_view picture_root = "корень x* = ln(1 + √2)";
inline constexpr std::string_view picture_zoom = "область вставки";

// The stop lines under a one-method table.
inline constexpr std::string_view stop_met = "Остановка: на итерации {n} выполнено условие d ≤ epsil (d = {d}).";
// Finishes the stop lines that end without a full stop: midpoint, repeated, cycle and cap.
// stop_met and stop_rootless are complete sentences and would read wrongly with it.
inline constexpr std::string_view unmet = "; условие d ≤ epsil не выполнено.";
// Once a and b are neighbouring single-precision numbers nothing lies between them, so the
// midpoint rounds to one of the ends and further passes would change nothing.
inline constexpr std::string_view stop_midpoint = "Остановка: новая середина совпала с концом отрезка, и отрезок больше не сужается";
inline constexpr std::string_view stop_repeated = "Остановка: новое приближение совпало с предыдущим";
// With two alternating values the step stays |a − b| on each pass, so an epsil below that can't be
// met however long the loop runs; the help shows Newton with EPSIL = 0 as such a case.
inline constexpr std::string_view stop_cycle = "Остановка: приближения зациклились — чередуются значения {a} и {b}";
inline constexpr std::string_view stop_cap = "Остановка: достигнут предел в {n} итераций";
inline constexpr std::string_view stop_rootless
    = "Остановка: нет смены знака, найденное значение — не корень.";
inline constexpr std::string_view bound_line = "Гарантированная граница погрешности: |x − x*| ≤ {v}.";
// Kept apart from bound_line by its ≈ in place of ≤: this value may be smaller than the real
// error, so the two lines are not interchangeable.
inline constexpr std::string_view guess_line = "Оценка погрешности (не гарантия): |x − x*| ≈ {v}.";

// What the columns of --errors mean, under the table of each method.
inline constexpr std::string_view halved_line
    = "dₖ/dₖ₋₁ = 1/2: каждая итерация делит отрезок пополам (d₀ = |b − a|), так что dₖ = |b − a|/2ᵏ.";
// On [0; 1] the midpoints are short binary fractions and halving stays exact until they outgrow
// the 24 bits of a single-precision number; with ends such as 0.1 rounding can show earlier.
inline constexpr std::string_view halved_rounded
    = "В одинарной точности середина отрезка и его длина d округляются, и там, где dₖ/dₖ₋₁ в таблице не равно 1/2,"
      " отрезок поделён не ровно пополам: равенство dₖ = |b − a|/2ᵏ верно в точной арифметике.";
// On [0; 1] the first midpoint 0.5 becomes the new a, leaving [0.5; 1]: the error is about 0.381,
// d is 0.5, and the ratio is about 0.76.
inline constexpr std::string_view within_line
    = "eₖ/dₖ ≤ 1, пока корень лежит на отрезке [aₖ; bₖ]; xₖ — один из концов этого отрезка, поэтому его погрешность"
      " не больше длины отрезка dₖ.";
// The figures fit φ(x) = ln(2 + e^(−x)), the equation solved for e^x. Then |φ′(x)| = 1/(2e^x + 1),
// and e^x = 1 + √2 at the root gives 1/(3 + 2√2) = 3 − 2√2.
inline constexpr std::string_view ratio_line
    = "eₖ/eₖ₋₁ → |φ′(x*)| = 1/(2(1 + √2) + 1) = 3 − 2√2 ≈ 0.171573: сходимость линейная, pₖ → 1 (в точной арифметике; на последних итерациях отношения и pₖ отходят от пределов из-за округления в одинарной точности).";
// For f(x) = e^x − e^(−x) − 2, f″ at the root is e^x − e^(−x) = 2 and f′ is e^x + e^(−x) = 2√2,
// which gives the constant. A change of equation would invalidate this line and ratio_line.
inline constexpr std::string_view ratio2_line
    = "eₖ/eₖ₋₁² → |f″(x*)/(2f′(x*))| = 2/(2·2√2) = 1/(2√2) ≈ 0.353553: сходимость квадратичная, pₖ → 2 (в точной арифметике; на последних итерациях отношения и pₖ отходят от пределов из-за округления в одинарной точности).";
// Errors of 1e-1, 1e-2 and 1e-4 give ln(1e-2)/ln(1e-1) = 2, quadratic convergence; 1e-1, 1e-2 and
// 1e-3 give 1.
inline constexpr std::string_view order_line
    = "pₖ = ln(eₖ₊₁/eₖ)/ln(eₖ/eₖ₋₁) — оценка порядка сходимости по трём погрешностям eₖ₋₁, eₖ и eₖ₊₁.";

// The warning for a dichotomy whose computed end signs agree.
inline constexpr std::string_view one_sign_line
    = "Вычисленные значения f на обоих концах отрезка одного знака: f(a) = {a}, f(b) = {b}.";
inline constexpr std::string_view one_sign_why
    = "Условие f(a)·f(b) < 0 не выполнено: метод половинного деления неприменим (середины сходятся к концу b).";

// A result outside the interval, under a table: of its one method, of a
// method of --compare, of a method at an accuracy of --table (method_at).
inline constexpr std::string_view outside_line = "Найденное значение x = {x} лежит вне отрезка {ab}.";
inline constexpr std::string_view outside_of = "{m}: найденное значение x = {x} лежит вне отрезка {ab}.";
// Meant for the {at} slot of outside_at and departed_line. Fill {m} and {e} first: filled does not
// look inside a value it has inserted, so slots left in it would be printed as they are.
inline constexpr std::string_view method_at = "{m} при epsil = {e}";
inline constexpr std::string_view outside_at = "{at}: найденное значение x = {x} лежит вне отрезка {ab}.";

// The a-priori counts of the table over accuracies (a guaranteed number of
// passes: «N априори», «априорное число итераций»), and the estimates of
// the error beside them («оценка»): what each says in exact arithmetic.
inline constexpr std::string_view priori_dichotomy
    = "Априорное число итераций N (столбец «N априори») для метода половинного деления: ⌈log₂(|b − a|/epsil)⌉,"
      " а если |b − a| ≤ epsil, то 0, — наименьшее N ≥ 0, при котором длина отрезка d = |b − a|/2ᴺ не больше epsil;"
      " в точной арифметике проверка d ≤ epsil останавливает метод ровно на итерации N (при N = 0 — на первой: одну"
      " итерацию метод делает всегда), и погрешность тогда не больше d, если f принимает на концах отрезка значения"
      " разных знаков.";
// With L·d₁ = 0.1 and epsil = 0.001, ⌈log₅ 100⌉ + 2 = 5: d₂ ≤ 0.1, then 0.02, 0.004 and 0.0008 at
// pass 5. The floor of 2 matters when L·d₁ is far below epsil and the logarithm turns negative.
inline constexpr std::string_view priori_iteration
    = "Априорное число итераций N для метода простых итераций: 1, если d₁ ≤ epsil, иначе ⌈log₅(L·d₁/epsil)⌉ + 2,"
      " но не меньше 2, где d₁ = |x₁ − x₀| и L = max |φ′(x)| на отрезке между x₀ и x₁. Здесь d₂ ≤ L·d₁, а так как"
      " все приближения, начиная с x₁, больше ln 2, где |φ′(x)| ≤ q = 1/5, каждое следующее d не больше q·d"
      " предыдущей итерации: в точной арифметике проверка d ≤ epsil выполнится не позже итерации N. Для метода"
      " Ньютона априорное число итераций не приводится.";
// With q = 1/5 the factor q/(1 − q) is 1/4, hence d/4. For N = 5 and L·d₁ = 0.1 the a-priori bound
// is 0.0016/0.8 · 0.1 = 0.0002, the same as a quarter of d₅ ≤ 0.0008.
inline constexpr std::string_view priori_estimates
    = "Оценки погрешности метода простых итераций при остановке на итерации N ≥ 2: априорная"
      " |x − x*| ≤ qᴺ⁻¹/(1 − q)·|x₂ − x₁| ≤ qᴺ⁻¹/(1 − q)·L·d₁ (классическая оценка qⁿ/(1 − q)·|x₁ − x₀|, в которой"
      " за начальное приближение взято x₁) и апостериорная |x − x*| ≤ q/(1 − q)·d = d/4; столбец «граница» —"
      " апостериорная оценка с поправкой на округление в одинарной точности.";

// A row whose N single precision took away from its a-priori count: the
// mark after N, and the line under the table that says why.
inline constexpr std::string_view departed_mark = "*";
// {why} takes one of the clauses below, which therefore start in lower case and have no full stop.
// The leading asterisk must stay equal to departed_mark, or the note no longer points to its rows.
inline constexpr std::string_view departed_line = "* {at}: вместо априорного N = {p} получено N = {n} — {why}.";
inline constexpr std::string_view priori_early_midpoint
    = "середины в одинарной точности округляются, и длина отрезка d стала не больше epsil раньше, чем в точной"
      " арифметике";
inline constexpr std::string_view priori_late_midpoint
    = "середины в одинарной точности округляются, и длина отрезка d оставалась больше epsil дольше, чем в точной"
      " арифметике";
// Simple iteration has no "early" clause, since its a-priori count is an upper limit: stopping
// sooner agrees with exact arithmetic, and only a later stop needs explaining.
inline constexpr std::string_view priori_late_step
    = "величина d = |xₖ − xₖ₋₁| вычисляется по приближениям, округлённым до одинарной точности, и оставалась больше"
      " epsil дольше, чем в точной арифметике";
// Has a slot of its own, so {how} must be filled before this clause is put into departed_line.
inline constexpr std::string_view priori_unmet = "условие d ≤ epsil в одинарной точности не выполнено (остановка «{how}»)";

// Puts each value in place of its {name} in a text.
inline std::string filled(std::string_view text, std::initializer_list<std::pair<std::string_view, std::string>> values)
{
    // Builds the result in one pass from left to right, trying the values in list order at each
    // position. Inserted values are not scanned again, so a file name that contains {why} comes
    // out unchanged. A slot may occur several times in a text, and values without a slot are
    // ignored.
    std::string s;
    for (std::size_t at = 0; at < text.size();) {
        bool put = false;
        for (const auto& [name, value] : values) {
            // compare cuts the length at the end of the text, so a slot name longer than what
            // remains simply fails to match. The names and braces are ASCII, which can't match in
            // the middle of a multi-byte UTF-8 character.
            if (text.compare(at, name.size() + 2, std::string("{").append(name).append("}")) == 0) {
                s.append(value);
                at += name.size() + 2;
                put = true;
                break;
            }
        }
        // No slot starts here, so one byte is copied. Cyrillic letters pass through a byte at a
        // time and come out whole, and an unmatched opening brace is kept.
        if (!put)
            s.push_back(text[at++]);
    }
    return s;
}

// Usage errors (status 2) and numbers that cannot be taken (status 1).
inline constexpr std::string_view more_help = "\nПодробнее: roots-trace --help\n";
inline constexpr std::string_view unknown_option = "неизвестный параметр «{o}»";
inline constexpr std::string_view takes_no_value = "параметр {o} не принимает значения";
inline constexpr std::string_view needs_file = "параметру {o} нужно имя файла";
// {list}: the formats' names, the last after last_of_list
inline constexpr std::string_view needs_format = "параметру --format нужен формат: {list}";
inline constexpr std::string_view unknown_format = "неизвестный формат «{f}»: нужен {list}";
inline constexpr std::string_view last_of_list = " или ";
inline constexpr std::string_view not_together = "параметры {a} и {b} вместе не применяются";
inline constexpr std::string_view given_twice = "параметр {o} указан дважды: «{a}» и «{b}»";
// Both names are shown because they may be spelled differently and still lead to one file:
// same_file compares the identity of existing files, not their spelling.
inline constexpr std::string_view one_file_twice = "параметры {a} и {b} указывают на один и тот же файл: «{f}» и «{g}»";
inline constexpr std::string_view one_method_only = "параметр {o} — только для одного метода";
inline constexpr std::string_view too_few = "не хватает аргументов: нужны МЕТОД A B EPSIL";
inline constexpr std::string_view too_few_compare = "не хватает аргументов: нужны A B EPSIL";
inline constexpr std::string_view too_few_table = "не хватает аргументов: нужны A B [EPSIL…]";
inline constexpr std::string_view one_too_many = "лишний аргумент «{a}»";
inline constexpr std::string_view unknown_method = "неизвестный метод «{m}»: нужен 1, 2, 3 или имя метода";
inline constexpr std::string_view not_a_number = "«{a}» — не число";
// Covers both ends of the range: 1e39 exceeds the largest single-precision number, about 3.4e38,
// and 1e-50 would round to 0.
inline constexpr std::string_view out_of_range = "«{a}» — число вне диапазона одинарной точности";
// A and B are checked separately, not against each other, so A = 0.9 with B = 0.2 passes. This is
// why the other texts write the length as |b − a|.
inline constexpr std::string_view bad_interval = "ошибка в указании интервала: нужно 0 ≤ A < 1 и 0 < B ≤ 1";
inline constexpr std::string_view needs_start = "параметру --x0 нужно число — начальное приближение";
inline constexpr std::string_view no_start_for_halving
    = "параметр --x0 — только для метода простых итераций и метода Ньютона: метод половинного деления начинает"
      " с отрезка [A, B]";
// At 88 the larger exponential is about 1.65e38 and still fits single precision; at 89 it would be
// about 4.5e38 and overflow. The limits are symmetric because f uses both e^x and e^(−x).
inline constexpr std::string_view bad_start = "начальное приближение вне допустимых пределов: нужно −88 ≤ X ≤ 88";
inline constexpr std::string_view cannot_open = "не удалось открыть «{f}»: {why}";
// On Windows this also reports a failed close or a failed rename of the temporary to its target,
// not just a failed write.
inline constexpr std::string_view cannot_write = "не удалось записать «{f}»: {why}";
// Names the folder, not the file, since the temporary is created beside the target; on Windows {d}
// is "." when the name has no folder part.
inline constexpr std::string_view cannot_create = "не удалось создать файл в каталоге «{d}»: {why}";

// A raw string: line breaks and backslashes are printed as typed, and a closing parenthesis
// directly followed by a double quote would end it. The limits, defaults and option names are
// written out by hand, so keep them in step with bad_interval, bad_start and the option messages.
inline constexpr std::string_view help_text = R"(Использование:
  roots-trace [--errors] [--format=ФОРМАТ] [--svg=ФАЙЛ] [--plot=ФАЙЛ] [--x0=X]
              МЕТОД A B EPSIL
  roots-trace --compare [--format=ФОРМАТ] [--svg=ФАЙЛ] A B EPSIL
  roots-trace --table [--format=ФОРМАТ] A B [EPSIL…]
  roots-trace --help | --version

Находит корень уравнения e^x − e^(−x) − 2 = 0 на отрезке [A, B] с
заданной точностью EPSIL теми же методами, что и roots, в одинарной
точности, и показывает каждую итерацию: её номер k, для метода
половинного деления концы отрезка a, b и x, середину прежнего отрезка
(она стала одним из концов нового), для других методов приближение x,
значение f(x) и величину d, которую условие остановки сравнивает с EPSIL.
Строка k = 0 — начальная: исходный отрезок или начальное приближение x0.
Затем выводятся строка результата в том виде, в каком её выводит roots,
причина остановки и граница погрешности, где она известна.

МЕТОД: 1, dichotomy или дихотомия — метод половинного деления;
       2, iteration или итерации — метод простых итераций;
       3, newton или ньютон — метод Ньютона.
Числа можно писать с точкой или с запятой: 0.01, 0,01, 1e-2. Отрезок
принимается, если 0 ≤ A < 1 и 0 < B ≤ 1 (A может быть больше B).

Параметры:
  -e, --errors     добавить погрешность каждой итерации e = |x − x*|, где
                   x* = ln(1 + √2), и отношения, которые показывают
                   сходимость метода: для метода половинного деления
                   d(k)/d(k−1) и e(k)/d(k), для метода простых итераций
                   e(k)/e(k−1), для метода Ньютона e(k)/e(k−1)², а для
                   двух последних — и оценку порядка сходимости p(k)
  -c, --compare    три метода на одних и тех же данных: x, f(x), N,
                   причина остановки, погрешность |x − x*|, где
                   x* = ln(1 + √2), граница погрешности и, для
                   сравнения, x и N того же метода в двойной
                   точности
  -t, --table      таблица для нескольких EPSIL (по умолчанию 1e-1 … 1e-8):
                   N, x, погрешность и причина остановки каждого метода
                   рядом с априорным числом итераций
      --format=ФОРМАТ  text (как на экране), csv (десятичная точка,
                   разделитель — запятая; для программ), csv-ru
                   (десятичная запятая, разделитель — точка с запятой;
                   для электронной таблицы), markdown или latex
                   (фрагмент tabular)
      --csv        то же, что --format=csv
      --svg=ФАЙЛ   записать в ФАЙЛ график погрешности по итерациям (SVG)
      --plot=ФАЙЛ  записать в ФАЙЛ рисунок самого метода (SVG)
                   ФАЙЛ пишется так, как его записал бы > в оболочке:
                   в устройство, FIFO или /dev/stdout — как есть, по
                   ссылке — в файл, на который она указывает; права
                   доступа файла сохраняются, а файл, который > не смог
                   бы записать, остаётся как был
      --x0=X       начать метод простых итераций или метод Ньютона с X
                   (−88 ≤ X ≤ 88) вместо начального приближения,
                   которое программа находит по отрезку
  -h, --help       показать эту справку и выйти
  -V, --version    показать версию и выйти

Примеры:
  roots-trace 1 0 1 0.01
        каждая итерация метода половинного деления на [0; 1]
  roots-trace --errors ньютон 0 1 1e-7
        погрешности и порядок сходимости метода Ньютона
  roots-trace ньютон 0 1 0
        метод Ньютона при EPSIL = 0: цикл из двух значений
  roots-trace --errors --x0=1 ньютон 0 1 1e-7
        метод Ньютона с x0 = 1, где f(x0)·f''(x0) > 0
  roots-trace --compare 0 1 1e-8
        три метода в одинарной и в двойной точности
  roots-trace --table 0 1
        число итераций при EPSIL от 1e-1 до 1e-8 рядом с априорным
  roots-trace --csv 2 0 1 1e-6 > iterations.csv
        метод простых итераций по шагам — для программ
  roots-trace --format=csv-ru --errors 2 0 1 1e-6 > iterations.csv
        то же для электронной таблицы с русскими настройками
  roots-trace --format=latex --table 0 1 > table.tex
        таблица для \input в документ LaTeX
  roots-trace --compare --svg=convergence.svg 0 1 1e-7
        таблица трёх методов и их график

Коды завершения: 0 — успешное завершение; 1 — недопустимый отрезок или
недопустимое начальное приближение, аргумент — не число или число вне
диапазона одинарной точности (слишком большое по модулю или округляемое
до 0), или вывод не удалось записать; 2 — неверный параметр, неизвестный
метод, недостающий или лишний аргумент, параметр, указанный дважды, два
параметра, указывающие на один файл, или --x0 для метода половинного
деления.
)";

// Every fixed text is the code page 1251 form of its Russian words, and
// each fits a routine's 51-character conversion buffer whole, as the
// catalogue was made. (show() does not need it to: it converts a text a
// piece at a time, as a UTF-8 terminal needs two bytes for each letter.)

#include "console/console.h"
#include "dialogue/texts.h"
#include "roots/texts.h"
#include "sets.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct text_case {
    const char* text;
    const char* words;
};

const text_case texts[] = {
    {title.data(), "Программа нахождения корней нелинейных уравнений"},
    {item1.data(), "1. Метод дихотомии"},
    {item2.data(), "2. Метод простых итераций"},
    {item3.data(), "3. Метод Ньютона"},
    {item4.data(), "4. Выход"},
    {ask_choice.data(), "Введите номер метода: "},
    {farewell.data(), "Программа завершена"},
    {ask_lim1.data(), "Введите интервал [0, 1]\na = "},
    {ask_lim2.data(), "b = "},
    {bad_interval.data(), "\nОшибка в указании интервала!!\a"},
    {ask_epsil.data(), "\nВведите погрешность вычислений\nepsil = "},
    {arg_label.data(), "\nАргумент функции = "},
    {func_label.data(), "\tФункция = "},
    {n_label.data(), "\tN = "},
    {press_key.data(), "Нажмите любую клавишу для продолжения..."},
    {not_number.data(), "Ошибка: введите число!\a"},
    {limit_note.data(), "Погрешность недостижима в одинарной точности"},
};

TEST(catalogue, holds_each_text_in_code_page_1251)
{
    for (const auto& t : texts) {
        EXPECT_EQ(convert(t.text, "UTF-8", "CP1251"), t.words);
        EXPECT_LT(std::strlen(t.text), static_cast<std::size_t>(bufsize)) << t.words;
    }
}

TEST(catalogue, gives_each_letter_one_byte)
{
    // the longest text: 48 letters, one byte each
    EXPECT_EQ(std::strlen(title.data()), 48u);
    EXPECT_EQ(static_cast<unsigned char>(title[0]), 0xCF);  // П
    constexpr auto yo = cp1251(u8"Ёё");
    EXPECT_EQ(static_cast<unsigned char>(yo[0]), 0xA8);
    EXPECT_EQ(static_cast<unsigned char>(yo[1]), 0xB8);
    EXPECT_EQ(yo[2], '\0');
}

} // namespace

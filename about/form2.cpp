/*
 * Builds the window from a table: the constructor sizes the ToolWindow base, then makes each row
 * into a label and stores it at the row's index, which the header's accessors rely on. The window
 * is the labels' parent and deletes them.
 */
#include "about/form2.h"

#include "app/controls.h"

using namespace Qt::Literals::StringLiterals;

// The client area comes to 235 by 150 pixels: (3525 * 2 + 15) / 30 is 235.5, cut to 235.
Form2::Form2()
    : ToolWindow(u"Form2"_s, u"Об авторе"_s, {app::fromTwips(3525), app::fromTwips(2250)})
{
    const std::array<app::FixedLine, 8> lines{{
        {u"Label1"_s, {600, 240, 2415, 255}, u"Автор - Зелборин"_s},
        {u"Label2"_s, {480, 480, 2415, 255}, u"Сайт - zelborin.example.org"_s},
        {u"Label3"_s, {240, 720, 3015, 255}, u"Вопросы, пожелания пишите, буду рад"_s},
        {u"Label4"_s, {1080, 960, 1455, 255}, u"mail@example.org"_s},
        {u"Label5"_s, {840, 1200, 1935, 255}, u"Программа бесплатная."_s},
        {u"Label6"_s, {240, 1440, 3135, 255}, u"Если Вы за нее заплатили - Вас надули!"_s},
        {u"Label7"_s, {240, 1680, 3135, 255}, u"Если у Вас есть желание, то буду рад :)"_s},
        {u"Label8"_s, {1080, 1920, 1215, 255}, u"R000000000000"_s},
    }};
    // Made top to bottom, so each line lies over the one above where they touch.
    for (std::size_t i = 0; i < lines.size(); ++i)
        m_labels.at(i) = app::makeLabel(*this, lines.at(i).name, lines.at(i).twips,
                                        lines.at(i).text);
}

/*
 * Builds the window's text lines once, in the constructor. Each goes through addLabel, which takes
 * a rectangle already converted from twips to pixels, and the returned pointer is kept for the
 * accessors in the header.
 */
#include "about/form2.h"

using namespace Qt::Literals::StringLiterals;

namespace {

QLabel *addLabel(QWidget &window, const QString &name, const QString &text, QRect place)
{
    // The window is the label's parent and deletes it, so the members that hold these pointers
    // must not.
    auto *label = new QLabel(text, &window);
    label->setObjectName(name);
    label->setGeometry(place);
    return label;
}

} // namespace

Form2::Form2()
    : ToolWindow(u"Form2"_s, u"Об авторе"_s, {app::fromTwips(3525), app::fromTwips(2250)})
{
    // Made top to bottom, so each line lies over the one above where they touch.
    m_label1 = addLabel(*this, u"Label1"_s, u"Автор - Зелборин"_s,
                        app::twipsRect(600, 240, 2415, 255));
    // Rows start 240 twips (16 pixels) apart but are 255 twips (17 pixels) high. Label1 covers
    // pixel rows 16 to 32 and this one starts at 32, so they share one row.
    m_label2 = addLabel(*this, u"Label2"_s, u"Сайт - zelborin.example.org"_s,
                        app::twipsRect(480, 480, 2415, 255));
    m_label3 = addLabel(*this, u"Label3"_s, u"Вопросы, пожелания пишите, буду рад"_s,
                        app::twipsRect(240, 720, 3015, 255));
    m_label4 = addLabel(*this, u"Label4"_s, u"mail@example.org"_s,
                        app::twipsRect(1080, 960, 1455, 255));
    m_label5 = addLabel(*this, u"Label5"_s, u"Программа бесплатная."_s,
                        app::twipsRect(840, 1200, 1935, 255));
    m_label6 = addLabel(*this, u"Label6"_s, u"Если Вы за нее заплатили - Вас надули!"_s,
                        app::twipsRect(240, 1440, 3135, 255));
    m_label7 = addLabel(*this, u"Label7"_s, u"Если у Вас есть желание, то буду рад :)"_s,
                        app::twipsRect(240, 1680, 3135, 255));
    m_label8 = addLabel(*this, u"Label8"_s, u"R000000000000"_s,
                        app::twipsRect(1080, 1920, 1215, 255));
}

#include "solver/form1.h"

#include "about/author_command.h"
#include "app/controls.h"
#include "app/windowing.h"

using namespace Qt::Literals::StringLiterals;

Form1::Form1() : ToolWindow(u"Form1"_s, u"Тровалин"_s, {app::fromTwips(3555), app::fromTwips(2340)})
{
    m_text3 = app::makeField(*this, u"Text3"_s, {360, 1440, 495, 285});
    m_text2 = app::makeField(*this, u"Text2"_s, {360, 1080, 495, 285});
    m_frame1 = app::makeFrame(*this, u"Frame1"_s, {120, 120, 3255, 2055}, u"Тровалин 1.0"_s);
    m_command3 = app::makeButton(*m_frame1, u"Command3"_s, {1320, 1680, 855, 255}, u"Очистить"_s);
    m_command2 = app::makeButton(*m_frame1, u"Command2"_s, {240, 1680, 735, 255}, u"Автор"_s);
    m_command1 = app::makeButton(*m_frame1, u"Command1"_s, {2400, 1680, 735, 255}, u"Расчет"_s);
    m_frame2 = app::makeFrame(*m_frame1, u"Frame2"_s, {1200, 480, 1935, 1095},
                              u"Корни уравнения"_s);
    m_label6 = app::makeLabel(*m_frame2, u"Label6"_s, {120, 720, 1575, 255});
    m_label5 = app::makeLabel(*m_frame2, u"Label5"_s, {120, 360, 1695, 255});
    m_text1 = app::makeField(*m_frame1, u"Text1"_s, {240, 600, 495, 285});
    m_label4 = app::makeLabel(*m_frame1, u"Label4"_s, {840, 1010, 135, 255}, u"В"_s);
    m_label3 = app::makeLabel(*m_frame1, u"Label3"_s, {840, 1350, 135, 255}, u"С"_s);
    m_label2 = app::makeLabel(*m_frame1, u"Label2"_s, {840, 650, 135, 255}, u"А"_s);
    m_label1 = app::makeLabel(*m_frame1, u"Label1"_s, {240, 240, 1095, 255}, u"АХ2+ВХ+С=0"_s);

    app::labelField(*m_label2, *m_text1);
    app::labelField(*m_label4, *m_text2);
    app::labelField(*m_label3, *m_text3);

    app::stackTopDown({m_text3, m_text2, m_frame1});
    app::stackTopDown({m_command3, m_command2, m_command1, m_frame2, m_text1, m_label4, m_label3,
                       m_label2, m_label1});
    app::stackTopDown({m_label6, m_label5});

    // Tab runs through the fields, then the buttons in this order, not the
    // order they stand on the screen.
    QWidget::setTabOrder(m_text1, m_text2);
    QWidget::setTabOrder(m_text2, m_text3);
    QWidget::setTabOrder(m_text3, m_command1);
    QWidget::setTabOrder(m_command1, m_command2);
    QWidget::setTabOrder(m_command2, m_command3);
    m_text1->setFocus();

    app::bindClick(*m_command1, *this, &Form1::CalculateRoots);
    app::bindClick(*m_command2, *this, &Form1::ShowAuthor);
    app::bindClick(*m_command3, *this, &Form1::ClearFields);
}

void Form1::ShowAuthor()
{
    about::ShowAuthor();
}

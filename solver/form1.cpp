#include "solver/form1.h"

#include "about/author_command.h"
#include "app/windowing.h"

#include <initializer_list>

using namespace Qt::Literals::StringLiterals;

namespace {

template <typename Control, typename... Caption>
Control *make(QWidget &container, const QString &name, QRect place, const Caption &...caption)
{
    auto *control = new Control(caption..., &container);
    control->setObjectName(name);
    control->setGeometry(place);
    return control;
}

QGroupBox *makeFrame(QWidget &container, const QString &name, const QString &caption, QRect place)
{
    auto *frame = make<QGroupBox>(container, name, place, caption);
    frame->setStyle(app::frameStyle());
    // Qt would name a frame inside a frame after the outer one's title.
    frame->setAccessibleName(caption);
    return frame;
}

// Each letter names its field, for assistive technology too. Qt finds a buddy
// only among the field's siblings, and two fields are not the letters' siblings,
// so the name is also given outright.
void nameByLetter(QLabel &letter, QLineEdit &field)
{
    letter.setBuddy(&field);
    field.setAccessibleName(letter.text());
}

// Qt stacks later siblings on top; the layout lists each container's children
// from the top down.
void stackTopDown(std::initializer_list<QWidget *> children)
{
    for (auto it = std::rbegin(children); it != std::rend(children); ++it)
        (*it)->raise();
}

} // namespace

Form1::Form1() : ToolWindow(u"Form1"_s, u"Тровалин"_s, {app::fromTwips(3555), app::fromTwips(2340)})
{
    m_text3 = make<QLineEdit>(*this, u"Text3"_s, app::twipsRect(360, 1440, 495, 285));
    m_text2 = make<QLineEdit>(*this, u"Text2"_s, app::twipsRect(360, 1080, 495, 285));
    m_frame1 = makeFrame(*this, u"Frame1"_s, u"Тровалин 1.0"_s,
                         app::twipsRect(120, 120, 3255, 2055));
    m_command3 = make<QPushButton>(*m_frame1, u"Command3"_s, app::twipsRect(1320, 1680, 855, 255),
                                   u"Очистить"_s);
    m_command2 = make<QPushButton>(*m_frame1, u"Command2"_s, app::twipsRect(240, 1680, 735, 255),
                                   u"Автор"_s);
    m_command1 = make<QPushButton>(*m_frame1, u"Command1"_s, app::twipsRect(2400, 1680, 735, 255),
                                   u"Расчет"_s);
    m_frame2 = makeFrame(*m_frame1, u"Frame2"_s, u"Корни уравнения"_s,
                         app::twipsRect(1200, 480, 1935, 1095));
    m_label6 = make<QLabel>(*m_frame2, u"Label6"_s, app::twipsRect(120, 720, 1575, 255));
    m_label5 = make<QLabel>(*m_frame2, u"Label5"_s, app::twipsRect(120, 360, 1695, 255));
    m_text1 = make<QLineEdit>(*m_frame1, u"Text1"_s, app::twipsRect(240, 600, 495, 285));
    m_label4 = make<QLabel>(*m_frame1, u"Label4"_s, app::twipsRect(840, 1010, 135, 255), u"В"_s);
    m_label3 = make<QLabel>(*m_frame1, u"Label3"_s, app::twipsRect(840, 1350, 135, 255), u"С"_s);
    m_label2 = make<QLabel>(*m_frame1, u"Label2"_s, app::twipsRect(840, 650, 135, 255), u"А"_s);
    m_label1 = make<QLabel>(*m_frame1, u"Label1"_s, app::twipsRect(240, 240, 1095, 255),
                            u"АХ2+ВХ+С=0"_s);

    nameByLetter(*m_label2, *m_text1);
    nameByLetter(*m_label4, *m_text2);
    nameByLetter(*m_label3, *m_text3);

    stackTopDown({m_text3, m_text2, m_frame1});
    stackTopDown({m_command3, m_command2, m_command1, m_frame2, m_text1, m_label4, m_label3,
                  m_label2, m_label1});
    stackTopDown({m_label6, m_label5});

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

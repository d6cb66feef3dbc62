#pragma once

#include "app/tool_window.h"

#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

// The main window: the equation, the three coefficient fields, the result frame
// and the three buttons. Its only behaviour is the three click handlers.
class Form1 : public app::ToolWindow
{
    Q_OBJECT

public:
    Form1();

    // The controls by name, in the order they are made.
    [[nodiscard]] QLineEdit &Text3() const { return *m_text3; }
    [[nodiscard]] QLineEdit &Text2() const { return *m_text2; }
    [[nodiscard]] QGroupBox &Frame1() const { return *m_frame1; }
    [[nodiscard]] QPushButton &Command3() const { return *m_command3; }
    [[nodiscard]] QPushButton &Command2() const { return *m_command2; }
    [[nodiscard]] QPushButton &Command1() const { return *m_command1; }
    [[nodiscard]] QGroupBox &Frame2() const { return *m_frame2; }
    [[nodiscard]] QLabel &Label6() const { return *m_label6; }
    [[nodiscard]] QLabel &Label5() const { return *m_label5; }
    [[nodiscard]] QLineEdit &Text1() const { return *m_text1; }
    [[nodiscard]] QLabel &Label4() const { return *m_label4; }
    [[nodiscard]] QLabel &Label3() const { return *m_label3; }
    [[nodiscard]] QLabel &Label2() const { return *m_label2; }
    [[nodiscard]] QLabel &Label1() const { return *m_label1; }

    // "Расчет": reads the coefficients and writes the two result lines.
    void CalculateRoots();
    // "Автор": opens the About window.
    void ShowAuthor();
    // "Очистить": empties the fields and the result lines.
    void ClearFields();

private:
    QLineEdit *m_text3 = nullptr;
    QLineEdit *m_text2 = nullptr;
    QGroupBox *m_frame1 = nullptr;
    QPushButton *m_command3 = nullptr;
    QPushButton *m_command2 = nullptr;
    QPushButton *m_command1 = nullptr;
    QGroupBox *m_frame2 = nullptr;
    QLabel *m_label6 = nullptr;
    QLabel *m_label5 = nullptr;
    QLineEdit *m_text1 = nullptr;
    QLabel *m_label4 = nullptr;
    QLabel *m_label3 = nullptr;
    QLabel *m_label2 = nullptr;
    QLabel *m_label1 = nullptr;
};

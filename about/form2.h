/*
 * Declares a window whose labels are made in the constructor and reached afterwards through
 * reference accessors. The accessors dereference without a check, which holds because the
 * constructor sets every pointer.
 */
#pragma once

#include "app/tool_window.h"

#include <QtWidgets/QLabel>

// The About window: eight fixed lines about the author, nothing to press.
class Form2 : public app::ToolWindow
{
    Q_OBJECT

public:
    Form2();

    // Const covers the pointer, not the label, so a caller can still change the label through the
    // reference.
    [[nodiscard]] QLabel &Label8() const { return *m_label8; }
    [[nodiscard]] QLabel &Label7() const { return *m_label7; }
    [[nodiscard]] QLabel &Label6() const { return *m_label6; }
    [[nodiscard]] QLabel &Label5() const { return *m_label5; }
    [[nodiscard]] QLabel &Label4() const { return *m_label4; }
    [[nodiscard]] QLabel &Label3() const { return *m_label3; }
    [[nodiscard]] QLabel &Label2() const { return *m_label2; }
    [[nodiscard]] QLabel &Label1() const { return *m_label1; }

private:
    QLabel *m_label1 = nullptr;
    QLabel *m_label2 = nullptr;
    QLabel *m_label3 = nullptr;
    QLabel *m_label4 = nullptr;
    QLabel *m_label5 = nullptr;
    QLabel *m_label6 = nullptr;
    QLabel *m_label7 = nullptr;
    QLabel *m_label8 = nullptr;
};

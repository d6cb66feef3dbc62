#pragma once

#include "app/tool_window.h"

#include <QtWidgets/QLabel>

#include <array>

// The About window: eight fixed lines about the author, nothing to press.
class Form2 : public app::ToolWindow
{
    Q_OBJECT

public:
    Form2();

    [[nodiscard]] QLabel &Label8() const { return *m_labels[7]; }
    [[nodiscard]] QLabel &Label7() const { return *m_labels[6]; }
    [[nodiscard]] QLabel &Label6() const { return *m_labels[5]; }
    [[nodiscard]] QLabel &Label5() const { return *m_labels[4]; }
    [[nodiscard]] QLabel &Label4() const { return *m_labels[3]; }
    [[nodiscard]] QLabel &Label3() const { return *m_labels[2]; }
    [[nodiscard]] QLabel &Label2() const { return *m_labels[1]; }
    [[nodiscard]] QLabel &Label1() const { return *m_labels[0]; }

private:
    // Label1 to Label8, top to bottom.
    std::array<QLabel *, 8> m_labels{};
};

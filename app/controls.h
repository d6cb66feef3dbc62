#pragma once

#include <QtCore/QRect>
#include <QtCore/QString>

#include <initializer_list>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The controls both windows are made of. Each is made in its container, named,
// and placed in twips; what the toolkit's defaults get wrong for this program
// (a field's length limit, what assistive technology announces) is set here.
namespace app {

// A single-line text field that holds any text whole.
[[nodiscard]] QLineEdit *makeField(QWidget &container, const QString &name, QRect twips);

// A one-line label; an empty one is announced as empty, not after its frame.
[[nodiscard]] QLabel *makeLabel(QWidget &container, const QString &name, QRect twips,
                                const QString &caption = {});

[[nodiscard]] QPushButton *makeButton(QWidget &container, const QString &name, QRect twips,
                                      const QString &caption);

// A captioned frame, its caption set into the border line, announced by its own
// caption.
[[nodiscard]] QGroupBox *makeFrame(QWidget &container, const QString &name, QRect twips,
                                   const QString &caption);

// The letter beside a field names it, for assistive technology too, and is its
// one label wherever the two stand.
void labelField(QLabel &letter, QLineEdit &field);

// Qt stacks later siblings on top; the layouts list each container's children
// from the top down.
void stackTopDown(std::initializer_list<QWidget *> children);

// One fixed line of a window: its name, its place in twips and its text.
struct FixedLine
{
    QString name;
    QRect twips;
    QString text;
};

} // namespace app

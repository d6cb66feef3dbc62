/*
 * Shows a plain window with a label, a field and a button in a row, and runs until it closes.
 */
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QWidget>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    // Declared after the application, so it is destroyed first, along with the layout and controls
    // it owns.
    QWidget window;
    window.setWindowTitle(u"Baseline"_s);
    auto *layout = new QHBoxLayout(&window);
    layout->addWidget(new QLabel(u"Label"_s));
    layout->addWidget(new QLineEdit);
    layout->addWidget(new QPushButton(u"Button"_s));
    window.show();
    return QApplication::exec();
}

// bench_paste [RUNS]
//
// The main window as the program shows it; for each text below, RUNS times: the
// text is put on the clipboard, the field emptied, and then timed
//   - paste: Ctrl+V in Text1 until the field has been repainted with it;
//   - calculate: a click on "Расчет" (reading the three fields, the roots, the
//     two result lines) until the window has been repainted.
// Prints the median, the fastest and the slowest of each, in milliseconds.

#include "app/tool_window.h"
#include "app/windowing.h"
#include "solver/form1.h"

#include <QtGui/QClipboard>
#include <QtGui/QKeyEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

using Clock = std::chrono::steady_clock;

constexpr qsizetype Length = 1'000'000;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void report(const char *what, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    const std::size_t n = times.size();
    const double median = n % 2 != 0 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    std::printf("  %s: %.1f ms (%.1f to %.1f, %zu runs)\n", what, median, times.front(),
                times.back(), n);
}

} // namespace

int main(int argc, char *argv[])
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
    static std::array<char, 12> programName{"bench_paste"};
    static std::array<char *, 2> arguments{programName.data(), nullptr};
    int argumentCount = 1;
    QApplication application(argumentCount, arguments.data());
    app::prepareToolkit();

    Form1 &form = app::windowInstance<Form1>();
    form.show();
    while (form.windowHandle() == nullptr || !form.windowHandle()->isExposed())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QApplication::processEvents();
    form.Text2().setText(u"-3"_s);
    form.Text3().setText(u"2"_s);

    struct Case
    {
        const char *name;
        QString text;
    };
    const std::array<Case, 2> cases{{
        {"999,999 blanks, then 5", QString(Length - 1, u' ') + u'5'},
        {"1, a point and 999,998 zeros", u"1."_s + QString(Length - 2, u'0')},
    }};

    std::printf("Pasting %lld characters into a field and pressing \"Расчет\" (platform %s)\n",
                static_cast<long long>(Length), qPrintable(QGuiApplication::platformName()));
    for (const Case &text : cases) {
        std::vector<double> paste;
        std::vector<double> calculate;
        for (int run = 0; run <= runs; ++run) {
            QGuiApplication::clipboard()->setText(text.text);
            form.Text1().clear();
            form.Text1().setFocus();
            form.Label5().clear();
            form.Label6().clear();
            form.repaint();
            QApplication::processEvents();

            auto start = Clock::now();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, u"v"_s);
            QApplication::sendEvent(&form.Text1(), &press);
            form.Text1().repaint();
            const double pasted = millisecondsSince(start);
            if (form.Text1().text().size() != Length) {
                std::fprintf(stderr, "bench_paste: the field holds %lld characters\n",
                             static_cast<long long>(form.Text1().text().size()));
                return EXIT_FAILURE;
            }

            start = Clock::now();
            form.Command1().click();
            form.repaint();
            const double calculated = millisecondsSince(start);
            if (form.Label5().text().isEmpty()) {
                std::fprintf(stderr, "bench_paste: no result\n");
                return EXIT_FAILURE;
            }
            // The first run fills the caches; it is not counted.
            if (run > 0) {
                paste.push_back(pasted);
                calculate.push_back(calculated);
            }
        }
        std::printf("%s (result %s | %s)\n", text.name, qPrintable(form.Label5().text()),
                    qPrintable(form.Label6().text()));
        report("paste to repaint", paste);
        report("\"Расчет\", the calculation to repaint", calculate);
    }
    return EXIT_SUCCESS;
}

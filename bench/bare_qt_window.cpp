// The baseline of the start-up figures: a bare Qt main window on the same
// screen as the program's, maximised, painting one text, that says so on
// standard output and quits once it has painted. ZORVIK's start is given as
// a ratio to this one's. With --huge-page-heap it first sets up its heap as
// the program does, for the ratio to a window that saves the same faults.
#include <QApplication>
#include <QMainWindow>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstring>

#include "app/huge_page_heap.h"

namespace {

class OneText : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("上证指数 3000.00"));
        // Once this paint has reached the window, as the program does after its first view.
        if (!m_painted) {
            QTimer::singleShot(0, qApp, [] {
                std::fputs("painted\n", stdout);
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        m_painted = true;
    }

private:
    bool m_painted = false;
};

}  // namespace

int main(int argc, char* argv[]) {
    if (argc > 1 && std::strcmp(argv[1], "--huge-page-heap") == 0) zorvik::prepareHugePageHeap();
    QApplication app(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new OneText);
    window.resize(961, 696);
    window.showMaximized();
    return app.exec();
}

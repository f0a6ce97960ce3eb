// The baseline of the start-up figures: a bare Qt main window on the same
// screen as the program's, maximised, painting one text, that says so on
// standard output and quits once it has painted. ZORVIK's start is given as
// a ratio to this one's.
#include <QApplication>
#include <QMainWindow>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <cstdio>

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
    QApplication app(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new OneText);
    window.resize(961, 696);
    window.showMaximized();
    return app.exec();
}

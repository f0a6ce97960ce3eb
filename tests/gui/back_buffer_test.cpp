#include "qt/back_buffer.h"

#include <QImage>
#include <QPainter>
#include <QtTest>
#include <cstdint>

#include "support/qt_test_main.h"

using namespace zorvik;

class BackBufferTest : public QObject {
    Q_OBJECT
private slots:
    void sizes_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("ownMemory");
        QTest::newRow("small, an ordinary pixmap") << QSize(300, 200) << false;
        QTest::newRow("a panel of a full-HD screen") << QSize(1655, 330) << true;
        QTest::newRow("a panel of a 4K screen") << QSize(3840, 700) << true;
    }

    // The pixmap draws like any other, copies keep their picture when it is
    // painted again, and a large one keeps its pixels where they were mapped.
    void sizes() {
        QFETCH(QSize, size);
        QFETCH(bool, ownMemory);
        QPixmap pixmap = backBufferPixmap(size);
        QCOMPARE(pixmap.size(), size);
        QVERIFY(!pixmap.hasAlphaChannel());

        pixmap.fill(Qt::blue);
        {
            QPainter painter(&pixmap);
            painter.fillRect(QRect(10, 20, 30, 40), Qt::red);
        }
        const QPixmap copy = pixmap;
        const QImage first = pixmap.toImage();
        QCOMPARE(first.pixelColor(0, 0), QColor(Qt::blue));
        QCOMPARE(first.pixelColor(15, 25), QColor(Qt::red));
        QCOMPARE(first.pixelColor(size.width() - 1, size.height() - 1), QColor(Qt::blue));
        // A huge page starts on a 2 MiB boundary; a pixmap Qt allocates itself never does.
        const auto start = reinterpret_cast<std::uintptr_t>(first.constBits());
        QCOMPARE(start % (std::uintptr_t{2} << 20) == 0, ownMemory);

        {
            QPainter painter(&pixmap);
            painter.fillRect(QRect(0, 0, 5, 5), Qt::green);
        }
        QCOMPARE(pixmap.toImage().pixelColor(0, 0), QColor(Qt::green));
        QCOMPARE(copy.toImage().pixelColor(0, 0), QColor(Qt::blue));
        QCOMPARE(first.pixelColor(0, 0), QColor(Qt::blue));
    }
};

ZORVIK_QTEST_MAIN(BackBufferTest)
#include "back_buffer_test.moc"

#include "qt/back_buffer.h"

#include <QImage>
#include <QPainter>
#include <QtTest>
#include <cstdint>

#include "qt/qt_surface.h"
#include "support/qt_test_main.h"

using namespace zorvik;

class BackBufferTest : public QObject {
    Q_OBJECT
private slots:
    void sizes_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("ownMemory");
        QTest::newRow("small, an ordinary image") << QSize(300, 200) << false;
        QTest::newRow("a panel of a full-HD screen") << QSize(1655, 330) << true;
        QTest::newRow("a panel of a 4K screen") << QSize(3840, 700) << true;
    }

    // The image draws like any other, copies keep their picture when it is
    // painted again, and a large one keeps its pixels where they were mapped.
    void sizes() {
        QFETCH(QSize, size);
        QFETCH(bool, ownMemory);
        QImage buffer = backBufferImage(size);
        QCOMPARE(buffer.size(), size);
        QVERIFY(!buffer.hasAlphaChannel());

        buffer.fill(Qt::blue);
        {
            QPainter painter(&buffer);
            painter.fillRect(QRect(10, 20, 30, 40), Qt::red);
        }
        const QImage copy = buffer;
        // Through a pixmap, as a snapshot takes it.
        const QImage first = QPixmap::fromImage(buffer).toImage();
        QCOMPARE(first.pixelColor(0, 0), QColor(Qt::blue));
        QCOMPARE(first.pixelColor(15, 25), QColor(Qt::red));
        QCOMPARE(first.pixelColor(size.width() - 1, size.height() - 1), QColor(Qt::blue));
        // A huge page starts on a 2 MiB boundary; an image Qt allocates itself never does.
        const auto start = reinterpret_cast<std::uintptr_t>(buffer.constBits());
        QCOMPARE(start % (std::uintptr_t{2} << 20) == 0, ownMemory);

        {
            QPainter painter(&buffer);
            painter.fillRect(QRect(0, 0, 5, 5), Qt::green);
        }
        QCOMPARE(buffer.pixelColor(0, 0), QColor(Qt::green));
        QCOMPARE(copy.pixelColor(0, 0), QColor(Qt::blue));
        QCOMPARE(first.pixelColor(0, 0), QColor(Qt::blue));
    }

    // Solid lines are written into the surface's buffer itself: a picture
    // taken from it before keeps its pixels, and the next one shows the line.
    void aPictureTakenKeepsItsPixelsWhenLinesFollow() {
        QtSurface surface(QSize(40, 30), 1440, 1.0);  // a twip per pixel
        surface.clear({0, 0, 255});
        surface.line({0, 5}, {40, 5}, {0, 255, 0}, 2, LineStyle::Solid);
        const QImage before = surface.image();
        surface.line({0, 10}, {40, 10}, {255, 0, 0}, 2, LineStyle::Solid);
        const QImage after = surface.image();
        QCOMPARE(before.pixelColor(20, 5), QColor(Qt::green));
        QCOMPARE(before.pixelColor(20, 10), QColor(Qt::blue));
        QCOMPARE(after.pixelColor(20, 5), QColor(Qt::green));
        QCOMPARE(after.pixelColor(20, 10), QColor(Qt::red));
        QCOMPARE(after.pixelColor(20, 20), QColor(Qt::blue));
    }
};

ZORVIK_QTEST_MAIN(BackBufferTest)
#include "back_buffer_test.moc"

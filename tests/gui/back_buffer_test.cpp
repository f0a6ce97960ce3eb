#include "qt/back_buffer.h"

#include <QImage>
#include <QPainter>
#include <QtTest>
#include <cstdint>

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
};

QTEST_MAIN(BackBufferTest)
#include "back_buffer_test.moc"

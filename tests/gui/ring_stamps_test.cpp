#include "qt/ring_stamps.h"

#include <QImage>
#include <QPainter>
#include <QtTest>
#include <algorithm>
#include <cstdlib>

#include "support/qt_test_main.h"

using namespace zorvik;

namespace {

constexpr QRgb kRingColor = 0xffffff00;  // the main trend's yellow
constexpr QRgb kBackground = 0xff262626;
// A stamp is blended where a stroke's coverage is: the two round apart by a
// level or, where a stroke is cut at the picture's edge, a few.
constexpr int kRounding = 3;

QImage blankPicture() {
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(kBackground);
    return picture;
}

// The largest difference of a colour channel between two pictures of one size.
int largestChannelDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

// Rings where rows of a panel put them: stroked smoothly with a pen of one
// pixel, the way a single marker is painted.
QImage strokedRing(QPointF centre, double radius, QRgb color = kRingColor) {
    QImage picture = blankPicture();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(QColor::fromRgb(color), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, radius, radius);
    return picture;
}

}  // namespace

class RingStampsTest : public QObject {
    Q_OBJECT
private slots:
    void aStampIsTheRingStrokedAtTheNearestQuarterPixel_data() {
        QTest::addColumn<QPointF>("centre");
        QTest::addColumn<QPointF>("quarter");
        QTest::addColumn<double>("radius");
        QTest::newRow("on a quarter") << QPointF(10.25, 12.5) << QPointF(10.25, 12.5) << 3.33;
        QTest::newRow("between quarters") << QPointF(20.3, 12.6) << QPointF(20.25, 12.5) << 3.33;
        QTest::newRow("rounding up to the next pixel") << QPointF(8.9, 9.95) << QPointF(9.0, 10.0) << 3.33;
        QTest::newRow("partly off the left edge") << QPointF(-0.6, 15.1) << QPointF(-0.5, 15.0) << 3.33;
        QTest::newRow("another radius") << QPointF(25.75, 14.25) << QPointF(25.75, 14.25) << 6.5;
    }

    // Stamped at its nearest quarter pixel, a ring has the pixels of the ring
    // stroked there (kRounding apart), and a second ring of the same
    // quarter, reusing the stamp, lands where its own centre says; one of
    // another colour there is drawn in its own.
    void aStampIsTheRingStrokedAtTheNearestQuarterPixel() {
        QFETCH(QPointF, centre);
        QFETCH(QPointF, quarter);
        QFETCH(double, radius);
        RingStamps stamps;
        QImage picture = blankPicture();
        {
            QPainter painter(&picture);
            stamps.stamp(painter, centre, radius, kRingColor);
        }
        QVERIFY(largestChannelDifference(picture, strokedRing(quarter, radius)) <= kRounding);
        QVERIFY(largestChannelDifference(picture, blankPicture()) > 100);

        const QPointF moved = centre + QPointF(3, -2);
        QImage second = blankPicture();
        {
            QPainter painter(&second);
            stamps.stamp(painter, moved, radius, kRingColor);
        }
        QVERIFY(largestChannelDifference(second, strokedRing(quarter + QPointF(3, -2), radius)) <= kRounding);

        constexpr QRgb kRed = 0xffff0000;
        QImage third = blankPicture();
        {
            QPainter painter(&third);
            stamps.stamp(painter, moved, radius, kRed);
        }
        QVERIFY(largestChannelDifference(third, strokedRing(quarter + QPointF(3, -2), radius, kRed)) <=
                kRounding);
    }
};

ZORVIK_QTEST_MAIN(RingStampsTest)
#include "ring_stamps_test.moc"

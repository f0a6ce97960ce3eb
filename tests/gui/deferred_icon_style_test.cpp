#include "app/deferred_icon_style.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QMenuBar>
#include <QToolButton>
#include <QtTest>

#include "support/qt_test_main.h"

using namespace zorvik;

class DeferredIconStyleTest : public QObject {
    Q_OBJECT
private slots:
    // The overflow icons, read at their first use, are the base style's own,
    // in every size asked; other icons come from the base style at once.
    void theOverflowIconsAreTheBaseStylesOnes() {
        DeferredIconStyle style;
        for (const QStyle::StandardPixmap which :
             {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton,
              QStyle::SP_DialogOkButton}) {
            const QIcon deferred = style.standardIcon(which);
            const QIcon base = style.baseStyle()->standardIcon(which);
            QVERIFY(!deferred.isNull());
            for (const int size : {8, 16, 32}) {
                const QImage want = base.pixmap(size).toImage();
                QVERIFY(!want.isNull());
                QCOMPARE(deferred.pixmap(size).toImage(), want);
            }
        }
    }

    // A menu bar made under the style, as the program's application style,
    // shows its overflow button with that icon.
    void aMenuBarsOverflowButtonShowsTheIcon() {
        auto* style = new DeferredIconStyle;
        QApplication::setStyle(style);
        const QIcon want = style->baseStyle()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
        QMenuBar bar;
        bool found = false;
        for (const QToolButton* button : bar.findChildren<QToolButton*>()) {
            if (button->icon().isNull()) continue;
            QCOMPARE(button->icon().pixmap(16).toImage(), want.pixmap(16).toImage());
            found = true;
        }
        QVERIFY(found);
    }
};

ZORVIK_QTEST_MAIN(DeferredIconStyleTest)
#include "deferred_icon_style_test.moc"

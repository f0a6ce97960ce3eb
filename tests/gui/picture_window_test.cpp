/*
 * Tests the snapshot manager window FrmPic against real folders built on disk. Each test writes
 * snapshot files into a temporary pic folder, opens the manager through FrmPic::openOrSay with a
 * QPointer slot and a RecordingPrompter, and checks the listed files, the list entries, the
 * caption on munPIC, the layout and the grabbed picture. The prompter records messages and
 * questions and gives a set yes or no answer, so deletion and the no-snapshot message run without
 * dialogs. cleanup closes and destroys every top-level window after each test, so openManagers
 * starts each test from zero.
 */
#include "archive/picture_window.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <map>

#include "support/qt_closed_windows.h"
#include "support/qt_recording_prompter.h"
#include "support/qt_test_main.h"

namespace zorvik {
namespace {

using qtest::destroyClosedWindows;
using qtest::twipsToPixels;

namespace fs = std::filesystem;

// The names carry stock name, code, period and date; a distinct colour for each lets a sampled
// pixel tell which snapshot is on show.
const QString kShanghai = QStringLiteral("上证指数_000001_日线_2025-3-7_.png");
const QString kShenzhen = QStringLiteral("深证成指_399001_月线_2025-2-28_.png");
const QColor kShanghaiColor(200, 30, 30);
const QColor kShenzhenColor(30, 30, 200);

// Going through UTF-16 lets the non-ASCII file names reach fs::path without a narrow encoding in
// between.
fs::path toPath(const QString& text) {
    return fs::path(text.toStdU16String());
}

// A 40 x 20 picture of one colour, encoded as `format` ("PNG" or "BMP").
QByteArray encoded(const QColor& color, const char* format) {
    // One colour fills the whole image, so any sampled pixel of a shown snapshot must equal it,
    // wherever the scaling puts it.
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // save writes through the buffer into bytes, which the buffer only references.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    // On failure QVERIFY returns from this helper only; the calling test carries on.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

/// A pic folder with two snapshots, one PNG as saved now and one BMP under its
/// ".png" name as earlier versions saved it, and two files the manager must
/// not list.
struct PicFolder {
    // Everything under dir, pic included, is removed when the PicFolder goes out of scope at the
    // end of a test.
    QTemporaryDir dir;
    QString path() const { return dir.path() + QStringLiteral("/pic"); }
    fs::path fsPath() const { return toPath(path()); }
    QString file(const QString& name) const { return path() + QLatin1Char('/') + name; }

    // The Shenzhen file is BMP data under a .png name, which checks decoding by content; a.png and
    // x.bmp are there only to be left out of the listing.
    PicFolder() {
        QDir(dir.path()).mkdir(QStringLiteral("pic"));
        writeFile(file(kShanghai), encoded(kShanghaiColor, "PNG"));
        writeFile(file(kShenzhen), encoded(kShenzhenColor, "BMP"));
        writeFile(file(QStringLiteral("a.png")), encoded(Qt::green, "PNG"));
        writeFile(file(QStringLiteral("x.bmp")), encoded(Qt::green, "BMP"));
    }
};

// What the manager shows for each snapshot: list entry and caption.
const std::map<QString, std::pair<QString, QString>> kShown = {
    {kShanghai, {QStringLiteral("上证指数 日线 2025-3-7"), QStringLiteral("上证指数 000001 日线 2025-3-7")}},
    {kShenzhen,
     {QStringLiteral("深证成指 月线 2025-2-28"), QStringLiteral("深证成指 399001 月线 2025-2-28")}},
};

// fromStdString reads UTF-8, so these names equal the QString constants only if picFiles holds
// UTF-8.
QStringList listedFiles(const FrmPic& window) {
    QStringList names;
    for (const std::string& name : window.picFiles()) names << QString::fromStdString(name);
    return names;
}

QStringList listEntries(const FrmPic& window) {
    QStringList entries;
    for (int i = 0; i < window.LST_PIC->count(); ++i) entries << window.LST_PIC->item(i)->text();
    return entries;
}

// The picture as the user sees it: the label rendered at its size.
QImage shownPicture(const FrmPic& window) {
    // grab renders the label at its current size, so what is checked is the scaled picture and not
    // the decoded 40 x 20 image.
    return window.PIC_TB->grab().toImage();
}

// Closed windows that are not yet deleted still appear among the top-level widgets; the count is
// exact only after destroyClosedWindows.
int openManagers() {
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<FrmPic*>(w)) ++count;
    return count;
}

// Opens the manager as the main window does and lets the window system's
// answer to the maximising (a resize) arrive.
QPointer<FrmPic> openManager(const fs::path& picDir, Prompter& prompter) {
    // The slot starts null; openOrSay either fills it with a window or, when there is no snapshot
    // file, leaves it null and shows a message.
    QPointer<FrmPic> slot;
    FrmPic::openOrSay(slot, nullptr, picDir, prompter);
    // Without this the maximising resize has not arrived and the geometry checks would see the
    // size before it.
    QCoreApplication::processEvents();
    return slot;
}

void clickEntry(FrmPic& window, int row) {
    QListWidget* list = window.LST_PIC;
    // The click lands at the centre of the row's rectangle in viewport coordinates, where the list
    // takes mouse input.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

}  // namespace

class PictureWindowTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        destroyClosedWindows();
    }

    void listsSnapshotsAndShowsTheFirstStretched() {
        PicFolder folder;
        RecordingPrompter prompter;
        QPointer<FrmPic> slot = openManager(folder.fsPath(), prompter);
        QVERIFY(slot);
        QVERIFY(prompter.messages.isEmpty());
        FrmPic& window = *slot;
        QCOMPARE(window.windowTitle(), QStringLiteral("图形管理"));
        QVERIFY(window.windowState() & Qt::WindowMaximized);

        // Both snapshots, in the folder's listing order (unsorted); a.png and
        // x.bmp are not listed.
        const QStringList files = listedFiles(window);
        // The directory's own order is what the manager keeps, so it is rebuilt here; x.bmp fails
        // the filter and a.png is removed by hand.
        QStringList listingOrder =
            QDir(folder.path()).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Unsorted);
        listingOrder.removeAll(QStringLiteral("a.png"));
        QCOMPARE(files, listingOrder);
        QCOMPARE(QSet<QString>(files.begin(), files.end()), (QSet<QString>{kShanghai, kShenzhen}));
        // at throws on a name that is not a key, so an unexpected listed file ends the test.
        QCOMPARE(listEntries(window), (QStringList{kShown.at(files[0]).first, kShown.at(files[1]).first}));
        // Nothing is selected, yet picCurrent is 0: the first file is shown on opening without a
        // selection.
        QVERIFY(window.LST_PIC->selectedItems().isEmpty());
        QCOMPARE(window.picCurrent(), 0);
        QCOMPARE(window.munPIC->text(), kShown.at(files[0]).second);

        // Layout below the menu bar, in twips at 96 dpi.
        const int top = window.menuBar->height();
        // With 1440 twips to the inch, 3300 twips is 220 pixels at 96 dpi; the list stops 1000
        // twips above the bottom.
        const int listHeight = window.height() - top - twipsToPixels(1000);
        QCOMPARE(window.LST_PIC->geometry(), QRect(0, top, twipsToPixels(3300), listHeight));
        // The picture starts 3360 twips from the left, 60 twips right of the list's edge, and its
        // width leaves 350 twips on the right.
        QCOMPARE(window.PIC_TB->geometry(),
                 QRect(twipsToPixels(3360), top, window.width() - twipsToPixels(3300) - twipsToPixels(350),
                       listHeight));

        // The 40 × 20 picture fills the whole area, corners included.
        const QColor expected = files[0] == kShanghai ? kShanghaiColor : kShenzhenColor;
        const QImage shown = shownPicture(window);
        QCOMPARE(shown.size(), window.PIC_TB->size());
        // One pixel in from each corner: a picture drawn at its own size, not stretched, would
        // leave the label's background there.
        for (QPoint p : {QPoint(1, 1), QPoint(shown.width() - 2, 1), QPoint(1, shown.height() - 2),
                         QPoint(shown.width() - 2, shown.height() - 2)})
            QCOMPARE(shown.pixelColor(p), expected);

        // Opening again brings the same window forward.
        FrmPic::openOrSay(slot, nullptr, folder.fsPath(), prompter);
        // A live slot makes openOrSay reuse the existing window rather than build a second one.
        QCOMPARE(slot.data(), &window);
        QCOMPARE(openManagers(), 1);
    }

    void clickingAnEntryShowsIt() {
        PicFolder folder;
        RecordingPrompter prompter;
        QPointer<FrmPic> slot = openManager(folder.fsPath(), prompter);
        // The folder order is unsorted, so the second entry is taken from the listing rather than
        // named.
        const QString second = listedFiles(*slot)[1];
        clickEntry(*slot, 1);
        QCOMPARE(slot->picCurrent(), 1);
        QCOMPARE(slot->munPIC->text(), kShown.at(second).second);
        const QColor expected = second == kShanghai ? kShanghaiColor : kShenzhenColor;
        QCOMPARE(shownPicture(*slot).pixelColor(5, 5), expected);
    }

    // The content decides how a snapshot is decoded, not its ".png" name.
    void showsASnapshotWhateverItsContent_data() {
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("PNG, as saved now") << QByteArray("PNG");
        QTest::newRow("BMP, as earlier versions saved") << QByteArray("BMP");
    }

    void showsASnapshotWhateverItsContent() {
        QFETCH(QByteArray, format);
        QTemporaryDir dir;
        QDir(dir.path()).mkdir(QStringLiteral("pic"));
        writeFile(dir.path() + QStringLiteral("/pic/") + kShanghai,
                  encoded(kShanghaiColor, format.constData()));
        RecordingPrompter prompter;
        QPointer<FrmPic> slot = openManager(toPath(dir.path() + QStringLiteral("/pic")), prompter);
        QVERIFY(slot);
        // With one file it is the first, so it is shown straight away on opening.
        QCOMPARE(listedFiles(*slot), QStringList{kShanghai});
        QCOMPARE(slot->munPIC->text(), kShown.at(kShanghai).second);
        QCOMPARE(shownPicture(*slot).pixelColor(5, 5), kShanghaiColor);
    }

    void deleteAsksAndRemovesOnlyOnYes() {
        PicFolder folder;
        RecordingPrompter prompter;
        QPointer<FrmPic> slot = openManager(folder.fsPath(), prompter);
        FrmPic& window = *slot;
        const QString first = listedFiles(window)[0];
        const QString second = listedFiles(window)[1];
        const QString caption = window.munPIC->text();
        const QImage picture = shownPicture(window);

        // A no answer still asks the question but keeps the file and the listing.
        prompter.answerYes = false;
        window.munPIC->trigger();
        // The question holds a carriage return and then the file name of the current snapshot.
        QCOMPARE(prompter.questions, QStringList{QStringLiteral("是否删除此股图形:\r") + first});
        QVERIFY(QFile::exists(folder.file(first)));
        QCOMPARE(listedFiles(window).size(), 2);

        prompter.answerYes = true;
        // Yes removes only the current file; a.png stays, the list is rebuilt from the remaining
        // file and nothing is selected.
        window.munPIC->trigger();
        QCOMPARE(prompter.questions.size(), 2);
        QVERIFY(!QFile::exists(folder.file(first)));
        QVERIFY(QFile::exists(folder.file(QStringLiteral("a.png"))));
        QCOMPARE(listedFiles(window), QStringList{second});
        QCOMPARE(listEntries(window), QStringList{kShown.at(second).first});
        QVERIFY(window.LST_PIC->selectedItems().isEmpty());
        QCOMPARE(window.picCurrent(), 0);
        // The deleted snapshot stays on show until the next click.
        QCOMPARE(window.munPIC->text(), caption);
        QCOMPARE(shownPicture(window), picture);

        clickEntry(window, 0);
        QCOMPARE(window.munPIC->text(), kShown.at(second).second);
    }

    void damagedFileLeavesThePictureEmpty() {
        PicFolder folder;
        RecordingPrompter prompter;
        QPointer<FrmPic> slot = openManager(folder.fsPath(), prompter);
        const QString second = listedFiles(*slot)[1];
        QVERIFY(!slot->PIC_TB->pixmap().isNull());

        // The bytes begin with the bitmap signature but hold no bitmap; clicking must leave an
        // empty picture, keep the window and still set the caption.
        writeFile(folder.file(second), QByteArray("BM this is no bitmap"));
        clickEntry(*slot, 1);
        QVERIFY(slot);
        QVERIFY(slot->PIC_TB->pixmap().isNull());
        QCOMPARE(slot->munPIC->text(), kShown.at(second).second);

        // Removed since the listing: the same.
        QFile::remove(folder.file(listedFiles(*slot)[0]));
        clickEntry(*slot, 0);
        QVERIFY(slot->PIC_TB->pixmap().isNull());
    }

    void noFileMeansAMessageAndNoWindow_data() {
        QTest::addColumn<bool>("createFolder");
        QTest::newRow("missing folder") << false;
        QTest::newRow("empty folder") << true;
    }

    void noFileMeansAMessageAndNoWindow() {
        QFETCH(bool, createFolder);
        QTemporaryDir dir;
        if (createFolder) {
            // The folder's only entry is a subfolder, which counts as no file and gives the same
            // message as a missing folder.
            QDir(dir.path()).mkpath(QStringLiteral("pic/sub"));  // a folder is not a file
        }
        RecordingPrompter prompter;
        QPointer<FrmPic> slot;
        FrmPic::openOrSay(slot, nullptr, toPath(dir.path() + QStringLiteral("/pic")), prompter);
        QCOMPARE(prompter.messages, QStringList{QStringLiteral("没有保存图形!")});
        QVERIFY(slot.isNull());
        QCOMPARE(openManagers(), 0);
    }

    void folderWithoutListedFilesOpensEmpty() {
        QTemporaryDir dir;
        QDir(dir.path()).mkdir(QStringLiteral("pic"));
        // _.png matches *.png but is not listed, so the window opens with an empty list, "[]" as
        // caption and no picture.
        writeFile(dir.path() + QStringLiteral("/pic/_.png"), encoded(Qt::red, "PNG"));
        RecordingPrompter prompter;
        QPointer<FrmPic> slot;
        FrmPic::openOrSay(slot, nullptr, toPath(dir.path() + QStringLiteral("/pic")), prompter);
        QVERIFY(slot);
        QCOMPARE(slot->LST_PIC->count(), 0);
        QCOMPARE(slot->munPIC->text(), QStringLiteral("[]"));
        QVERIFY(slot->PIC_TB->pixmap().isNull());
        // With no current file, deleting asks nothing.
        slot->munPIC->trigger();  // nothing to delete: no question
        QVERIFY(prompter.questions.isEmpty());
    }

    void escapeInTheListCloses() {
        PicFolder folder;
        RecordingPrompter prompter;
        QPointer<FrmPic> slot = openManager(folder.fsPath(), prompter);
        // Other keys leave the window open; only Escape closes it, and once destroyed the QPointer
        // turns null.
        QTest::keyClick(slot->LST_PIC, Qt::Key_A);
        destroyClosedWindows();
        QVERIFY(slot);
        QTest::keyClick(slot->LST_PIC, Qt::Key_Escape);
        destroyClosedWindows();
        QVERIFY(slot.isNull());
        QCOMPARE(openManagers(), 0);
    }
};

}  // namespace zorvik

ZORVIK_QTEST_MAIN(zorvik::PictureWindowTest)
#include "picture_window_test.moc"

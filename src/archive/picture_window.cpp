#include "archive/picture_window.h"

#include <QAction>
#include <QCoreApplication>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPixmap>
#include <algorithm>
#include <cmath>

#include "archive/snapshot_folder.h"
#include "qt/base_font.h"
#include "qt/twips_scale.h"

namespace zorvik {
namespace {

constexpr int kListWidthTwips = 3300;
constexpr int kPictureLeftTwips = 3360;
constexpr int kBottomMarginTwips = 1000;
constexpr int kRightMarginTwips = 350;
constexpr double kListPoints = 10.5;

QString toQString(const std::filesystem::path& path) {
    const std::u8string utf8 = path.u8string();
    return QString::fromUtf8(reinterpret_cast<const char*>(utf8.data()), static_cast<qsizetype>(utf8.size()));
}

// A menu caption treats "&" as a mnemonic mark; file names show it literally.
QString menuText(const std::string& utf8) {
    return QString::fromStdString(utf8).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace

FrmPic::FrmPic(QWidget* parent, std::filesystem::path picDir, Prompter& prompter)
    : QWidget(parent, Qt::Window), m_picDir(std::move(picDir)), m_prompter(prompter) {
    setObjectName(QStringLiteral("FrmPic"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("图形管理"));
    const TwipsScale scale(*this);
    resize(scale.pixels({kWidthTwips}), scale.pixels({kHeightTwips}));

    menuBar = new QMenuBar(this);
    menuBar->setNativeMenuBar(false);
    munPIC = menuBar->addAction(QStringLiteral("[]"));
    munPIC->setObjectName(QStringLiteral("munPIC"));
    connect(munPIC, &QAction::triggered, this, &FrmPic::deleteCurrent);

    LST_PIC = new QListWidget(this);
    LST_PIC->setObjectName(QStringLiteral("LST_PIC"));
    QFont listFont = baseFont();
    listFont.setPointSizeF(kListPoints);
    LST_PIC->setFont(listFont);
    LST_PIC->installEventFilter(this);
    // Selecting an entry by mouse or by keyboard shows it; refilling the list
    // leaves nothing selected and so shows nothing.
    connect(LST_PIC, &QListWidget::itemSelectionChanged, this, [this] {
        const int row = LST_PIC->currentRow();
        if (row < 0 || !LST_PIC->item(row)->isSelected()) return;
        m_picCurrent = row;
        showCurrent();
    });

    PIC_TB = new QLabel(this);
    PIC_TB->setObjectName(QStringLiteral("PIC_TB"));
    PIC_TB->setScaledContents(true);  // stretched to the label, aspect ratio not kept

    // The window is not shown yet, so no event run by the listing can reach it.
    MYPIC();
    TRPC();
    PCLS();
    m_picCurrent = 0;
}

void FrmPic::openOrSay(QPointer<FrmPic>& slot, QWidget* parent, const std::filesystem::path& picDir,
                       Prompter& prompter) {
    if (!folderHasAnyFile(picDir)) {
        prompter.inform(parent, QStringLiteral("没有保存图形!"));
        return;
    }
    if (slot) {
        slot->show();
        slot->raise();
        slot->activateWindow();
        return;
    }
    slot = new FrmPic(parent, picDir, prompter);
    slot->showMaximized();
}

bool FrmPic::MYPIC() {
    std::vector<std::string> files;
    QPointer<FrmPic> self(this);
    for (std::string& name : listSnapshots(m_picDir)) {
        files.push_back(std::move(name));
        // Painting goes on during a long listing; input waits until it ends,
        // but a close from the window system may still destroy the window.
        // The list is swapped in whole afterwards, so a resize handled here
        // still sees files and parts that belong together.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (!self) return false;
    }
    m_picFiles = std::move(files);
    return true;
}

void FrmPic::TRPC() {
    m_picParts.clear();
    for (const std::string& name : m_picFiles) m_picParts.push_back(fileNameParts(name));
}

void FrmPic::PCLS() {
    LST_PIC->clear();
    for (const FileNameParts& parts : m_picParts) LST_PIC->addItem(QString::fromStdString(listEntry(parts)));
}

void FrmPic::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const TwipsScale scale(*this);
    auto px = [&scale](double twips) { return scale.pixels({twips}); };
    // The menu bar sits on top; the controls' coordinates start below it.
    const int top = menuBar->sizeHint().height();
    menuBar->setGeometry(0, 0, width(), top);
    const int listWidth = px(kListWidthTwips);
    const int listHeight = std::max(0, height() - top - px(kBottomMarginTwips));
    LST_PIC->setGeometry(0, top, listWidth, listHeight);
    PIC_TB->setGeometry(px(kPictureLeftTwips), top, std::max(0, width() - listWidth - px(kRightMarginTwips)),
                        listHeight);
    showCurrent();
}

void FrmPic::showCurrent() {
    if (m_picCurrent < 0 || m_picCurrent >= static_cast<int>(m_picFiles.size())) return;
    const std::string& name = m_picFiles[m_picCurrent];
    // Snapshots saved by earlier versions hold BMP bytes under their ".png"
    // name, so the content decides the format, not the name.
    QImageReader reader(toQString(m_picDir / std::filesystem::path(name)));
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        PIC_TB->clear();
    } else {
        PIC_TB->setPixmap(QPixmap::fromImage(image));
    }
    munPIC->setText(menuText(pictureCaption(m_picParts[m_picCurrent])));
}

void FrmPic::deleteCurrent() {
    if (m_picCurrent < 0 || m_picCurrent >= static_cast<int>(m_picFiles.size())) return;
    const std::string name = m_picFiles[m_picCurrent];
    if (!m_prompter.askYesNo(this,
                             QStringLiteral("是否删除此股图形:") + QChar(13) + QString::fromStdString(name)))
        return;
    // A file that cannot be deleted simply stays listed after the refresh.
    deleteSnapshot(m_picDir, name);
    if (!MYPIC()) return;
    TRPC();
    PCLS();
    m_picCurrent = 0;
}

bool FrmPic::eventFilter(QObject* watched, QEvent* event) {
    if (watched == LST_PIC && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace zorvik

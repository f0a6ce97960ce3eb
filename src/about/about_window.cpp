/*
 * Builds the About dialog at a fixed size, placing every widget in twips that TwipsScale turns
 * into pixels. It shows the title, version, description, the documentation address, an etched
 * separator and a disclaimer. The OK button closes the dialog, which then deletes itself; the
 * other button passes projectAddress() to the open-address callback, which defaults to the desktop
 * handler. projectAddress looks for the installed page next to the executable first, then in the
 * source tree.
 */
#include "about/about_window.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include "qt/twips_scale.h"
#include "zorvik_version.h"

// The icon lives in a static library's resources, which the linker keeps
// only when something registers them.
static void registerIconResources() {
    // Q_INIT_RESOURCE cannot be used inside a namespace, which is why this helper sits outside
    // zorvik.
    Q_INIT_RESOURCE(resources);
}

namespace zorvik {
namespace {

const char* const kTitle = "ZORVIK";

}  // namespace

QUrl projectAddress() {
    const QString appDir = QCoreApplication::applicationDirPath();
    // The installed layout is checked first, then the source tree's path fixed at build time; the
    // first that exists wins, and its canonical path resolves the "..".
    const QString candidates[] = {
        appDir + QStringLiteral("/../share/doc/zorvik/index.html"),
        QStringLiteral(ZORVIK_SOURCE_DIR "/docs/index.html"),
    };
    for (const QString& path : candidates)
        if (QFileInfo::exists(path)) return QUrl::fromLocalFile(QFileInfo(path).canonicalFilePath());
    // When neither exists, the installed path is returned unresolved, so the address still names
    // where an installation would put the page.
    return QUrl::fromLocalFile(candidates[0]);
}

FrmAB::FrmAB(QWidget* parent, std::function<void(const QUrl&)> openAddress)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_openAddress(std::move(openAddress)) {
    registerIconResources();
    // An empty std::function would throw when called, so a missing callback is replaced by one
    // that opens the address on the desktop.
    if (!m_openAddress) m_openAddress = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    // Closing destroys the dialog, so a caller must not use its pointer once the dialog is closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FrmAB"));
    const TwipsScale scale(*this);
    // At 15 twips a pixel the window below comes out at 382 by 237 pixels.
    auto px = [&scale](int twips) { return scale.pixels({static_cast<double>(twips)}); };
    auto at = [&](QWidget* w, int x, int y, int width, int height) {
        w->setGeometry(px(x), px(y), px(width), px(height));
    };
    setFixedSize(px(5730), px(3555));
    setWindowIcon(QIcon(QStringLiteral(":/zorvik/zorvik.svg")));

    auto* icon = new QLabel(this);
    icon->setPixmap(QIcon(QStringLiteral(":/zorvik/zorvik.svg")).pixmap(px(540), px(540)));
    at(icon, 240, 240, 540, 540);

    // The label's text is forced to black only when `black` is set; the version label keeps the
    // palette colour.
    auto label = [&](int x, int y, int w, int h, bool black) {
        auto* l = new QLabel(this);
        at(l, x, y, w, h);
        if (black) l->setStyleSheet(QStringLiteral("color: black"));
        return l;
    };
    lblTitle = label(1050, 240, 3885, 480, true);
    QFont titleFont = lblTitle->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.6);
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);
    lblVersion = label(1050, 780, 3885, 225, false);
    lblDescription = label(1050, 1125, 3885, 210, true);
    LAB_WER = label(1080, 1560, 4400, 420, true);
    LAB_WER->setWordWrap(true);
    LAB_WER->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // An etched separator: a grey line with a white one under it.
    auto* upper = new QFrame(this);
    upper->setStyleSheet(QStringLiteral("background: rgb(128,128,128)"));
    // The heights are raw pixels of 1 and 2, not twips, so the etched line stays a hairline at any
    // scale; the white line sits 15 twips right and below the grey one.
    upper->setGeometry(px(90), px(2445), px(5654 - 90), 1);
    auto* lower = new QFrame(this);
    lower->setStyleSheet(QStringLiteral("background: white"));
    lower->setGeometry(px(105), px(2460), px(5654 - 105), 2);

    lblDisclaimer = label(255, 2625, 3630, 825, true);
    lblDisclaimer->setWordWrap(true);
    lblDisclaimer->setText(
        QStringLiteral("免责声明：软件中图形、数据、文字等内容，仅供投资者参考，并不构成投资建议。投资者据此"
                       "操作，风险自担。"));

    cmdOK = new QPushButton(QStringLiteral("确定"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    at(cmdOK, 4125, 2625, 1500, 345);
    // As the default button, OK takes Enter; Escape reaches QDialog's own reject, which also
    // closes the dialog.
    cmdOK->setDefault(true);
    cmdSysInfo = new QPushButton(QStringLiteral("技术支持"), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    at(cmdSysInfo, 4140, 3075, 1485, 345);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::close);
    // The window stays open; a failure to open the address is not reported.
    connect(cmdSysInfo, &QPushButton::clicked, this, [this] { m_openAddress(projectAddress()); });

    const QString title = QString::fromLatin1(kTitle);
    setWindowTitle(QStringLiteral("关于 ") + title);
    lblVersion->setText(QStringLiteral("版本 ") + QStringLiteral(ZORVIK_VERSION));
    lblDescription->setText(title);
    // The label shows the address found when the dialog was built; the button may open a different
    // one later if the files change.
    LAB_WER->setText(QStringLiteral("网址:") + projectAddress().toString());
    lblTitle->setText(title);

    // The dialog is centred on the parent's screen only when there is a parent; otherwise its
    // position is left to the window system.
    if (QScreen* screen = parent ? parent->screen() : nullptr)
        setGeometry(
            QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->availableGeometry()));
}

}  // namespace zorvik

#pragma once

#include <QDialog>
#include <QUrl>
#include <functional>

class QLabel;
class QPushButton;

namespace zorvik {

/// The project's own address: its documentation page installed with the
/// program (or in the source tree when run from a build folder).
QUrl projectAddress();

/// The About window FrmAB: title, version, description, address, disclaimer,
/// "确定" (Enter and Escape) and "技术支持", which opens the address.
class FrmAB final : public QDialog {
    Q_OBJECT
public:
    /// openAddress hands the address to the desktop (QDesktopServices by default).
    explicit FrmAB(QWidget* parent, std::function<void(const QUrl&)> openAddress = {});

    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblDescription = nullptr;
    QLabel* LAB_WER = nullptr;
    QLabel* lblDisclaimer = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdSysInfo = nullptr;

private:
    std::function<void(const QUrl&)> m_openAddress;
};

}  // namespace zorvik
